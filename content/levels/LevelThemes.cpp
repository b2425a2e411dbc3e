/*
 * Gives a level its own theme, or else one from a fixed cycle by place.
 */
#include "content/levels/LevelThemes.h"

namespace content {

const std::vector<std::string>& ThemeNames() {
  static const std::vector<std::string> names = {"meadow", "desert", "snow", "dusk"};
  return names;
}

const std::string& ThemeForPlace(std::size_t place) {
  const std::vector<std::string>& names = ThemeNames();
  // Place 11 gives index 3, dusk; place 12 gives 4 % 4 = 0, meadow.
  return names[(place / kLevelsPerTheme) % names.size()];
}

const std::string& ThemeOf(const LevelDescription& level, std::size_t place) {
  // May refer into `level`, which must then outlive the result.
  return level.options.theme ? *level.options.theme : ThemeForPlace(place);
}

}  // namespace content
