#pragma once
// Vibration feedback. The game asks for impacts of three strengths and two
// kinds of notification; what each feels like is the backend's business.
// The host installs a backend (gamepad rumble on the desktop); until then,
// and on machines without one, nothing happens.
#include <string_view>

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };
enum class HapticNotification { Success, Error };

// "light", "medium", "heavy" / "success", "error"; "unknown" for a value
// outside the enumeration (an integer cast from bad data).
std::string_view ToString(HapticImpact impact);
std::string_view ToString(HapticNotification notification);

class Haptics {
 public:
  Haptics() = default;
  virtual ~Haptics() = default;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  virtual void Impact(HapticImpact impact) = 0;
  virtual void Notify(HapticNotification notification) = 0;
  // Stops whatever still vibrates (the app went to the background).
  virtual void Stop() {}

  // Not owned: the host keeps the backend alive while it is installed.
  // nullptr puts the built-in NoHaptics back.
  static void Install(Haptics* haptics);
  static Haptics& Current();
};

// For machines that cannot vibrate: every request is ignored.
class NoHaptics final : public Haptics {
 public:
  void Impact(HapticImpact) override {}
  void Notify(HapticNotification) override {}
};

}  // namespace engine
