// The sources of a chain's steering vector: the on-screen joystick shaped by
// its curves, the key axes of a chain's own controller; the input status and
// the tracked finger.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "game/chain/HoldInput.h"
#include "game/chain/LinkController.h"
#include "tests/game/core/GameSceneFixture.h"

using namespace engine;
using namespace game;
using game::test::GameScene;

namespace {

const Curve kIdentity = Curve::Linear(0, 0, 1, 1);
// With end value 1 and end slope 2 the piece is (3t^2 - 2t^3) + 2(t^3 - t^2) = t^2.
const Curve kSquare{{0, 0, 0, 0}, {1, 1, 2, 2}};  // a Hermite piece that is exactly t * t
// Not zero at 0, so it exposes which sign a resting axis is given; the other two curves would hide
// it.
const Curve kTenth = Curve::Constant(0.1f);

struct Steering : GameScene {
  LinkContainer& chain() const { return *player()->linkContainer; }
  JoystickController& controller() const { return *JoystickController::I(); }
};

// The tolerance absorbs single-precision rounding, as in 0.3 * 0.3 against 0.09.
void ExpectVec(const Vector2& actual, const Vector2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(Steering, TheJoystickIsShapedByItsCurvesWithTheVerticalAxisNegated) {
  struct Case {
    const char* name;
    std::optional<Vector2> stick;  // joystick radii from the touch; empty: at rest
    Curve easeX, easeY;
    Vector2 expected;
  };
  // Each axis goes through its curve by size and gets its sign back: x = -0.5 squared gives -0.25,
  // not 0.25. The vertical axis is negated before its sign is taken, which is why the last row
  // expects +0.1 and not -0.1 for y. A stick beyond the rim is cut to length 1, so -2 gives 1.
  const std::vector<Case> cases{
      {"up, identity", Vector2(0, 1), kIdentity, kIdentity, {0, -1}},
      {"down-right, identity", Vector2(0.6f, -0.8f), kIdentity, kIdentity, {0.6f, 0.8f}},
      {"half left, x squared", Vector2(-0.5f, 0), kSquare, kIdentity, {-0.25f, 0}},
      {"both squared", Vector2(-0.3f, 0.4f), kSquare, kSquare, {-0.09f, -0.16f}},
      {"beyond the rim", Vector2(0, -2), kIdentity, kIdentity, {0, 1}},
      {"at rest, identity", std::nullopt, kIdentity, kIdentity, {0, 0}},
      // The sign of 0 counts as +1: an axis at rest gives the curve's value at 0.
      {"at rest, 0.1 at 0", std::nullopt, kTenth, kTenth, {0.1f, 0.1f}},
  };
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    M_Ease::I()->joystickEaseX = c.easeX;
    M_Ease::I()->joystickEaseY = c.easeY;
    // A row without a stick sends no touch at all, which is different from a touch dragged by
    // zero.
    if (c.stick) {
      Touch();
      Drag(*c.stick);
    }
    Frames(1);
    ExpectVec(chain().springRotation, c.expected);
    ExpectVec(controller().direction, c.expected);
    // Lifting and running a frame brings the joystick back to rest, which the rows without a stick
    // rely on.
    if (c.stick) {
      Lift();
      Frames(1);
    }
  }
}

TEST_F(Steering, OnlyTheCurrentPlayersChainIsSteeredByTheJoystick) {
  plan.multiPlayer = true;
  StartGame();
  LinkContainer& enemyChain = *enemy()->linkContainer;
  // A value the drag below does not produce, so any write to the enemy's chain would show.
  enemyChain.springRotation = {0.7f, 0.7f};
  Touch();
  Drag({0.5f, 0});
  Frames(1);
  ExpectVec(chain().springRotation, {0.5f, 0});
  EXPECT_EQ(enemyChain.springRotation, Vector2(0.7f, 0.7f));

  // Taken before the current player is cleared, so the check below does not have to go through
  // player() again.
  LinkContainer& formerChain = chain();
  M_Level::I()->CurrentPlayer = nullptr;  // no current player: nothing is written
  formerChain.springRotation = {-0.2f, 0.3f};
  Drag({0, 0.5f});
  Frames(1);
  // The joystick still computes its direction without a current player; only the write to a chain
  // is left out.
  ExpectVec(controller().direction, {0, -0.5f});
  EXPECT_EQ(formerChain.springRotation, Vector2(-0.2f, 0.3f));
  EXPECT_EQ(enemyChain.springRotation, Vector2(0.7f, 0.7f));
}

// A chain's own controller reads the axes named after its owner.
TEST_F(Steering, ALinkControllerWritesItsOwnersAxesIntoItsChain) {
  struct Case {
    const char* name;
    Player::Owner owner;
    bool useController;
    Vector2 stick1, stick2;  // left sticks of the first and second gamepad
    bool writes;
    Vector2 spring;
    float horizontal, vertical;
  };
  // The two sticks differ in the first two rows, so reading the wrong gamepad fails. The chain
  // gets the stick as it is, while vertical holds its y negated: stick (0.3, -1) gives spring
  // (0.3, -1) and vertical 1. In the last two rows both sticks are pushed equally, so a write from
  // either one would show.
  const std::vector<Case> cases{
      {"second player", Player::Owner::Player_2, true, {0.9f, 0.9f}, {0.3f, -1.0f}, true, {0.3f, -1.0f}, 0.3f, 1.0f},
      {"first player", Player::Owner::Player_1, true, {-0.5f, 0.25f}, {1, 1}, true, {-0.5f, 0.25f}, -0.5f, -0.25f},
      {"no owner", Player::Owner::None, true, {0.4f, 0.4f}, {0.4f, 0.4f}, false, {}, 0, 0},
      {"switched off", Player::Owner::Player_2, false, {0.4f, 0.4f}, {0.4f, 0.4f}, false, {}, 0, 0},
  };
  // The controller is tested on the enemy's chain because the on-screen joystick writes to the
  // current player's chain and would mix with the result.
  plan.multiPlayer = true;
  plan.chain.extra = [](GameObject& chainObject) { chainObject.AddComponent<LinkController>(); };
  StartGame();
  // Axes that follow their sticks at once and have no dead zone, so a value reads as it is.
  for (AxisSettings axis : InputState::DefaultAxes()) {
    axis.sensitivity = 1e6f;
    axis.gravity = 1e6f;
    axis.stickDeadZone = 0.0f;
    ASSERT_TRUE(input.state().SetAxis(axis));
  }
  LinkController& controller = *enemy()->linkContainer->GetComponent<LinkController>();
  ASSERT_EQ(controller.linkContainer, enemy()->linkContainer) << "taken from its own object";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller.owner = c.owner;
    controller.useController = c.useController;
    // Marker values set anew for each row: a controller that must not write has to leave 0.11,
    // 0.22 and the spring's 0.7 as they are, where zeros could pass for a resting stick.
    controller.horizontal = 0.11f;
    controller.vertical = 0.22f;
    enemy()->linkContainer->springRotation = {0.7f, 0.7f};
    input.state().SetGamepadStick(0, c.stick1);
    input.state().SetGamepadStick(1, c.stick2);
    Frames(1);
    if (c.writes) {
      ExpectVec(enemy()->linkContainer->springRotation, c.spring);
      EXPECT_FLOAT_EQ(controller.horizontal, c.horizontal);
      EXPECT_FLOAT_EQ(controller.vertical, c.vertical);
    } else {
      EXPECT_EQ(enemy()->linkContainer->springRotation, Vector2(0.7f, 0.7f));
      EXPECT_EQ(controller.horizontal, 0.11f);
      EXPECT_EQ(controller.vertical, 0.22f);
    }
  }
}

