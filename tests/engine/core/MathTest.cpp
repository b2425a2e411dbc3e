/*
 * Pins down the rotation conventions that other code relies on: the turning direction of each
 * axis, the order in which Euler angles combine, the range they read back in, and the axes of a
 * look rotation. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "tests/support/ExpectNear.h"

using namespace engine;
using test_support::ExpectNear;

namespace {

TEST(Math, AxisRotationsTurnTheWayTheConventionSays) {
  ExpectNear(Euler(0, 0, 90) * Vector3(0, 1, 0), {-1, 0, 0});  // Rz: +y toward -x
  ExpectNear(Euler(90, 0, 0) * Vector3(0, 1, 0), {0, 0, 1});   // Rx: +y toward +z
  ExpectNear(Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});   // Ry: +z toward +x
  ExpectNear(Forward(Euler(0, 90, 0)), {1, 0, 0});
  ExpectNear(Right(IdentityRotation()), {1, 0, 0});
}

TEST(Math, EulerAppliesZThenXThenY) {
  const Quaternion q = Euler(30, 40, 50);
  // The rightmost factor acts on the vector first: 50 about z, then 30 about x, then 40 about y.
  const Quaternion manual = AngleAxis(40, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) * AngleAxis(50, {0, 0, 1});
  ExpectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
}

TEST(Math, EulerReadsBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {{{10, 20, 30}, {10, 20, 30}},
                        {{-10, 0, 0}, {350, 0, 0}},
                        {{0, -90, 0}, {0, 270, 0}},
                        {{0, 0, 370}, {0, 0, 10}},
                        {{45, 300, 200}, {45, 300, 200}}};
  for (const Case& c : cases) {
    const Vector3 got = ToEuler(Euler(c.in));
    ExpectNear(got, c.out, 1e-2f);
    EXPECT_GE(got.x, 0.0f);
    EXPECT_LT(got.y, 360.0f);
  }
}

TEST(Math, LerpAndSlerpTakeTheShorterArc) {
  const Quaternion a = Euler(0, 10, 0);
  const Quaternion b = -Euler(0, 350, 0);  // same rotation, opposite sign
  for (auto f : {Lerp, Slerp}) {
    const Vector3 e = ToEuler(f(a, b, 0.5f));
    // The short arc from 10 to 350 passes through 0, while the long one would give 180. Rounding
    // may land just below 360, so such a result is shifted to just below 0.
    EXPECT_NEAR(e.y < 180 ? e.y : e.y - 360, 0.0f, 1e-2f);
  }
}

TEST(Math, LookRotationFacesForwardWithUpKept) {
  const Quaternion q = LookRotation({1, 0, 0}, {0, 1, 0});
  ExpectNear(Forward(q), {1, 0, 0});
  ExpectNear(Up(q), {0, 1, 0});
  ExpectNear(Right(q), {0, 0, -1});
}

}  // namespace
