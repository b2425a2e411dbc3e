/*
 * These tests pin down which addresses may be opened and what is reported when one is not. Refusal
 * returns an empty string for an allowed address and a reason otherwise, so the rule tests compare
 * strings and start no program. The SdlUrlOpener test does start one, and checks the result of
 * Open together with the captured log. The last test covers RecordingUrlOpener, which keeps
 * addresses in a list.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SdlUrlOpener.h"

namespace engine {
namespace {

using namespace std::string_literals;

TEST(UrlOpenerTest, WebAndMailLinksAreAllowed) {
  // Upper-case schemes, a port, a fragment and empty mail fields must all pass. The last two
  // entries keep the attachment rule narrow: "attach" may appear in the mailbox name, in a value,
  // or as the start of the longer field name "attached".
  for (const char* url : {
           "https://play.google.com/store/apps/details?id=com.swaystack.game",
           "http://example.com",
           "https://example.com:8443/a/b#c",
           "HTTPS://EXAMPLE.COM",
           "Http://example.com/",
           "mailto:support@swaystack.example?subject=&body=",
           "MAILTO:someone@example.com",
           "mailto:a@b.c?body=User%20ID%20%3A%20x",
           "mailto:attach@example.com?subject=attach=x",  // the word alone is harmless
           "mailto:a@b.c?attached=no&body=attach%3Dnothing",
       }) {
    EXPECT_EQ(UrlOpener::Refusal(url), "") << url;
  }
}

TEST(UrlOpenerTest, EverythingElseIsRefusedWithAReason) {
  struct Case {
    // A std::string rather than a char pointer, so that the entry with an embedded NUL keeps its
    // full length.
    std::string url;
    std::string reason;
  };
  const Case cases[] = {
      {"", "the address is empty"},
      {"file:///etc/passwd", "the scheme 'file' is not allowed (http, https, mailto)"},
      {"javascript:alert(1)", "the scheme 'javascript' is not allowed (http, https, mailto)"},
      {"FTP://example.com", "the scheme 'ftp' is not allowed (http, https, mailto)"},
      {"intent://scan/#Intent;end", "the scheme 'intent' is not allowed (http, https, mailto)"},
      {"example.com", "it has no scheme"},
      {"https:example.com", "it has no host"},
      {"https://", "it has no host"},
      {"https:///path", "it has no host"},
      {"http://?q=1", "it has no host"},
      {"mailto:", "it has no mail address"},
      {"mailto:?subject=hi", "it has no mail address"},
      {"https://exa mple.com", "it contains a space or control character"},
      {" https://example.com", "it contains a space or control character"},
      {"https://example.com\n--help", "it contains a space or control character"},
      {"https://example.com\0.evil"s, "it contains a space or control character"},
      {"https://example.com\x7f", "it contains a space or control character"},
      {"https://example.com;\trm", "it contains a space or control character"},
      // Mail programs attach the local file such a field names.
      {"mailto:a@b.c?attach=/etc/passwd", "it asks the mail program to attach a file"},
      {"MAILTO:a@b.c?subject=hi&ATTACH=%2Fhome%2Fme%2F.ssh%2Fid_rsa", "it asks the mail program to attach a file"},
      {"mailto:a@b.c?body=&Attachment=file:///etc/shadow", "it asks the mail program to attach a file"},
      {"mailto:a@b.c?%61tt%41ch=x", "it asks the mail program to attach a file"},
      {"mailto:a@b.c?body=x;attach=y", "it asks the mail program to attach a file"},
      {"mailto:a@b.c?attach", "it asks the mail program to attach a file"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::Refusal(c.url), c.reason) << c.url;
}

TEST(UrlOpenerTest, AddressesLongerThanTheLimitAreRefused) {
  const std::string base = "https://example.com/";
  // The base has 20 characters, so with a limit of 2048 this adds 2028 and lands exactly on the
  // longest allowed length. One more character must tip it over.
  const std::string longest = base + std::string(UrlOpener::kMaxLength - base.size(), 'a');
  EXPECT_EQ(UrlOpener::Refusal(longest), "");
  EXPECT_EQ(UrlOpener::Refusal(longest + "a"), "it is longer than 2048 characters");
  EXPECT_EQ(UrlOpener::Refusal(base + std::string(300 * 1024, 'a')), "it is longer than 2048 characters");
}

// The desktop opener is told to start a harmless program in place of
// xdg-open, so no browser ever opens; what it says must be what happened.
TEST(SdlUrlOpenerTest, ReportsWhetherTheHandlerReallyStarted) {
  LogCapture log;
  // The true command ignores its arguments and exits with success, so the address goes nowhere.
  SdlUrlOpener starts("true");
  EXPECT_TRUE(starts.Open("https://example.com"));
  EXPECT_TRUE(log.Lines().empty());

  // Too long to pass to a program at all (E2BIG): SDL_OpenURL called this a success.
  const std::string huge = "https://example.com/" + std::string(300 * 1024, 'a');
  // The expected log line names the failed start, not the length rule, so this call gets past the
  // 2048 limit that Refusal applies.
  EXPECT_FALSE(starts.Open(huge));
  // ASSERT, because the lines below index the first entry and would read past an empty list.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Device: could not start true for '" + UrlOpener::ForLog(huge) +
                                "' (Argument list too long)");
  // ForLog has to shorten the address, since the full one has over 300,000 characters.
  EXPECT_LT(log.Lines()[0].size(), 320u);

  // Drops the earlier failure so the whole list can be compared with a single line.
  log.Clear();
  SdlUrlOpener missing("/nonexistent/xdg-open");
  EXPECT_FALSE(missing.Open("https://example.com"));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Device: could not start /nonexistent/xdg-open for "
                                                  "'https://example.com' (No such file or directory)"});
}

TEST(UrlOpenerTest, RecordingOpenerKeepsAddressesAndAnswersAsTold) {
  RecordingUrlOpener opener;
  EXPECT_TRUE(opener.Open("https://a.example"));
  // Changes only the answer: the refused mail address is still recorded, after the accepted one.
  opener.SetAccepts(false);
  EXPECT_FALSE(opener.Open("mailto:b@example.com"));
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://a.example", "mailto:b@example.com"}));
}

}  // namespace
}  // namespace engine
