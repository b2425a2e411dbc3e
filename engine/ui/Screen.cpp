#include "engine/ui/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

bool Screen::SetSize(int widthPixels, int heightPixels) {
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
}

}  // namespace engine
