#pragma once
// The drawing tests run as a table over both APIs the renderer draws with;
// an API this build left out (a GLES-only build has no desktop GL) skips.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/RenderDevice.h"

namespace test_support {

inline const auto kGraphicsApis =
    ::testing::Values(engine::GraphicsApi::OpenGL33Core, engine::GraphicsApi::OpenGLES30);

// Test names: "OpenGL33Core", "OpenGLES30".
inline std::string GraphicsApiTestName(const ::testing::TestParamInfo<engine::GraphicsApi>& info) {
  return info.param == engine::GraphicsApi::OpenGLES30 ? "OpenGLES30" : "OpenGL33Core";
}

// An offscreen target of `width` x `height` pixels on `api`.
inline engine::RenderDeviceSettings OffscreenSettings(engine::GraphicsApi api, int width, int height,
                                                      int samples = 1) {
  engine::RenderDeviceSettings settings;
  settings.api = api;
  settings.width = width;
  settings.height = height;
  settings.samples = samples;
  return settings;
}

}  // namespace test_support

namespace engine {
// So a failing case names its API.
inline void PrintTo(GraphicsApi api, std::ostream* out) { *out << GraphicsApiName(api); }
}  // namespace engine

// Skips the running test when this build cannot draw with `api`.
#define SWAYSTACK_SKIP_UNLESS_BUILT_IN(api)                                                  \
  do {                                                                                       \
    if (!engine::GraphicsApiBuiltIn(api)) {                                                  \
      GTEST_SKIP() << engine::GraphicsApiName(api) << " is not built into this build";       \
    }                                                                                        \
  } while (false)
