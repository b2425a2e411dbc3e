/*
 * Compares a rendered picture with a stored reference, pixel by pixel, and tolerates a small share
 * of differing pixels. Past that share it writes the actual picture and a diff image for a person
 * to look at. With the update variable set to 1 it stores the new picture instead and skips the
 * test.
 */
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/render/PngReader.h"

namespace test_support {

using engine::Color32;

namespace {
int ChannelDistance(Color32 a, Color32 b) {
  // The largest single channel difference counts, not the sum, and alpha is left out.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
}  // namespace

GoldenComparison CompareWithGolden(const engine::Image& actual, const engine::Image& golden) {
  GoldenComparison c;
  c.diff = engine::Image(golden.Width(), golden.Height());
  // The loops run over the reference's size, so the caller must first check that both pictures
  // match in size.
  for (int y = 0; y < golden.Height(); ++y) {
    for (int x = 0; x < golden.Width(); ++x) {
      const Color32 a = actual.At(x, y), g = golden.At(x, y);
      const int d = ChannelDistance(a, g);
      c.worst = std::max(c.worst, d);
      const bool differs = d > kGoldenChannelTolerance;
      c.differing += differs ? 1 : 0;
      // Matching pixels are kept at a quarter of their brightness (200 becomes 50) so the red ones
      // stand out.
      const auto dim = [](std::uint8_t v) { return static_cast<std::uint8_t>(v / 4); };
      c.diff.Set(x, y, differs ? Color32{255, 0, 0, 255} : Color32{dim(g.r), dim(g.g), dim(g.b), 255});
    }
  }
  return c;
}

bool GoldenAllows(const engine::Image& golden, int differing) {
  // The cast drops the fraction, so an allowance of 3.9 pixels permits 3.
  return differing <= static_cast<int>(kGoldenDifferingFraction * golden.Width() * golden.Height());
}

void ExpectMatchesGolden(const engine::Image& actual, const std::string& goldenPath, const std::string& outputPrefix) {
  const char* update = std::getenv("SWAYSTACK_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(engine::WritePng(goldenPath, actual));
    GTEST_SKIP() << "wrote " << goldenPath << "; look at it before committing it";
  }
  const engine::Image golden = engine::PngReader::Read(goldenPath);
  ASSERT_FALSE(golden.Empty()) << "no reference picture at " << goldenPath;
  ASSERT_EQ(golden.Width(), actual.Width());
  ASSERT_EQ(golden.Height(), actual.Height());
  const GoldenComparison c = CompareWithGolden(actual, golden);
  if (!GoldenAllows(golden, c.differing)) {
    engine::WritePng(outputPrefix + "actual.png", actual);
    engine::WritePng(outputPrefix + "diff.png", c.diff);
    ADD_FAILURE() << c.differing << " pixels differ by more than " << kGoldenChannelTolerance << "; worst channel difference "
                  << c.worst << ". Wrote " << outputPrefix << "actual.png and " << outputPrefix << "diff.png";
  }
  std::printf("%s: %d of %d pixels beyond the tolerance, worst channel difference %d\n", goldenPath.c_str(),
              c.differing, golden.Width() * golden.Height(), c.worst);
}

}  // namespace test_support
