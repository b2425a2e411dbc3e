#pragma once
#include "engine/ui/RectTransform.h"

namespace engine {

// Pixels the platform keeps for itself along each edge of the screen (a
// phone's notch, its rounded corners, the home indicator): content that must
// be seen and touched stays inside them.
struct SafeAreaInsets {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

// The size of the screen in pixels. Screen points count from the bottom-left
// corner with y up. A headless run has a virtual portrait phone screen until
// the host sets the real size (at start and on every resize).
//
// The safe area is the screen less its insets. The desktop host takes them
// from --safe-area; a phone's host feeds its platform's insets to the same
// SetSafeAreaInsets, at start and whenever they change (rotation). Insets
// that would leave nothing on the current screen are cut back so that at
// least one pixel stays on each axis (the host refuses such insets up front).
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  static int width();
  static int height();
  // Both sides must be positive; anything else logs one line and keeps the old size.
  static bool SetSize(int widthPixels, int heightPixels);
  // The size and the safe area go back to their defaults (no insets).
  static void ResetToDefault();

  // Negative insets log one line and change nothing.
  static bool SetSafeAreaInsets(const SafeAreaInsets& insets);
  static SafeAreaInsets safeAreaInsets();
  // True when these insets leave at least one pixel on each axis of a
  // screen of this size.
  static bool InsetsFit(const SafeAreaInsets& insets, int widthPixels, int heightPixels);
  // The safe area in pixels, from the bottom-left corner, y up.
  static Rect safeArea();
};

}  // namespace engine
