#pragma once

namespace engine {

// The size of the screen in pixels. Screen points count from the bottom-left
// corner with y up. A headless run has a virtual portrait phone screen until
// the host sets the real size (at start and on every resize).
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  static int width();
  static int height();
  // Both sides must be positive; anything else logs one line and keeps the old size.
  static bool SetSize(int widthPixels, int heightPixels);
  static void ResetToDefault();
};

}  // namespace engine
