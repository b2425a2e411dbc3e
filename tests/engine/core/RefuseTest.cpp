// The one format of a refused input line, and how values read in it. These
// need no engine, so they run in a build of the core alone; a refusal by a
// running engine (Time.SetTimeScale) is in TimeScaleTest.cpp, on the harness.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Refuse.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Refuse, OneLineInOneFormatWithOrWithoutOwnerAndNote) {
  struct Case {
    const char* where;
    const char* owner;
    std::string value;
    const char* needs;
    const char* note;
    const char* line;
  };
  const Case cases[] = {
      {"Rigidbody.mass", "Link_3", RefusedValue(-1.0f), "a positive finite number", "",
       "Rigidbody.mass on \"Link_3\": refused -1 (needs a positive finite number)"},
      {"AudioOutput.SetVolume", "", RefusedValue(kNaN), "a finite number", "it stays at 0.5",
       "AudioOutput.SetVolume: refused NaN (needs a finite number); it stays at 0.5"},
      {"Collider.SetCenter", "Ball", RefusedValue(Vector3(kInf, 0.1f, -kInf)), "finite components", "",
       "Collider.SetCenter on \"Ball\": refused (inf, 0.1, -inf) (needs finite components)"},
      {"Device.OpenUrl", "", RefusedText("a\nb"), "a web or mail address", "",
       "Device.OpenUrl: refused \"a?b\" (needs a web or mail address)"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Refuse(c.where, c.owner, c.value, c.needs, c.note);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
}

TEST(Refuse, ValuesReadBackAsTheyWereAndLongTextIsCut) {
  EXPECT_EQ(RefusedValue(0.1f), "0.1");
  EXPECT_EQ(RefusedValue(1e-7), "1e-07");
  EXPECT_EQ(RefusedValue(-0.0f), "-0");
  EXPECT_EQ(RefusedValue(42), "42");
  EXPECT_EQ(RefusedValue(Vector2(1.5f, kNaN)), "(1.5, NaN)");
  EXPECT_EQ(RefusedValue(Quaternion(1, 0, kNaN, 0)), "(1, 0, NaN, 0)");
  const std::string cut = RefusedText(std::string(300, 'a'));
  EXPECT_EQ(cut, "\"" + std::string(200, 'a') + "...\"");
}

}  // namespace
