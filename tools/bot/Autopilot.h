#pragma once
// The bot of `--autoplay`: it plays as a person would, through a finger on
// the on-screen joystick, and goes on by itself through the screens' buttons.
//
// Steering: it holds the joystick from the start of play. When something to
// avoid or to reach lies within the look ahead's horizon, it tries a few held
// inputs (LookAhead.h) and leans toward the best; otherwise, and whenever the
// upright controller does as well, it leans against the chain's own lean, so
// the chain stays upright through turns, over hills and up the stairs.
//
// Going on: when a button to go on (GoOnButton.h) has been pressable for
// kButtonWait of game time, the bot taps its centre: a finger down, and up
// kTapTime later, through the same touch path as a person's. A level that
// waits behind such a button (the main menu's play) is played after the tap.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "tools/bot/LookAhead.h"

namespace engine {
class Button;
class Joystick;
}  // namespace engine

namespace game {
class LinkContainer;
class Player;
}  // namespace game

namespace bot {

class Autopilot : public engine::Component {
 public:
  static constexpr float kButtonWait = 0.8f;  // s a button is shown before the bot presses it
  static constexpr float kTapTime = 0.1f;     // s the finger stays on a button

  // Gains of the upright controller: stick per unit of lean (tip offset over
  // chain height) and per unit of lean rate (per second).
  float leanGain = 2.5f;
  float rateGain = 0.35f;
  // How fast the finger moves, in steering input units per second: this at
  // 25 links, faster with the inverse square of a shorter chain's length, up
  // to stickSpeedShort (a long chain's top swings far and fast).
  float stickSpeed = 2.0f;
  float stickSpeedShort = 20.0f;
  bool lookAhead = true;    // false: the upright controller alone
  bool goOn = true;       // presses the buttons that go on
  int fingerId = 9;       // fingers no person uses
  int tapFingerId = 8;

  LookAhead look;

  void LateUpdate() override;
  void OnDisable() override;

  // The steering input (chain units) the upright controller gives for a
  // chain leaning `lean` (right, forward; tip offset over height) changing at
  // `leanRate` per second.
  engine::Vector2 Steer(const engine::Vector2& lean, const engine::Vector2& leanRate) const;
  // How fast the finger moves (steering input units per second) for a chain of `links`.
  float FingerSpeed(int links) const;

  // What the look ahead chose in the last frame: whether it was asked, and
  // the links it expected the chosen input to lose.
  bool lookedAhead() const { return m_lookedAhead; }
  int expectedLoss() const { return m_expectedLoss; }
  int buttonsPressed() const { return m_buttonsPressed; }

 private:
  void Press(engine::Joystick& joystick);
  void Lean(engine::Joystick& joystick, const engine::Vector2& input);
  void Lift();
  bool MeasureLean(engine::Vector2& lean) const;
  engine::Vector2 Choose(game::Player& player, game::LinkContainer& chain, const engine::Vector2& upright);
  void GoOn();

  bool m_pressed = false;
  bool m_haveLean = false;
  engine::Vector2 m_lastLean{0.0f};
  engine::Vector2 m_point{0.0f};
  // The input the chain's present bend answers to, and the last one given.
  engine::Vector2 m_effective{0.0f};
  engine::Vector2 m_lastInput{0.0f};
  bool m_lookedAhead = false;
  int m_expectedLoss = 0;
  ChainNow m_now;
  // The button waited on, since when, and the tap on it.
  engine::Ref<engine::Button> m_button;
  float m_buttonShown = 0.0f;  // s of game time it has been pressable
  bool m_tapDown = false;
  float m_tapHeld = 0.0f;
  engine::Vector2 m_tapPoint{0.0f};
  int m_buttonsPressed = 0;
};

}  // namespace bot
