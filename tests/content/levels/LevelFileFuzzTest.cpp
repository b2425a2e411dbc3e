// Broken files of every shape: the loader answers each with error lines (or
// a level, when a change happens to leave one), never a crash or a throw.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelLayout.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Whole files as raw bytes: binary mode keeps line ends as they are, so positions in the text
// match positions in the file.
std::vector<std::string> ShippedTexts() {
  std::vector<std::string> texts;
  for (const fs::path& file : ListLevelFiles(SWAYSTACK_LEVELS_DIR).files) {
    std::ifstream in(file, std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return texts;
}

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What every answer must be: errors, each one line naming the file, or a
// level whose layout is finite and keeps its objects on the road.
void ExpectSound(const LevelFileResult& result, const std::string& what) {
  // Ok() and the presence of errors must be opposites: a level with errors fails here, and so does
  // a refusal without a reason. A failed ASSERT leaves only this function, and the caller's loop
  // goes on.
  ASSERT_NE(result.Ok(), !result.errors.empty()) << what;
  // The one line above the limit is the closing line that counts the problems not shown.
  ASSERT_LE(result.errors.size(), kMaxErrorLines + 1) << what;
  for (const std::string& line : result.errors) {
    // rfind with position 0 can match only at the start, which makes it a starts-with test.
    ASSERT_EQ(line.rfind("fuzz.json: ", 0), 0u) << what << ": " << line;
    ASSERT_EQ(line.find('\n'), std::string::npos) << what << ": " << line;
  }
  if (!result.Ok()) return;
  const LevelLayout layout = LayOutLevel(*result.level);
  for (const ObjectPlacement& placed : layout.objects) {
    ASSERT_TRUE(Finite(placed.position)) << what;
    ASSERT_LE(placed.distance, layout.road.Length() + 1e-3f) << what;
  }
  for (const ObjectPlacement& step : layout.steps) ASSERT_TRUE(Finite(step.position)) << what;
  ASSERT_LE(result.level->finish.distance, layout.road.Length() + 1e-3f) << what;
}

TEST(LevelFileFuzzTest, EveryTruncationOfAShippedLevelIsRefused) {
  const std::vector<std::string> texts = ShippedTexts();
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts) {
    // A prefix of this length stops just before the last brace, so the top object is still open.
    // For "{}\n" lengths 0 and 1 must be refused, while length 2 lacks only white space and may
    // load.
    const std::size_t lastBrace = text.rfind('}');
    for (std::size_t length = 0; length < text.size(); ++length) {
      const LevelFileResult result = ParseLevelText(std::string_view(text).substr(0, length), "fuzz.json");
      ExpectSound(result, "truncated to " + std::to_string(length));
      if (length <= lastBrace) {
        ASSERT_FALSE(result.Ok()) << length;
      }
    }
  }
}

TEST(LevelFileFuzzTest, MutatedShippedLevelsGiveErrorsOrALevel) {
  const std::vector<std::string> texts = ShippedTexts();
  ASSERT_FALSE(texts.empty());
  // Among these, 1e400 exceeds a double, 18446744073709551616 is 2^64 and so one more than 64
  // unsigned bits hold, and 1e-320 is a subnormal double.
  const std::vector<std::string> numbers = {"-1",     "0",   "1e308", "1e400",    "-1e400", "18446744073709551616",
                                            "1e-320", "2.5", "-0",    "999999999"};
  const std::string bytes = "{}[]\":,.-+eE0123456789 \n\t\\truefalsenull\x01\xff\xc3";
  // The fixed seed lets a reported round be repeated, though uniform_int_distribution may map the
  // same numbers differently in another standard library.
  std::mt19937 random(20240611);
  // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap around; hence the assert on texts above
  // and the break on an empty text below.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = texts[pick(texts.size())];
    for (int change = 0, changes = 1 + static_cast<int>(pick(3)); change < changes; ++change) {
      const std::size_t at = pick(text.size());
      switch (pick(5)) {
        case 0:
          text[at] = bytes[pick(bytes.size())];
          break;
        case 1:
          // erase stops at the end of the text when fewer characters are left than asked for.
          text.erase(at, 1 + pick(8));
          break;
        case 2:
          text.insert(at, 1, bytes[pick(bytes.size())]);
          break;
        case 3: {  // a number of the file swapped for an awkward one
          // Takes the first digit at or after the chosen place; with none left, the text stays as
          // it is in this change.
          const std::size_t digit = text.find_first_of("0123456789", at);
          if (digit == std::string::npos) break;
          // Signs and exponents stay outside the run, so -5 can become --1. When the run reaches
          // the end of the text, end is npos and replace cuts the length down to what is there.
          const std::size_t end = text.find_first_not_of("0123456789.", digit);
          text.replace(digit, end - digit, numbers[pick(numbers.size())]);
          break;
        }
        default:
          // substr copies the stretch before insert moves anything, so the text can be inserted
          // into itself. A length of 0 changes nothing.
          text.insert(at, text.substr(pick(text.size()), pick(40)));
          break;  // a copied stretch
      }
      if (text.empty()) break;
    }
    const LevelFileResult result = ParseLevelText(text, "fuzz.json");
    ExpectSound(result, "round " + std::to_string(round));
    refused += result.Ok() ? 0 : 1;
  }
  // Most changes break something; a few leave a valid level.
  EXPECT_GT(refused, 2000);
}

TEST(LevelFileFuzzTest, RandomBytesAreRefused) {
  std::mt19937 random(7);
  const std::string json = "{}[]\":,0123456789.-e truefalsenull";
  for (int round = 0; round < 1000; ++round) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, 300)(random), '\0');
    for (char& c : text) {
      // Even rounds use any byte value; odd rounds use only characters common in JSON, which get
      // further into the parser before they fail.
      c = round % 2 == 0 ? static_cast<char>(random() & 0xff) : json[random() % json.size()];
    }
    const LevelFileResult result = ParseLevelText(text, "fuzz.json");
    ExpectSound(result, "round " + std::to_string(round));
    EXPECT_FALSE(result.Ok()) << round;
  }
}

TEST(LevelFileFuzzTest, ExtremeShapesAreRefused) {
  // Deep nesting, open and closed, would exhaust the stack of a parser that recurses without a
  // limit. The rest are an overlong name, a road of 5001 parts, bytes that are not UTF-8, and a
  // byte order mark before an array.
  const std::vector<std::string> texts = {
      std::string(100000, '['),
      std::string(50000, '[') + std::string(50000, ']'),
      R"({"name": [)" + std::string(50000, '[') + std::string(50000, ']') + "]}",
      R"({"name": ")" + std::string(500000, 'x') + R"("})",
      R"({"name": "x", "road": [)" +
          [] {
            // Each part ends in a comma because the stairs follow, so this text is well-formed
            // JSON and has to be refused for its content.
            std::string parts;
            for (int i = 0; i < 5000; ++i) parts += R"({"kind": "straight", "length": 1},)";
            return parts;
          }() +
          R"({"kind": "stairs", "steps": 4}], "finish": {"distance": 1}})",
      std::string("{\"name\": \"\xff\xfe\"}"),
      std::string("\xef\xbb\xbf") + "[]",
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const LevelFileResult result = ParseLevelText(texts[i], "fuzz.json");
    ExpectSound(result, "text " + std::to_string(i));
    EXPECT_FALSE(result.Ok()) << i;
  }
}

}  // namespace
}  // namespace content
