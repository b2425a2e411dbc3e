/*
 * Builds one-line JSON objects through chained Add calls and compares the exact text with what is
 * expected. The field tests cover order, types and empty containers. The escape table feeds single
 * strings to Quote, and the last test shows that keys are escaped like values, so a newline in
 * either leaves no raw line break in the text.
 */
#include "engine/platform/detail/JsonLine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::string_literals;

TEST(JsonLineTest, FieldsComeOutInOrderWithTheirTypes) {
  JsonLine line;
  line.AddString("name", "chain").AddBool("done", true).AddBool("lost", false).AddInt("score", -42);
  // The big value is 2^53 + 1, which a double cannot hold, so a detour through floating point
  // would change its last digit. The map is given as b then a and expected as a then b: its
  // entries come out sorted by key.
  line.AddInt("big", 9007199254740993LL).AddStringMap("extra", {{"b", "2"}, {"a", "1"}});
  EXPECT_EQ(line.Text(),
            R"({"name":"chain","done":true,"lost":false,"score":-42,"big":9007199254740993,"extra":{"a":"1","b":"2"}})");
}

TEST(JsonLineTest, EmptyObjectAndEmptyMap) {
  EXPECT_EQ(JsonLine().Text(), "{}");
  EXPECT_EQ(JsonLine().AddStringMap("p", {}).Text(), R"({"p":{}})");
}

TEST(JsonLineTest, QuoteEscapesWhatJsonRequires) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  // In these rows invalid UTF-8 costs one U+FFFD per bad byte: e0 80 80 becomes three
  // replacements, not one.
  const Case cases[] = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\games\\", R"("C:\\games\\")"},
      {"a/b", R"("a/b")"},
      {"line\nbreak\ttab\rcr\bbs\fff", R"("line\nbreak\ttab\rcr\bbs\fff")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {"nul\0inside"s, R"("nul\u0000inside")"},
      {"del\x7f", "\"del\x7f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},                     // é stays as UTF-8
      {"\xe2\x82\xac", "\"\xe2\x82\xac\""},                   // €
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},           // an emoji, four bytes
      {"\xff", R"("\ufffd")"},                                // never valid
      {"ab\xc3", R"("ab\ufffd")"},                            // cut short at the end
      {"\xc3(", R"("\ufffd(")"},                              // lead without continuation
      {"\xc0\xaf", R"("\ufffd\ufffd")"},                      // overlong '/'
      {"\xe0\x80\x80", R"("\ufffd\ufffd\ufffd")"},            // overlong three-byte
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},            // a UTF-16 surrogate
      {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // above U+10FFFF
      {"\x80x", R"("\ufffdx")"},                              // stray continuation
  };
  for (const Case& c : cases) EXPECT_EQ(JsonLine::Quote(c.text), c.quoted) << c.quoted;
}

TEST(JsonLineTest, KeysAreEscapedToo) {
  JsonLine line;
  line.AddString("odd \"key\"\n", "v").AddStringMap("m", {{"k\\", "v\n"}});
  EXPECT_EQ(line.Text(), R"({"odd \"key\"\n":"v","m":{"k\\":"v\n"}})");
  EXPECT_EQ(line.Text().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace engine
