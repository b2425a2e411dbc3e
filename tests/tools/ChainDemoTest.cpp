// The chain demo on the harness: the base runs at 3 m/s, the chain stands
// upright while there is no input, bends to the right (+x) under the
// scripted input of 0.75 (90 degrees over the chain, 120 at a full input) and
// rights itself once the input ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/VectorMath.h"
#include "tools/demos/Demo.h"

namespace {

using namespace engine;
using test_support::AngleDegrees;

Transform& Base() { return Find("Link0")->transform(); }
Transform& Top() { return Find("Link7")->transform(); }
double Bend() { return AngleDegrees(Base().up(), Top().up()); }
// The top link's origin in the base's frame: x is to the right of the run.
Vector3 TopInBaseFrame() { return Base().InverseTransformPoint(Top().position()); }

TEST(ChainDemo, RunsUprightBendsRightUnderTheInputAndRightsItself) {
  const demos::Demo& demo = *demos::FindDemo("chain");
  test_support::HeadlessGame game(demo.build);
  double restMost = 0.0;
  while (game.time() < 0.99) {
    game.Step();
    restMost = std::max(restMost, Bend());
  }
  EXPECT_LT(restMost, 0.5) << "upright while running without input";
  EXPECT_NEAR(TopInBaseFrame().x, 0.0f, 1e-3f);
  EXPECT_NE(demo.describe().find("; no input yet"), std::string::npos) << demo.describe();

  game.AdvanceSeconds(2.4 - game.time());
  EXPECT_NEAR(Bend(), 90.0, 1.0) << "seven joints, each at 90 / 7 degrees";
  EXPECT_GT(TopInBaseFrame().x, 1.5f) << "to the right";
  EXPECT_NEAR(TopInBaseFrame().z, 0.0f, 0.02f) << "a bend across the run, not along it";

  game.AdvanceSeconds(5.0 - game.time());
  EXPECT_LT(Bend(), 0.5) << "upright again";
  EXPECT_NEAR(Base().position().z, 15.0f, 1e-3f) << "250 steps of 0.02 s at 3 m/s";
  const std::regex said("chain: 8 links running at 3.0 m/s; at rest at most ([0-9.]+) deg off upright; under the "
                        "input 0.75 it bent ([0-9.]+) deg to the right \\(\\+x\\); the bend now ([0-9.]+) deg");
  std::smatch m;
  const std::string line = demo.describe();
  ASSERT_TRUE(std::regex_match(line, m, said)) << line;
  EXPECT_NEAR(std::stod(m[1]), restMost, 0.05);
  EXPECT_NEAR(std::stod(m[2]), 90.0, 1.0);
  EXPECT_LT(std::stod(m[3]), 0.5);
  EXPECT_TRUE(game.logLines().empty()) << game.logLines().front();
}

}  // namespace
