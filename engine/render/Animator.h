#pragma once
// Simple procedural animation driven by named parameters.
//
// An animator holds parameters (float, bool, int; each declared once with its
// starting value) and motions. Each motion moves the object's local pose
// about the rest pose taken when the animator starts (ResetRestPose takes it
// again), and the motions' changes add up:
//   Bob    local position += axis × amplitude × sin(2π phase)    (metres)
//   Sway   local rotation ×= turn of amplitude × sin(2π phase) about axis (degrees)
//   Spin   local rotation ×= turn of 360 × phase about axis
//   Pulse  local scale ×= 1 + amplitude × sin(2π phase)
// A motion's cycle advances by deltaTime / period, times its speed parameter
// (a float, when named); its phase is that cycle plus its phase parameter (a
// float 0..1 such as "offset", when named), wrapped into [0, 1). With speed 0
// the phase parameter alone sets the pose, so a tween can drive it. A motion
// plays only while its bool parameter is true and its int parameter equals
// its state value (when named); otherwise it holds its rest pose and its
// cycle waits.
//
// The animator advances in its Update, by scaled time, and then writes the
// whole local pose (rest plus motions), so while it is enabled it owns that
// pose; a disabled animator (or an inactive object) does not advance and
// leaves the pose where it is.
// Bad input logs one line and changes nothing: an undeclared or mistyped
// parameter, a name declared twice, a motion naming a parameter of the wrong
// kind, a non-finite value or a period that is not positive.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class MotionKind { Bob, Sway, Spin, Pulse };

struct AnimatorMotion {
  MotionKind kind = MotionKind::Bob;
  Vector3 axis{0.0f, 1.0f, 0.0f};  // local; need not be unit length
  float amplitude = 0.1f;
  float period = 1.0f;  // seconds per cycle at speed 1
  std::string phaseParameter;  // float added to the phase
  std::string speedParameter;  // float multiplying the rate
  std::string boolParameter;  // plays while true
  std::string intParameter;  // plays while equal to stateValue
  int stateValue = 0;
};

enum class AnimatorParameterType { Float, Bool, Int };

class Animator : public Component {
 public:
  bool AddFloat(std::string name, float initial = 0.0f);
  bool AddBool(std::string name, bool initial = false);
  bool AddInt(std::string name, int initial = 0);
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }

  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  // Undeclared names log one line and read as 0 / false.
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;

  // False (and one log line) when the motion cannot play; see above.
  bool AddMotion(const AnimatorMotion& motion);
  std::size_t motionCount() const { return m_motions.size(); }
  // The motion's phase now, in [0, 1) (0 for an index out of range).
  float Phase(std::size_t motion) const;

  void ResetRestPose();

  void Start() override;
  void Update() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    float number = 0.0f;  // float and int values (ints exactly)
    bool flag = false;
  };
  struct RunningMotion {
    AnimatorMotion motion;
    double cycles = 0.0;
  };

  bool Declare(Parameter parameter);
  const Parameter* Find(std::string_view name) const;
  Parameter* Expect(std::string_view name, AnimatorParameterType type, const char* operation);
  const Parameter* Expect(std::string_view name, AnimatorParameterType type, const char* operation) const;
  bool CheckReference(const std::string& name, AnimatorParameterType type) const;
  bool Plays(const AnimatorMotion& motion) const;
  float ParameterOr(const std::string& name, float fallback) const;
  void Apply();

  std::vector<Parameter> m_parameters;
  std::vector<RunningMotion> m_motions;
  Vector3 m_restPosition{0.0f};
  Quaternion m_restRotation = IdentityRotation();
  Vector3 m_restScale{1.0f};
  bool m_hasRest = false;
};

}  // namespace engine
