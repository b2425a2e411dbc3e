// falling-body: a 1 m box let go 5 m above a static floor falls under
// gravity, lands and comes to rest. Its run says how far the box fell, when
// it met the floor and whether it is still now.
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "tools/demos/Demo.h"
#include "tools/demos/Stage.h"

namespace demos {
namespace {

using namespace engine;

constexpr const char* kBoxName = "Box";
constexpr const char* kFloorName = "Floor";
constexpr float kDropHeight = 5.0f;  // m from the floor's top to the box's bottom
constexpr float kBoxSize = 1.0f;
const Vector3 kFloorSize(10.0f, 1.0f, 10.0f);
// Still: slower than this on every frame for kRestSeconds.
constexpr float kStillSpeed = 0.01f;  // m/s
constexpr float kStillSpin = 0.01f;   // rad/s
constexpr double kRestSeconds = 0.25;

// Watches the box: where it was let go, when it first touched the floor and
// how long it has been still (checked after each frame's physics steps).
class FallWatch : public Component {
 public:
  void Awake() override {
    m_body = GetComponent<Rigidbody>();
    m_startY = transform().position().y;
    m_startTime = Time::timeAsDouble();
  }
  void Update() override {
    const Rigidbody* body = m_body.Get();
    if (body == nullptr) return;
    const bool still = m_landed && glm::length(body->velocity()) < kStillSpeed &&
                       glm::length(body->angularVelocity()) < kStillSpin;
    m_stillFor = still ? m_stillFor + Time::deltaTime() : 0.0;
  }
  void OnCollisionEnter(const Collision& collision) override {
    if (m_landed || collision.gameObject == nullptr || collision.gameObject->name() != kFloorName) return;
    m_landed = true;
    m_landedAfter = Time::timeAsDouble() - m_startTime;  // the fixed clock of the step that met the floor
  }

  std::string Describe() const {
    char line[200];
    const double fell = m_startY - transform().position().y;
    const Rigidbody* body = m_body.Get();
    if (!m_landed) {
      std::snprintf(line, sizeof line, "the box has fallen %.2f m and not yet reached the floor", fell);
    } else if (m_stillFor >= kRestSeconds) {
      std::snprintf(line, sizeof line, "the box fell %.2f m onto the floor in %.2f s and came to rest (still for %.2f s)",
                    fell, m_landedAfter, m_stillFor);
    } else {
      std::snprintf(line, sizeof line, "the box fell %.2f m onto the floor in %.2f s and is still moving (%.3f m/s)",
                    fell, m_landedAfter, body ? glm::length(body->velocity()) : 0.0f);
    }
    return line;
  }

 private:
  Ref<Rigidbody> m_body;
  float m_startY = 0.0f;
  double m_startTime = 0.0;
  bool m_landed = false;
  double m_landedAfter = 0.0;
  double m_stillFor = 0.0;
};

GameObject& Solid(const std::string& name, const Vector3& position, const Vector3& size, const Color& color) {
  GameObject& go = stage::Shape(name, MeshFactory::Box(size), color, position);
  go.AddComponent<BoxCollider>().SetSize(size);
  return go;
}

void Build() {
  stage::CameraLookingAt({0.0f, 4.0f, -11.0f}, {0.0f, 2.2f, 0.0f});
  stage::Sun();

  // The floor's top is at y = 0; a static collider (no Rigidbody).
  Solid(kFloorName, {0.0f, -0.5f * kFloorSize.y, 0.0f}, kFloorSize, {0.45f, 0.62f, 0.38f});
  GameObject& box = Solid(kBoxName, {0.0f, kDropHeight + 0.5f * kBoxSize, 0.0f}, Vector3(kBoxSize), {1.0f, 0.42f, 0.30f});
  box.AddComponent<Rigidbody>();
  box.AddComponent<FallWatch>();
}

std::string Describe() {
  const GameObject* box = Find(kBoxName);
  const FallWatch* watch = box ? box->GetComponent<FallWatch>() : nullptr;
  return std::string("falling-body: ") + (watch ? watch->Describe() : "the box is gone");
}

}  // namespace

Demo FallingBodyDemo() {
  return {"falling-body", "a box falls 5 m onto a static floor and comes to rest", Build, Describe};
}

}  // namespace demos
