// joystick: the on-screen joystick steers a marker over a floor, x to the
// right and y away from the camera. A scripted touch plays first (down on
// the base, a lean to the right, then up, then let go), as a finger would
// through the UI's pointer events, so a run without a window moves the
// marker too; in a window the player takes over afterwards.
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFactory.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "tools/demos/Demo.h"
#include "tools/demos/Stage.h"

namespace demos {
namespace {

using namespace engine;

constexpr const char* kMarkerName = "Marker";
constexpr float kMarkerSpeed = 1.5f;  // m/s at a full lean

// Moves its object by the joystick's direction each frame.
class Steering : public Component {
 public:
  Ref<Joystick> joystick;

  void Awake() override { m_start = transform().position(); }
  void Update() override {
    const Joystick* stick = joystick.Get();
    if (stick == nullptr) return;
    const Vector2 lean = stick->Direction();
    const Vector3 step = Vector3(lean.x, 0.0f, lean.y) * (kMarkerSpeed * Time::deltaTime());
    transform().SetPosition(transform().position() + step);
    if (stick->isPressed()) m_heldFor += Time::deltaTime();
  }

  std::string Describe() const {
    const Vector3 p = transform().position();
    char line[200];
    std::snprintf(line, sizeof line,
                  "the stick was held %.2f s and the marker went from (%.2f, %.2f) to (%.2f, %.2f) m; ", m_heldFor,
                  m_start.x, m_start.z, p.x, p.z);
    return line + StickState();
  }

 private:
  std::string StickState() const {
    const Joystick* stick = joystick.Get();
    if (stick == nullptr || !stick->isPressed()) return "the stick is released";
    char text[60];
    std::snprintf(text, sizeof text, "the stick leans (%.2f, %.2f)", stick->Direction().x, stick->Direction().y);
    return text;
  }

  Vector3 m_start{0.0f};
  double m_heldFor = 0.0;
};

// A finger's moves, each at its time, in base radii from the base's centre.
struct TouchStep {
  enum Kind { Down, Move, Up } kind;
  double at;  // s of game time
  Vector2 lean;
};
constexpr TouchStep kScript[] = {
    {TouchStep::Down, 0.25, {0.0f, 0.0f}},
    {TouchStep::Move, 0.5, {1.0f, 0.0f}},
    {TouchStep::Move, 1.5, {0.0f, 1.0f}},
    {TouchStep::Up, 2.5, {0.0f, 1.0f}},
};

// Plays kScript into the UI's pointer events, as the platform delivers a
// finger: each step is queued when its time has come and reaches the
// joystick at the next frame.
class ScriptedTouch : public Component {
 public:
  static constexpr int kFinger = 9;  // out of the way of a real first finger
  Ref<Joystick> joystick;

  void Update() override {
    while (m_next < std::size(kScript) && Time::timeAsDouble() + 1e-6 >= kScript[m_next].at) Play(kScript[m_next++]);
  }

 private:
  void Play(const TouchStep& step) {
    UiEventSystem* ui = UiEventSystem::Current();
    const Joystick* stick = joystick.Get();
    if (ui == nullptr || stick == nullptr || stick->background() == nullptr) return;
    const Rect base = stick->background()->screenRect();
    const Vector2 at = base.center() + step.lean * base.size() * 0.5f;
    if (step.kind == TouchStep::Down) ui->InjectPointerDown(kFinger, at);
    if (step.kind == TouchStep::Move) ui->InjectPointerMove(kFinger, at);
    if (step.kind == TouchStep::Up) ui->InjectPointerUp(kFinger, at);
  }
  std::size_t m_next = 0;
};

RectTransform& Box(const std::string& name, RectTransform& parent, const Vector2& anchor, const Vector2& position,
                   const Vector2& size) {
  RectTransform& rt = RectTransform::Create(name, parent);
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return rt;
}

void Picture(RectTransform& rt, const std::string& sprite, const Color& color) {
  UiImage& image = rt.gameObject().AddComponent<UiImage>();
  image.SetSprite(sprite);
  image.SetColor(color);
}

// The touch area over the lower screen, the base and the handle.
Joystick& BuildJoystick() {
  Canvas& canvas = Canvas::Create("Canvas");
  RectTransform& root = *canvas.rectTransform();
  RectTransform& area = RectTransform::Create("Joystick", root);
  area.SetAnchors({0.0f, 0.0f}, {1.0f, 0.4f});
  area.SetSizeDelta({0.0f, 0.0f});
  Picture(area, "", Color::Clear());
  RectTransform& base = Box("Joystick Base", area, {0.5f, 0.0f}, {0.0f, 360.0f}, {380.0f, 380.0f});
  Picture(base, "circle", {0.1f, 0.15f, 0.35f, 0.55f});
  RectTransform& handle = Box("Joystick Handle", base, {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 160.0f});
  Picture(handle, "circle", {1.0f, 1.0f, 1.0f, 0.95f});
  Joystick& joystick = area.gameObject().AddComponent<Joystick>();
  joystick.SetBackground(&base);
  joystick.SetHandle(&handle);
  GameObject::Create("EventSystem").AddComponent<EventSystem>();
  return joystick;
}

void Build() {
  stage::CameraLookingAt({0.0f, 8.0f, -8.0f}, {0.0f, 0.0f, -1.5f});
  stage::Sun();
  stage::Shape("Floor", MeshFactory::Box({12.0f, 0.2f, 16.0f}), {0.45f, 0.62f, 0.38f, 1.0f}, {0.0f, -0.1f, 0.0f});
  stage::Shape("Start", MeshFactory::Cylinder(0.45f, 0.04f), {0.25f, 0.3f, 0.7f, 1.0f}, {0.0f, 0.02f, 0.0f});
  Joystick& joystick = BuildJoystick();
  GameObject& marker = stage::Shape(kMarkerName, MeshFactory::Sphere(0.35f), {0.95f, 0.3f, 0.25f, 1.0f},
                                    {0.0f, 0.35f, 0.0f});
  marker.AddComponent<Steering>().joystick = joystick;
  GameObject::Create("Scripted Touch").AddComponent<ScriptedTouch>().joystick = joystick;
}

std::string Describe() {
  const GameObject* marker = Find(kMarkerName);
  const Steering* steering = marker ? marker->GetComponent<Steering>() : nullptr;
  return std::string("joystick: ") + (steering ? steering->Describe() : "the marker is gone");
}

}  // namespace

Demo JoystickDemo() {
  return {"joystick", "the on-screen joystick steers a marker; a scripted touch leans it right, then up", Build,
          Describe};
}

}  // namespace demos
