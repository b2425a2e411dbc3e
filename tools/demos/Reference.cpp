// reference: the component a game feature copies. A ball falls onto a
// bumper, a kinematic paddle; each hit kicks the ball back up, and a routine
// waits, flashes the paddle with a colour tween and schedules a delayed call
// that puts the colour back. The hits are counted in a stored value, so the
// count goes on from run to run on the desktop.
//
// What to copy from Bumper:
//  - tuning in public fields, set by the scene builder (the game's builders
//    live in content/), never hard-coded in the behaviour;
//  - handles (Ref) for anything read in a later frame, checked at each use;
//  - short functions that each do one thing, the callback naming them in order;
//  - callbacks that outlive the call in one line, safe by construction: the
//    tween tied to its material, the completion bound with Bind, the delayed
//    call by member pointer;
//  - the stored value declared once as a PrefKey and read at every use.
#include <cstdio>
#include <string>

#include "engine/core/Bind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PrefKey.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tweens.h"
#include "tools/demos/Demo.h"
#include "tools/demos/Stage.h"

namespace demos {
namespace {

using namespace engine;

// The game declares its keys in game/base/PrefKeys.h; a demo keeps its one
// key beside the component that writes it.
const PrefKey<int> kBumperHits{"DemoBumperHits", 0, "hits the reference demo's bumper has taken, over every run"};

constexpr const char* kBumperName = "Bumper";
const Vector3 kPaddleSize(2.4f, 0.3f, 1.2f);
constexpr float kBallRadius = 0.3f;
constexpr float kDropHeight = 2.0f;  // m from the paddle's top to the ball's bottom

class Bumper : public Component {
 public:
  // Tuning, set by the scene builder.
  float kickSpeed = 5.0f;     // m/s upwards given to whatever hits it
  float flashDelay = 0.1f;    // s from the hit to the flash
  float flashSeconds = 0.2f;  // the tween to the flash colour
  float holdSeconds = 0.3f;   // the flash colour held before the reset
  Color restColor = Color::White();
  Color flashColor = Color::White();

  int hits() const { return m_hits; }
  int flashes() const { return m_flashes; }
  int resets() const { return m_resets; }

  void Awake() override { m_material = &GetComponent<MeshRenderer>()->material(); }
  // The builder has set the tuning by now (Awake ran inside AddComponent).
  void Start() override { ResetColor(); }

  void OnCollisionEnter(const Collision& collision) override {
    Kick(collision.rigidbody);
    CountHit();
    StartRoutine(FlashIE());
  }

 private:
  void Kick(Rigidbody* body) {
    if (body != nullptr) body->SetVelocity({0.0f, kickSpeed, 0.0f});
  }

  void CountHit() {
    ++m_hits;
    kBumperHits.Set(kBumperHits.Get() + 1);
  }

  // A routine takes no references: after the wait, only handles are read.
  Routine FlashIE() {
    co_await WaitForSeconds(flashDelay);
    if (m_material == nullptr) co_return;
    Tweens::To(m_material, &Material::MainColor, &Material::SetMainColor, flashColor, flashSeconds)
        .OnComplete(Bind(this, &Bumper::Flashed));
    CancelInvoke(&Bumper::ResetAfterFlash);  // a quick second hit keeps the flash up for its own hold
    Invoke(&Bumper::ResetAfterFlash, flashSeconds + holdSeconds);
  }

  void Flashed() { ++m_flashes; }

  void ResetColor() {
    if (Material* material = m_material.Get()) material->SetMainColor(restColor);
  }
  void ResetAfterFlash() {
    ResetColor();
    ++m_resets;
  }

  Ref<Material> m_material;
  int m_hits = 0;
  int m_flashes = 0;
  int m_resets = 0;
};

void BuildBumper() {
  GameObject& paddle = stage::Shape(kBumperName, MeshFactory::Box(kPaddleSize), Color::White(),
                                    {0.0f, -0.5f * kPaddleSize.y, 0.0f});
  paddle.AddComponent<BoxCollider>().SetSize(kPaddleSize);
  paddle.AddComponent<Rigidbody>().SetIsKinematic(true);
  // The tuning, as the game's builders in content/ fill a component's fields.
  Bumper& bumper = paddle.AddComponent<Bumper>();
  bumper.kickSpeed = 6.0f;
  bumper.flashDelay = 0.05f;
  bumper.flashSeconds = 0.15f;
  bumper.holdSeconds = 0.35f;
  bumper.restColor = {0.25f, 0.35f, 0.85f, 1.0f};
  bumper.flashColor = {1.0f, 0.85f, 0.2f, 1.0f};
}

void BuildBall() {
  GameObject& ball = stage::Shape("Ball", MeshFactory::Sphere(kBallRadius), {0.95f, 0.3f, 0.25f, 1.0f},
                                  {0.0f, kDropHeight + kBallRadius, 0.0f});
  ball.AddComponent<SphereCollider>().SetRadius(kBallRadius);
  ball.AddComponent<Rigidbody>();
}

void Build() {
  stage::CameraLookingAt({0.0f, 2.0f, -6.0f}, {0.0f, 1.0f, 0.0f});
  stage::Sun();
  BuildBumper();
  BuildBall();
}

std::string Describe() {
  const GameObject* paddle = Find(kBumperName);
  const Bumper* bumper = paddle ? paddle->GetComponent<Bumper>() : nullptr;
  if (bumper == nullptr) return "reference: the bumper is gone";
  char line[200];
  std::snprintf(line, sizeof line,
                "reference: the ball hit the bumper %d times; flashes done %d, colour resets %d; stored %s = %d",
                bumper->hits(), bumper->flashes(), bumper->resets(), kBumperHits.name().c_str(), kBumperHits.Get());
  return line;
}

}  // namespace

Demo ReferenceDemo() {
  return {"reference",
          "the model component: a bumper that a ball hits, with a routine, a colour tween, a delayed call and a "
          "stored count",
          Build, Describe};
}

}  // namespace demos
