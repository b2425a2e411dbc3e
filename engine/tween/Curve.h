#pragma once
// A tuning curve: keyframes joined by cubic Hermite segments. Before the first
// key and after the last one the curve holds that key's value. Keys stay
// sorted by time; keys sharing a time make a step (the later key wins from
// that time on). An empty curve is 0 everywhere.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;        // curve input, any unit (tweens use normalised 0..1)
  float value = 0;
  float inTangent = 0;   // slope (value per unit time) arriving at this key
  float outTangent = 0;  // slope leaving this key
  bool operator==(const Keyframe&) const = default;
};

class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<Keyframe> keys);
  explicit Curve(std::vector<Keyframe> keys);

  // Value at t. NaN reads as the first key's value.
  float Evaluate(float t) const;

  // Inserts a key in time order (after any key with the same time).
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return m_keys; }
  bool IsEmpty() const { return m_keys.empty(); }

  // v everywhere (keys at 0 and 1).
  static Curve Constant(float value);
  // Straight line from (t0, v0) to (t1, v1), flat outside.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // Smooth S from (t0, v0) to (t1, v1): zero slope at both ends.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

 private:
  void SortKeys();

  std::vector<Keyframe> m_keys;
};

}  // namespace engine
