// The demo scenes on the headless game harness: every demo builds, runs and
// describes itself, and falling-body does what it says, checked against the
// physics of a dropped box. Each other demo has its own file beside this one.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/HeadlessGame.h"
#include "tools/demos/Demo.h"

namespace {

using namespace engine;

TEST(Demos, EveryDemoIsNamedBuildsRunsAndSaysWhatItDid) {
  ASSERT_FALSE(demos::AllDemos().empty());
  for (const demos::Demo& demo : demos::AllDemos()) {
    SCOPED_TRACE(demo.name);
    EXPECT_TRUE(std::regex_match(demo.name, std::regex("[a-z0-9]+(-[a-z0-9]+)*"))) << "a name --demo can take";
    EXPECT_FALSE(demo.summary.empty());
    ASSERT_TRUE(demo.build && demo.describe);
    EXPECT_EQ(demos::FindDemo(demo.name), &demo);
    test_support::HeadlessGame game(demo.build);
    game.Step(12);
    EXPECT_EQ(demo.describe().rfind(demo.name + ": ", 0), 0u) << demo.describe();
    EXPECT_TRUE(game.logLines().empty()) << game.logLines().front();
  }
  EXPECT_EQ(demos::FindDemo("flying-pig"), nullptr);
  EXPECT_EQ(demos::DemoNames(), "falling-body, reference, joystick, tween-curve, chain");
  EXPECT_NE(demos::DemoList().find("  falling-body: "), std::string::npos);
}

// Bullet steps semi-implicitly (velocity first, then position), so after n
// steps of h from rest the box has fallen g h^2 n (n + 1) / 2.
TEST(FallingBody, TheBoxFallsAsGravitySaysLandsOnTheFloorAndRests) {
  test_support::HeadlessGame game(demos::FindDemo("falling-body")->build);
  const demos::Demo& demo = *demos::FindDemo("falling-body");
  GameObject* box = Find("Box");
  ASSERT_NE(box, nullptr);
  const Rigidbody* body = box->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(box->transform().position().y, 5.5f);

  EXPECT_EQ(game.AdvanceSeconds(0.5), 60);  // 25 steps of 0.02 s
  const double fallen = 9.81 * 0.02 * 0.02 * 25 * 26 / 2;
  EXPECT_NEAR(box->transform().position().y, 5.5 - fallen, 1e-3);
  EXPECT_NEAR(body->velocity().y, -9.81 * 0.5, 1e-3);
  char falling[100];
  std::snprintf(falling, sizeof falling, "falling-body: the box has fallen %.2f m and not yet reached the floor", fallen);
  EXPECT_EQ(demo.describe(), falling);

  game.AdvanceSeconds(1.5);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f) << "resting on the floor's top, y = 0";
  EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f) << "a flat landing does not slide";
  EXPECT_LT(glm::length(body->velocity()), 0.01f);
  const std::regex rest("falling-body: the box fell ([0-9.]+) m onto the floor in ([0-9.]+) s and came to rest "
                        "\\(still for ([0-9.]+) s\\)");
  std::smatch m;
  const std::string line = demo.describe();
  ASSERT_TRUE(std::regex_match(line, m, rest)) << line;
  EXPECT_NEAR(std::stod(m[1]), 5.0, 0.02);
  EXPECT_NEAR(std::stod(m[2]), 1.01, 0.03) << "sqrt(2 x 5 / 9.81) s, to the step";
  EXPECT_GT(std::stod(m[3]), 0.5);
  EXPECT_TRUE(game.logLines().empty());
}

}  // namespace
