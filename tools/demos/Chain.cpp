// chain: eight links stacked on a kinematic base, each joined to the one
// below by a ConfigurableJoint (translation locked, rotation free, stiff
// drives), run forward along a road. A scripted steering input from 1 s to
// 2.5 s sets every joint's target so the chain bends to the right; before it
// and after it the drives hold the chain upright. The camera rides with the
// base.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "tools/demos/Demo.h"
#include "tools/demos/Stage.h"

namespace demos {
namespace {

using namespace engine;

constexpr int kLinks = 8;  // the base and seven jointed links
constexpr float kSpacing = 0.5f;
constexpr float kRadius = 0.2f;
constexpr float kSpring = 10000.0f;  // N m / rad
constexpr float kDamper = 1000.0f;   // N m s / rad
constexpr float kSpeed = 3.0f;       // m/s along +z
constexpr float kFullBend = 120.0f;  // degrees over the whole chain at input 1
// The scripted input: kInput from kInputFrom to kInputUntil, 0 otherwise.
constexpr float kInput = 0.75f;
constexpr double kInputFrom = 1.0;
constexpr double kInputUntil = 2.5;

double Degrees(const Vector3& a, const Vector3& b) {
  const double c = glm::dot(glm::normalize(a), glm::normalize(b));
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / 3.14159265358979;
}

// Runs the base forward, steers the joints by the script and watches the
// bend: the angle between the base's up and the top link's up, after each
// frame's physics. Rest is until the first step that had the input.
class ChainRunner : public Component {
 public:
  std::vector<Ref<ConfigurableJoint>> joints;
  Ref<Transform> top;

  void FixedUpdate() override {
    transform().SetPosition(transform().position() + Vector3(0.0f, 0.0f, kSpeed * Time::fixedDeltaTime()));
    const float input = SteeringInput();
    m_steered = m_steered || input != 0.0f;
    const float roll = kFullBend * input / static_cast<float>(joints.size());
    for (const Ref<ConfigurableJoint>& joint : joints) {
      if (joint) joint->SetTargetRotation(Euler(0.0f, 0.0f, roll));
    }
  }
  void Update() override {
    const Transform* tip = top.Get();
    if (tip == nullptr) return;
    m_bend = Degrees(transform().up(), tip->up());
    const bool right = glm::dot(tip->up(), transform().right()) > 0.0f;
    if (!m_steered) m_restMost = std::max(m_restMost, m_bend);
    if (m_steered && m_bend > m_bentMost) {
      m_bentMost = m_bend;
      m_bentRight = right;
    }
  }

  std::string Describe() const {
    char line[300];
    std::snprintf(line, sizeof line, "%d links running at %.1f m/s; at rest at most %.1f deg off upright", kLinks,
                  kSpeed, m_restMost);
    std::string text = line;
    if (m_bentMost < 0.0) return text + "; no input yet";
    std::snprintf(line, sizeof line, "; under the input %.2f it bent %.1f deg to the %s; the bend now %.1f deg",
                  kInput, m_bentMost, m_bentRight ? "right (+x)" : "left (-x)", m_bend);
    return text + line;
  }

 private:
  static float SteeringInput() {
    const double t = Time::timeAsDouble();
    return t >= kInputFrom && t < kInputUntil ? kInput : 0.0f;
  }

  bool m_steered = false;  // a physics step has had the input
  double m_bend = 0.0;
  double m_restMost = 0.0;
  double m_bentMost = -1.0;
  bool m_bentRight = false;
};

// One link: a capsule body from its joint up to the next, drawn by a child.
Rigidbody& Link(int k, float mass, const Color& color) {
  GameObject& go = GameObject::Create("Link" + std::to_string(k));
  go.transform().SetPosition({0.0f, kSpacing * static_cast<float>(k), 0.0f});
  CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
  capsule.SetRadius(kRadius);
  capsule.SetHeight(kSpacing);
  capsule.SetCenter({0.0f, 0.5f * kSpacing, 0.0f});
  GameObject& skin = stage::Shape(go.name() + " Skin", MeshFactory::Capsule(kRadius, kSpacing), color, {});
  skin.transform().SetParent(&go.transform(), false);
  skin.transform().SetLocalPosition({0.0f, 0.5f * kSpacing, 0.0f});
  Rigidbody& body = go.AddComponent<Rigidbody>();
  body.SetMass(mass);
  return body;
}

ConfigurableJoint& Join(Rigidbody& link, Rigidbody& below) {
  ConfigurableJoint& joint = link.gameObject().AddComponent<ConfigurableJoint>();
  joint.SetXMotion(ConfigurableJointMotion::Locked);
  joint.SetYMotion(ConfigurableJointMotion::Locked);
  joint.SetZMotion(ConfigurableJointMotion::Locked);
  joint.SetConnectedBody(&below);
  joint.SetConnectedAnchor({0.0f, kSpacing, 0.0f});
  const JointDrive drive{kSpring, kDamper, std::numeric_limits<float>::infinity()};
  joint.SetAngularXDrive(drive);
  joint.SetAngularYZDrive(drive);
  return joint;
}

void BuildRoad() {
  stage::Shape("Road", MeshFactory::Box({4.0f, 0.2f, 80.0f}), {0.35f, 0.36f, 0.42f, 1.0f}, {0.0f, -0.1f, 30.0f});
  for (int i = 0; i < 36; ++i) {
    stage::Shape("Stripe" + std::to_string(i), MeshFactory::Box({0.25f, 0.02f, 1.0f}), {0.95f, 0.95f, 0.9f, 1.0f},
                 {0.0f, 0.01f, -8.0f + 2.0f * static_cast<float>(i)});
  }
}

void BuildChain() {
  const Color colors[] = {{0.95f, 0.45f, 0.2f, 1.0f}, {1.0f, 0.78f, 0.25f, 1.0f}};
  Rigidbody& base = Link(0, 1.0f, {0.2f, 0.25f, 0.6f, 1.0f});
  base.SetIsKinematic(true);
  ChainRunner& runner = base.gameObject().AddComponent<ChainRunner>();
  Rigidbody* below = &base;
  float mass = 1.0f;
  for (int k = 1; k < kLinks; ++k) {
    mass *= 0.5f;
    Rigidbody& link = Link(k, mass, colors[k % 2]);
    runner.joints.push_back(&Join(link, *below));
    below = &link;
  }
  runner.top = &below->transform();
  stage::CameraLookingAt({0.8f, 2.6f, -9.0f}, {0.8f, 1.8f, 0.0f}, &base.transform());
}

void Build() {
  stage::Sun();
  BuildRoad();
  BuildChain();
}

std::string Describe() {
  const GameObject* base = Find("Link0");
  const ChainRunner* runner = base ? base->GetComponent<ChainRunner>() : nullptr;
  return std::string("chain: ") + (runner ? runner->Describe() : "the chain is gone");
}

}  // namespace

Demo ChainDemo() {
  return {"chain",
          "a chain of jointed links on a running kinematic base bends under a scripted input and rights itself", Build,
          Describe};
}

}  // namespace demos
