/*
 * Keeps one screen size and one set of insets for the whole program. Insets are stored as given
 * and cut back only when safeArea is asked for, so a size change needs no second call to set them.
 * Rejected input leaves the previous state in place.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
SafeAreaInsets g_insets;

// One axis's two insets, cut back (the far one first, then the near one) so
// that at least one pixel stays between them.
void FitAxis(int size, int& nearInset, int& farInset) {
  // For size 100, near 80 and far 50, room is 99: near stays 80 and far drops to 19, which leaves
  // one pixel.
  const int room = std::max(size - 1, 0);
  nearInset = std::min(nearInset, room);
  farInset = std::min(farInset, room - nearInset);
}
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

bool Screen::SetSize(int widthPixels, int heightPixels) {
  // Zero is refused too, because layout code divides by the screen size.
  if (widthPixels <= 0 || heightPixels <= 0) {
    Log("Screen: ignored size " + std::to_string(widthPixels) + " x " + std::to_string(heightPixels) + "; keeping " +
        std::to_string(g_width) + " x " + std::to_string(g_height));
    return false;
  }
  g_width = widthPixels;
  g_height = heightPixels;
  return true;
}

void Screen::ResetToDefault() {
  g_width = kDefaultWidth;
  g_height = kDefaultHeight;
  g_insets = {};
}

bool Screen::SetSafeAreaInsets(const SafeAreaInsets& insets) {
  if (insets.top < 0 || insets.bottom < 0 || insets.left < 0 || insets.right < 0) {
    Log("Screen: ignored safe-area insets " + std::to_string(insets.top) + "," + std::to_string(insets.bottom) + "," +
        std::to_string(insets.left) + "," + std::to_string(insets.right) + " (top, bottom, left, right): an inset is negative");
    return false;
  }
  g_insets = insets;
  return true;
}

SafeAreaInsets Screen::safeAreaInsets() { return g_insets; }

bool Screen::InsetsFit(const SafeAreaInsets& insets, int widthPixels, int heightPixels) {
  // The sum is made in long long because two large int insets could overflow. The comparison is
  // strict: 50 + 49 fits in 100 pixels, 50 + 50 does not.
  return static_cast<long long>(insets.left) + insets.right < widthPixels &&
         static_cast<long long>(insets.top) + insets.bottom < heightPixels;
}

Rect Screen::safeArea() {
  // Works on a copy, so the stored insets survive a spell on a smaller screen. Bottom is passed as
  // the near inset, so top gives way first.
  SafeAreaInsets in = g_insets;
  FitAxis(g_width, in.left, in.right);
  FitAxis(g_height, in.bottom, in.top);
  return Rect(static_cast<float>(in.left), static_cast<float>(in.bottom), static_cast<float>(g_width - in.left - in.right),
              static_cast<float>(g_height - in.bottom - in.top));
}

}  // namespace engine
