#pragma once
// Shared by the render tests: an offscreen device and pixel helpers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace engine::test {

// Screen-point addressing: (x, y) from the bottom-left corner.
inline Color32 PixelAt(const Image& image, int x, int y) { return image.AtScreen(x, y); }

inline int ChannelDistance(Color32 a, Color32 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// a * t + b * (1 - t), per channel, as blending with source alpha t does.
inline Color32 Mix(Color32 a, Color32 b, float t) {
  auto m = [t](int x, int y) { return static_cast<std::uint8_t>(x * t + y * (1.0f - t) + 0.5f); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

inline std::string Describe(Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 128;
  void SetUp() override { ASSERT_TRUE(device.CreateOffscreen(kWidth, kHeight)) << "no offscreen OpenGL context"; }
  RenderDevice device;
};

}  // namespace engine::test
