#pragma once
// The desktop backend: the first connected game controller's rumble motors.
// Each kind of request has its own strength and length (PatternFor), so the
// player can tell a heavy impact from a light one. With no controller
// connected, requests do nothing; one plugged in later is picked up at the
// next request (the host's event loop keeps SDL's device list current).
#include <cstdint>
#include <memory>

#include "engine/platform/Haptics.h"

namespace engine {

struct RumblePattern {
  std::uint16_t lowFrequency = 0;   // the heavy, slow motor, 0 to 65535
  std::uint16_t highFrequency = 0;  // the light, fast motor, 0 to 65535
  std::uint32_t durationMs = 0;
  bool operator==(const RumblePattern&) const = default;
};

class GamepadRumbleHaptics final : public Haptics {
 public:
  GamepadRumbleHaptics();
  ~GamepadRumbleHaptics() override;

  void Impact(HapticImpact impact) override;
  void Notify(HapticNotification notification) override;
  void Stop() override;

  // Whether a controller is connected now (opens the first one it finds).
  bool HasController();

  // All zero for a value outside the enumeration.
  static RumblePattern PatternFor(HapticImpact impact);
  static RumblePattern PatternFor(HapticNotification notification);

 private:
  void Rumble(const RumblePattern& pattern);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