TEST_F(Steering, TheInputStatusAndTheKindOfInput) {
  Load();
  M_Input& inputs = *M_Input::I();
  EXPECT_EQ(inputs.inputType, M_Input::InputType::PC);
  struct TypeCase {
    M_Input::InputType set, asked;
    bool valid;
  };
  // A set value of -1 accepts both kinds asked for; in the other rows the answer is true only when
  // the two are equal.
  for (const TypeCase& c : {TypeCase{M_Input::InputType::PC, M_Input::InputType::Mobile, false},
                            TypeCase{M_Input::InputType::PC, M_Input::InputType::PC, true},
                            TypeCase{M_Input::InputType::Mobile, M_Input::InputType::PC, false},
                            TypeCase{static_cast<M_Input::InputType>(-1), M_Input::InputType::Mobile, true},
                            TypeCase{static_cast<M_Input::InputType>(-1), M_Input::InputType::PC, true},
                            TypeCase{M_Input::InputType::None, M_Input::InputType::None, true}}) {
    inputs.inputType = c.set;
    EXPECT_EQ(inputs.GetIsInputTypeValid(c.asked), c.valid) << int(c.set) << " asked " << int(c.asked);
  }
  // Idle is the one status that lets input in; None refuses it just as Processing does.
  for (auto [status, can] : {std::pair{M_Input::InputStatus::None, false}, std::pair{M_Input::InputStatus::Idle, true},
                             std::pair{M_Input::InputStatus::Processing, false}}) {
    inputs.SetInputStatus(status);
    EXPECT_EQ(inputs.GetCanGetInput(), can) << int(status);
  }
  // Debug output is off until isDebug is set, so this text must not reach the log. The comparison
  // below covers the whole log, so it also shows that the calls above wrote nothing.
  inputs.DebugToConsole("quiet");
  inputs.isDebug = true;
  inputs.DebugToConsole("spoken");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"spoken"}));
  EXPECT_TRUE(inputs.ProcessInput());
}

TEST_F(Steering, HoldInputFollowsOneFingerAndIgnoresTheOthers) {
  Load();
  HoldInput& hold = GameObject::Create("HoldInput").AddComponent<HoldInput>();
  struct Step {
    char event;  // d(own), u(p), m (update)
    int finger;
    const char* line;  // "" for none
  };
  // The steps share one HoldInput, so their order matters. Moves and lifts before the first touch
  // do nothing; finger 1 then takes the hold, and finger 2 is ignored until finger 1 lifts. After
  // that finger 1 is a stranger too, and the next touch, by finger 2, takes the hold.
  for (const Step& s : {Step{'m', 1, ""}, Step{'u', 1, ""}, Step{'d', 1, "Finger Down"}, Step{'d', 2, ""},
                        Step{'m', 2, ""}, Step{'m', 1, "Finger Update"}, Step{'u', 2, ""}, Step{'u', 1, "Finger Up"},
                        Step{'m', 1, ""}, Step{'d', 2, "Finger Down"}}) {
    SCOPED_TRACE(testing::Message() << s.event << " " << s.finger);
    // Cleared for each step, so a line is matched to the event that caused it.
    log.Clear();
    const Finger finger{s.finger, {100, 100}, {100, 100}, {0, 0}, 0.0f};
    if (s.event == 'd') hold.OnFingerDown(finger);
    if (s.event == 'u') hold.OnFingerUp(finger);
    if (s.event == 'm') hold.OnFingerUpdate(finger);
    // An empty text stands for no log line at all, not for one blank line.
    EXPECT_EQ(log.Lines(), std::string(s.line).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{s.line});
  }
  // The last step's touch is still held, since no lift follows it.
  EXPECT_EQ(hold.heldFinger, 2);
}

}  // namespace
