#pragma once

namespace engine {

// What one pass sent to the GPU in its last finished frame.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int culled = 0;  // items left out: wholly outside the view, or wholly past the fog's end
};

}  // namespace engine
