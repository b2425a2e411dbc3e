#pragma once
// A drawn frame against a checked-in reference picture.
//
// Tolerance: a pixel differs when one of its channels is more than 24 away
// from the reference; the frame passes while at most 0.5 % of its pixels
// differ. Mesa's llvmpipe draws the same bits run after run, so the room is
// for other driver versions (edge antialiasing, text sampling), not for
// noise. On failure the frame and a difference picture (differing pixels red
// over a dimmed reference) are written into `outputPrefix` + "actual.png" /
// "diff.png".
//
// To accept a new look on purpose: SWAYSTACK_UPDATE_GOLDEN=1 writes the frame
// over the reference; look at it before committing it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"

namespace test_support {

inline constexpr int kGoldenChannelTolerance = 24;
inline constexpr double kGoldenDifferingFraction = 0.005;

struct GoldenComparison {
  int differing = 0;  // pixels beyond the tolerance
  int worst = 0;      // the largest channel difference
  engine::Image diff;
};

GoldenComparison CompareWithGolden(const engine::Image& actual, const engine::Image& golden);
// Whether `differing` pixels are within what the tolerance lets pass for this picture.
bool GoldenAllows(const engine::Image& golden, int differing);
// The whole check: reads the reference, compares, writes the pictures on failure
// (or the reference with SWAYSTACK_UPDATE_GOLDEN=1, which skips the test).
void ExpectMatchesGolden(const engine::Image& actual, const std::string& goldenPath, const std::string& outputPrefix);

}  // namespace test_support
