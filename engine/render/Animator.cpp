/*
 * Parameters sit in a list searched by name, and motions refer to them by those names. AddMotion
 * checks the references, so parameters must be declared first; none is removed later. Each Update
 * advances the cycles of the motions that play, then Apply rebuilds the whole pose from the stored
 * rest pose, so offsets do not build up in the transform. Setters only store values, which show at
 * the next Update.
 */
#include "engine/render/Animator.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.2831853f;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
  }
  return "?";
}

// Rounding down makes -0.25 wrap to 0.75. For a tiny negative such as -1e-20 the subtraction gives
// exactly 1.0, which the check turns into 0.
float Wrap01(double x) {
  const double f = x - std::floor(x);
  return f >= 1.0 ? 0.0f : static_cast<float>(f);
}

}  // namespace

bool Animator::AddFloat(std::string name, float initial) {
  if (!std::isfinite(initial)) {
    Log("Animator: float '" + name + "' needs a finite starting value; not added");
    return false;
  }
  return Declare({std::move(name), AnimatorParameterType::Float, initial, false});
}
bool Animator::AddBool(std::string name, bool initial) {
  return Declare({std::move(name), AnimatorParameterType::Bool, 0.0f, initial});
}
bool Animator::AddInt(std::string name, int initial) {
  return Declare({std::move(name), AnimatorParameterType::Int, static_cast<float>(initial), false});
}

// All types share one set of names, so a bool cannot reuse a float's name.
bool Animator::Declare(Parameter parameter) {
  if (parameter.name.empty() || Find(parameter.name) != nullptr) {
    Log("Animator: parameter '" + parameter.name + "' is blank or declared twice; not added");
    return false;
  }
  m_parameters.push_back(std::move(parameter));
  return true;
}

// The pointer is for immediate use: a later declaration may move the list's elements.
const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (const Parameter& p : m_parameters)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::Expect(std::string_view name, AnimatorParameterType type,
                                            const char* operation) const {
  const Parameter* p = Find(name);
  if (p == nullptr || p->type != type) {
    Log(std::string("Animator.") + operation + ": no " + TypeName(type) + " parameter named '" + std::string(name) +
        "'");
    return nullptr;
  }
  return p;
}

Animator::Parameter* Animator::Expect(std::string_view name, AnimatorParameterType type, const char* operation) {
  // as_const selects the const overload; without it this would call itself forever. Casting const
  // away is sound because this object is not const here.
  return const_cast<Parameter*>(std::as_const(*this).Expect(name, type, operation));
}

void Animator::SetFloat(std::string_view name, float value) {
  if (!std::isfinite(value)) {
    Log("Animator.SetFloat: '" + std::string(name) + "' is not finite; ignored");
    return;
  }
  if (Parameter* p = Expect(name, AnimatorParameterType::Float, "SetFloat")) p->number = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Expect(name, AnimatorParameterType::Bool, "SetBool")) p->flag = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* p = Expect(name, AnimatorParameterType::Int, "SetInteger")) p->number = static_cast<float>(value);
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Expect(name, AnimatorParameterType::Float, "GetFloat");
  return p ? p->number : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Expect(name, AnimatorParameterType::Bool, "GetBool");
  return p ? p->flag : false;
}
int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Expect(name, AnimatorParameterType::Int, "GetInteger");
  return p ? static_cast<int>(p->number) : 0;
}

// An empty name means the motion does not use that parameter, so it passes.
bool Animator::CheckReference(const std::string& name, AnimatorParameterType type) const {
  if (name.empty()) return true;
  const Parameter* p = Find(name);
  if (p != nullptr && p->type == type) return true;
  Log("Animator.AddMotion: no " + std::string(TypeName(type)) + " parameter named '" + name + "'; motion not added");
  return false;
}

