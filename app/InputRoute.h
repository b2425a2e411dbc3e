#pragma once
// Every input a run takes passes here on its way to the engine, so that a
// live play and its replay take the same path and record the same thing:
// touches go to Input's fingers and to the user interface's pointer events,
// keys and gamepad sticks to the input state. What passed is recorded in the
// script format (InputScript.h), at the frame that dispatched it:
//   - touches as they are queued (in reference pixels; a point off the
//     screen is recorded at its edge),
//   - gamepad sticks when they changed, just before the frame,
//   - keys after the frame, from what it dispatched (down, up, or the few
//     presses and releases that give the same reads).
// A replayed script's inputs are queued just before their frame.
#include <array>
#include <cstddef>
#include <cstdint>

#include "app/InputScript.h"
#include "engine/core/Math.h"
#include "engine/input/InputState.h"

namespace engine {
class UiEventSystem;
}  // namespace engine

namespace app {

class InputRoute {
 public:
  InputRoute(engine::InputState& state, engine::UiEventSystem& ui) : m_state(state), m_ui(ui) {}

  // The script to replay, from its first event on.
  void Replay(InputScript script);

  // Around each frame; `frame` is the number of the frame that runs (from 1).
  void BeforeFrame(std::int64_t frame);
  void AfterFrame(std::int64_t frame);

  // A touch from the window, already given to Input's fingers by the
  // platform: on to the user interface, and recorded for the next frame.
  void WindowTouch(InputAction action, int finger, const engine::Vector2& screenPoint);

  const InputScript& recording() const { return m_recording; }
  void SetRecordedSeed(std::uint64_t seed) { m_recording.seed = seed; }
  // The replayed events whose frame never came.
  std::size_t unplayed() const { return m_script.events.size() - m_next; }

 private:
  void Touch(InputAction action, int finger, const engine::Vector2& screenPoint, std::int64_t frame);
  void Record(InputEvent event) { m_recording.events.push_back(event); }

  engine::InputState& m_state;
  engine::UiEventSystem& m_ui;
  InputScript m_script;
  std::size_t m_next = 0;
  InputScript m_recording;
  std::array<engine::Vector2, engine::InputState::kGamepadCount> m_pads{};
  std::array<bool, engine::kKeyCodeCount> m_keys{};
  bool m_warnedFinger = false;
};

}  // namespace app
