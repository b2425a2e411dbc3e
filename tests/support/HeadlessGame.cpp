/*
 * Drives an assembled engine from a test, frame by frame, and reads back what its recording
 * services kept. Each touch goes both to the input state's fingers and to the UI's pointer events,
 * and waits there for the next frame. The larger actions (drag, joystick, click) are made of those
 * touch calls and Step, with a finger id that no held finger uses. A joystick press leaves its
 * finger, point and joystick in members, which the later drag and release depend on. The readers
 * at the end turn a missing recorder into a test failure and an empty list.
 */
#include "tests/support/HeadlessGame.h"

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace test_support {

using engine::Vector2;

namespace {

std::string Point(const Vector2& p) {
  std::ostringstream text;
  text << "(" << p.x << ", " << p.y << ")";
  return text.str();
}

// Whether `object` is `target` or lies under it (a touch on a child reaches the parent's handlers).
bool IsOrUnder(const engine::GameObject& object, const engine::GameObject& target) {
  // Walks from the object up to the root, so a label inside a button counts as the button, while a
  // parent or sibling of the target does not.
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &target) return true;
  }
  return false;
}

template <typename T>
const std::vector<T>& Recorded(const std::vector<T>* events, const char* what) {
  // Static, because callers get a reference: the empty list must outlive this call, and the test
  // goes on after the failure is noted.
  static const std::vector<T> kNothing;
  if (events) return *events;
  ADD_FAILURE() << "HeadlessGame: the " << what << " backend is real; nothing was recorded";
  return kNothing;
}

}  // namespace

HeadlessGame::HeadlessGame(SceneBuilder build, const engine::AssemblySettings& settings) : m_assembly(settings) {
  if (build) m_assembly.LoadScene(std::move(build));
}

void HeadlessGame::Step(int frames) { m_assembly.RunFrames(frames); }

void HeadlessGame::SetDrawing(bool on) {
  engine::RenderSystem* render = m_assembly.render();
  // Asking for the state already in force does nothing, so the render system is neither added
  // twice nor removed twice. Without a render system m_drawing keeps its value too.
  if (render == nullptr || on == m_drawing) return;
  m_drawing = on;
  if (on) {
    engine().AddSystem(*render);  // the assembly's last system
  } else {
    engine().RemoveSystem(*render);
  }
}

int HeadlessGame::AdvanceSeconds(double seconds) {
  // Written as a negated comparison so that a NaN scale is refused along with zero and negative
  // ones; the loop below would not end if time did not advance.
  if (!(engine().time().timeScale > 0.0f)) {
    ADD_FAILURE() << "HeadlessGame::AdvanceSeconds: time stands still (timeScale " << engine().time().timeScale << ")";
    return 0;
  }
  const double target = time() + seconds;
  int frames = 0;
  // Frame times add up with rounding errors, and the small slack keeps a sum that lands just short
  // of the target from costing an extra frame. At 1/120 second a frame, 0.25 seconds take 30
  // frames, not 31. Zero or negative seconds step nothing.
  while (time() + 1e-9 < target) {
    m_assembly.Frame();
    ++frames;
  }
  return frames;
}

void HeadlessGame::TouchDown(int id, const Vector2& screenPoint) {
  // Marks the id as held until TouchUp, also for ids the test chose itself, so that FreeFingerId
  // passes over it.
  m_fingersDown.insert(id);
  m_assembly.input().state().FingerDown(id, screenPoint);
  m_assembly.ui().InjectPointerDown(id, screenPoint);
}

void HeadlessGame::TouchMove(int id, const Vector2& screenPoint) {
  m_assembly.input().state().FingerMove(id, screenPoint);
  m_assembly.ui().InjectPointerMove(id, screenPoint);
}

void HeadlessGame::TouchUp(int id, const Vector2& screenPoint) {
  m_fingersDown.erase(id);
  m_assembly.input().state().FingerUp(id, screenPoint);
  m_assembly.ui().InjectPointerUp(id, screenPoint);
}