bool Animator::AddMotion(const AnimatorMotion& motion) {
  const bool finite = std::isfinite(motion.amplitude) && std::isfinite(motion.axis.x) &&
                      std::isfinite(motion.axis.y) && std::isfinite(motion.axis.z);
  if (!finite || !(motion.period > 0.0f) || !std::isfinite(motion.period)) {
    Log("Animator.AddMotion: amplitude, axis and a positive period must be finite; motion not added");
    return false;
  }
  // Bob divides by the axis length, so a near-zero axis is refused; the limit on the squared
  // length means a length below 1e-6. Pulse ignores the axis.
  if (motion.kind != MotionKind::Pulse && glm::dot(motion.axis, motion.axis) < 1e-12f) {
    Log("Animator.AddMotion: the axis is zero; motion not added");
    return false;
  }
  // Evaluation stops at the first bad reference, so a motion with several logs just one line.
  if (!CheckReference(motion.phaseParameter, AnimatorParameterType::Float) ||
      !CheckReference(motion.speedParameter, AnimatorParameterType::Float) ||
      !CheckReference(motion.boolParameter, AnimatorParameterType::Bool) ||
      !CheckReference(motion.intParameter, AnimatorParameterType::Int)) {
    return false;
  }
  m_motions.push_back({motion, 0.0});
  return true;
}

// Reads the number without checking the type, relying on AddMotion having done so.
float Animator::ParameterOr(const std::string& name, float fallback) const {
  if (name.empty()) return fallback;
  const Parameter* p = Find(name);
  return p ? p->number : fallback;
}

// Both conditions must hold when both are named; a motion naming neither always plays.
bool Animator::Plays(const AnimatorMotion& motion) const {
  if (!motion.boolParameter.empty()) {
    const Parameter* p = Find(motion.boolParameter);
    if (p == nullptr || !p->flag) return false;
  }
  if (!motion.intParameter.empty() && static_cast<int>(ParameterOr(motion.intParameter, 0.0f)) != motion.stateValue)
    return false;
  return true;
}

float Animator::Phase(std::size_t index) const {
  if (index >= m_motions.size()) return 0.0f;
  const RunningMotion& m = m_motions[index];
  // With 0.9 cycles and a phase parameter of 0.25 the result is 0.15. A motion that is not playing
  // still reports the phase it waits at.
  return Wrap01(m.cycles + static_cast<double>(ParameterOr(m.motion.phaseParameter, 0.0f)));
}

// Takes the transform as it stands, so a call in mid-motion makes the displaced pose the new rest.
// A call before Start is kept by Start.
void Animator::ResetRestPose() {
  const Transform& t = transform();
  m_restPosition = t.localPosition();
  m_restRotation = t.localRotation();
  m_restScale = t.localScale();
  m_hasRest = true;
}

void Animator::Start() {
  if (!m_hasRest) ResetRestPose();
}

void Animator::Update() {
  // Without a captured rest, Apply would write the defaults: the origin, no rotation and scale 1.
  if (!m_hasRest) ResetRestPose();
  const double dt = Time::deltaTime();
  for (RunningMotion& m : m_motions) {
    if (!Plays(m.motion)) continue;
    // A step of 0.5 s at speed 2 with period 4 adds 0.25 cycles. A negative speed runs the cycle
    // backwards.
    m.cycles += dt * ParameterOr(m.motion.speedParameter, 1.0f) / m.motion.period;
    m.cycles -= std::floor(m.cycles);  // keeps the sum precise over long runs
  }
  // Runs even when no motion advanced, so a changed phase parameter shows and a stopped motion
  // returns to rest.
  Apply();
}

void Animator::Apply() {
  Vector3 position = m_restPosition;
  Quaternion rotation = m_restRotation;
  Vector3 scale = m_restScale;
  // Turns multiply on the right, so each is made in the frame left by the earlier ones: the order
  // in which Sway and Spin motions were added matters.
  for (std::size_t i = 0; i < m_motions.size(); ++i) {
    const AnimatorMotion& m = m_motions[i].motion;
    if (!Plays(m)) continue;
    const float phase = Phase(i);
    const float wave = std::sin(kTwoPi * phase);
    switch (m.kind) {
      case MotionKind::Bob: position += glm::normalize(m.axis) * (m.amplitude * wave); break;
      case MotionKind::Sway: rotation = rotation * AngleAxis(m.amplitude * wave, m.axis); break;
      case MotionKind::Spin: rotation = rotation * AngleAxis(360.0f * phase, m.axis); break;
      // Factors multiply: amplitude 0.1 at phase 0.25 gives 1.1, and two such motions give 1.21.
      case MotionKind::Pulse: scale *= 1.0f + m.amplitude * wave; break;
    }
  }
  Transform& t = transform();
  t.SetLocalPosition(position);
  // Repeated products drift from unit length through rounding; normalizing keeps the result a pure
  // rotation.
  t.SetLocalRotation(glm::normalize(rotation));
  t.SetLocalScale(scale);
}

}  // namespace engine
