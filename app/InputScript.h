#pragma once
// Timed inputs as text (the format is in docs/inputs.md): what --record writes
// and --input replays. One line per input, at the frame it is dispatched in:
//     seed 7
//     frame 12 press 0 540 400      finger 0 down at (540, 400)
//     frame 13 move 0 600 400
//     frame 40 release 0            (at its last point, or at the x y given)
//     frame 50 keydown LeftArrow
//     frame 90 keyup LeftArrow
//     frame 95 pad 0 0.5 -1         gamepad 0's left stick
// Touches are in pixels of the reference 1080 x 1920 screen, x from the left
// and y from the bottom; '#' starts a comment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace app {

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;
inline constexpr int kScriptFingers = 10;           // finger ids 0..9
inline constexpr std::int64_t kMaxScriptFrame = 1'000'000'000;
inline constexpr std::size_t kMaxScriptBytes = 64u << 20;

enum class InputAction { Press, Move, Release, KeyDown, KeyUp, Pad };

struct InputEvent {
  std::int64_t frame = 1;  // the run's frames count from 1
  InputAction action = InputAction::Press;
  int finger = 0;  // press, move, release: the finger; pad: the gamepad (0 or 1)
  float x = 0.0f;  // touches: reference pixels; pad: the stick in -1..1, y up
  float y = 0.0f;
  engine::KeyCode key = engine::KeyCode::None;  // keydown, keyup

  bool operator==(const InputEvent&) const = default;
};

struct InputScript {
  std::optional<std::uint64_t> seed;  // the seed of the run it was recorded in
  std::vector<InputEvent> events;     // in frame order
};

struct InputScriptResult {
  InputScript script;
  std::string error;  // "file:line: problem", or empty
  bool ok() const { return error.empty(); }
};

// Checks every line; the first bad one is the error. A release without a
// point takes the finger's last one, so every event has its coordinates.
InputScriptResult ParseInputScript(std::string_view text, std::string_view fileName);
InputScriptResult ReadInputScript(const std::string& path);
// The text of a script, which parses back to the same script.
std::string FormatInputScript(const InputScript& script);

// Key names as the format writes them: the KeyCode's own name.
std::string_view KeyName(engine::KeyCode key);
std::optional<engine::KeyCode> KeyFromName(std::string_view name);

}  // namespace app
