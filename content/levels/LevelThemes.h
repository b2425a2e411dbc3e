#pragma once
// The worlds a level can be set in, by the words a level file uses for them
// ("options": {"theme": ...}, docs/levels.md). The loader knows only the
// names; what each one looks like is the game's (content/scene/Themes.h),
// which holds one look per name here, in the same order.
#include <cstddef>
#include <string>
#include <vector>

#include "content/levels/LevelDescription.h"

namespace content {

// In the order the campaign goes through them.
const std::vector<std::string>& ThemeNames();

// Levels in a row that share a world when their files name none: a player
// sees a new one every few levels, and the cycle starts again after the last.
inline constexpr std::size_t kLevelsPerTheme = 3;

// The theme of the level at `place` in the order of play (0: the first file)
// when its file names none.
const std::string& ThemeForPlace(std::size_t place);

// The level's own theme, or the one of its place.
const std::string& ThemeOf(const LevelDescription& level, std::size_t place);

}  // namespace content