void HeadlessGame::Drag(const Vector2& from, const Vector2& to, int moves) {
  const int id = FreeFingerId();
  TouchDown(id, from);
  Step();
  // Each point is worked out from the start, not from the point before, so errors do not pile up.
  // From x 400 to 700 in 3 moves gives 500, 600 and 700. With 0 moves the loop is skipped and the
  // finger lifts at `to`. The whole drag takes `moves` + 2 frames.
  for (int i = 1; i <= moves; ++i) {
    TouchMove(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    Step();
  }
  TouchUp(id, to);
  Step();
}

Vector2 HeadlessGame::JoystickPoint(const engine::Joystick& joystick, const Vector2& direction) {
  const engine::RectTransform* base = joystick.background();
  if (base == nullptr) return Vector2(0.0f);
  const engine::RectLayout layout = base->Layout();
  // Half the base's size is one radius on each axis. For a base 300 units across, direction (1,
  // -0.5) is 150 right and 75 down from the centre; the matrix then turns that local point into
  // screen pixels.
  const Vector2 local = layout.rect.center() + direction * layout.rect.size() * 0.5f;
  const engine::Vector4 screen = layout.localToScreen * engine::Vector4(local, 0.0f, 1.0f);
  return {screen.x, screen.y};
}

::testing::AssertionResult HeadlessGame::PressJoystick(const Vector2& direction, std::string_view objectName) {
  if (m_joystick) return ::testing::AssertionFailure() << "PressJoystick: a finger already holds a joystick";
  engine::Joystick* joystick = nullptr;
  if (objectName.empty()) {
    joystick = engine::FindObjectOfType<engine::Joystick>();
    if (!joystick) return ::testing::AssertionFailure() << "PressJoystick: the scene has no active joystick";
  } else {
    engine::GameObject* object = engine::Find(objectName);
    if (!object) return ::testing::AssertionFailure() << "PressJoystick: no active object named '" << objectName << "'";
    joystick = object->GetComponent<engine::Joystick>();
    if (!joystick) return ::testing::AssertionFailure() << "PressJoystick: '" << objectName << "' has no Joystick";
  }
  if (!joystick->background()) {
    return ::testing::AssertionFailure() << "PressJoystick: '" << joystick->gameObject().name() << "' has no background";
  }
  // Down on the base's centre, then the lean in the same frame: a floating
  // base moves under the finger first, and every type reads the lean alike.
  m_joystick = joystick;
  // The id has to be picked before TouchDown, which marks it as held.
  m_joystickFinger = FreeFingerId();
  m_joystickPoint = JoystickPoint(*joystick, Vector2(0.0f));
  TouchDown(m_joystickFinger, m_joystickPoint);
  if (direction != Vector2(0.0f)) {
    m_joystickPoint = JoystickPoint(*joystick, direction);
    TouchMove(m_joystickFinger, m_joystickPoint);
  }
  Step();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessGame::DragJoystick(const Vector2& direction) {
  engine::Joystick* joystick = m_joystick.Get();
  if (!joystick) return ::testing::AssertionFailure() << "DragJoystick: no finger holds a joystick that still exists";
  // The point is taken from the base's present layout, since the base may have moved since the
  // press.
  m_joystickPoint = JoystickPoint(*joystick, direction);
  TouchMove(m_joystickFinger, m_joystickPoint);
  Step();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessGame::ReleaseJoystick() {
  // Tests the finger and not the joystick, so the finger can still be lifted after its joystick
  // was destroyed, for example by a scene reload.
  if (m_joystickFinger < 0) return ::testing::AssertionFailure() << "ReleaseJoystick: no finger holds a joystick";
  TouchUp(m_joystickFinger, m_joystickPoint);
  // Forgotten before the frame runs, so the harness is ready for another press whatever the
  // release sets off in the scene.
  m_joystick = nullptr;
  m_joystickFinger = -1;
  Step();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessGame::Click(std::string_view objectName) {
  engine::GameObject* object = engine::Find(objectName);
  if (!object) return ::testing::AssertionFailure() << "Click: no active object named '" << objectName << "'";
  engine::Button* button = object->GetComponent<engine::Button>();
  engine::RectTransform* rect = object->GetComponent<engine::RectTransform>();
  if (!button || !rect) return ::testing::AssertionFailure() << "Click: '" << objectName << "' is not a button";
  const Vector2 at = rect->screenRect().center();
  // Judged before the tap: a tap may reload the scene, and these objects with it.
  const engine::Graphic* hit = engine::UiEventSystem::RaycastTopmost(at);
  ::testing::AssertionResult verdict = ::testing::AssertionSuccess();
  if (!hit) {
    verdict = ::testing::AssertionFailure() << "Click: nothing at the centre of '" << objectName << "' " << Point(at)
                                            << " takes touches";
  } else if (!IsOrUnder(hit->gameObject(), *object)) {
    verdict = ::testing::AssertionFailure() << "Click: '" << hit->gameObject().name() << "' lies over '" << objectName
                                            << "' at " << Point(at) << " and took the tap";
  }
  // Down and up are both queued before the single Step, so the tap is over within one frame. It is
  // made even when the verdict is a failure, as a player's tap would be, and whatever lies on top
  // receives it.
  const int id = FreeFingerId();
  TouchDown(id, at);
  TouchUp(id, at);
  Step();
  return verdict;
}

const std::vector<engine::HapticEvent>& HeadlessGame::haptics() const {
  const engine::RecordingHaptics* r = m_assembly.recordedHaptics();
  return Recorded(r ? &r->Events() : nullptr, "haptics");
}

const std::vector<engine::SilentAudioOutput::PlayedClip>& HeadlessGame::sounds() const {
  const engine::SilentAudioOutput* r = m_assembly.recordedAudio();
  return Recorded(r ? &r->Played() : nullptr, "audio");
}

int HeadlessGame::SoundCount(std::string_view clipName) const {
  int n = 0;
  // Goes through sounds(), so with a real audio backend the test fails here as well and the count
  // is 0.
  for (const auto& played : sounds()) n += played.name == clipName ? 1 : 0;
  return n;
}

const std::vector<engine::AnalyticsEvent>& HeadlessGame::analytics() const {
  const engine::RecordingAnalytics* r = m_assembly.recordedAnalytics();
  return Recorded(r ? &r->Events() : nullptr, "analytics");
}

const std::vector<std::string>& HeadlessGame::openedLinks() const {
  const engine::RecordingUrlOpener* r = m_assembly.recordedLinks();
  return Recorded(r ? &r->Opened() : nullptr, "link opener");
}

int HeadlessGame::FreeFingerId() const {
  // Lowest gap first: with 0 and 2 held the answer is 1. An id is free again as soon as TouchUp is
  // called, before the frame that delivers the lift.
  int id = 0;
  while (m_fingersDown.count(id) != 0) ++id;
  return id;
}

}  // namespace test_support
