#pragma once

namespace engine {

// What one pass sent to the GPU in its last finished frame.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
};

}  // namespace engine
