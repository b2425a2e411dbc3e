#pragma once
#include <cstdint>

namespace engine {

// Game time, read from the running engine. During FixedUpdate and the contact
// callbacks of a step, time() is the fixed-step clock and deltaTime() equals
// fixedDeltaTime().
struct Time {
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool inFixedStep();
};

// The clock state the engine keeps; Time reads it.
struct TimeState {
  double time = 0.0;       // scaled game time at the current frame
  double fixedTime = 0.0;  // time of the fixed steps taken so far
  double accumulator = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  std::uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

}  // namespace engine

namespace engine {
// A float number of seconds as the decimal it was meant to be (0.1f -> 0.1),
// so waits and delays written in decimals add up to whole frames exactly.
inline double DecimalSeconds(float seconds) {
  return static_cast<double>(static_cast<long long>(static_cast<double>(seconds) * 1e7 +
                                                    (seconds >= 0 ? 0.5 : -0.5))) / 1e7;
}
}  // namespace engine
