#pragma once
// The test backend: remembers every request in order.
#include <variant>
#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {

using HapticEvent = std::variant<HapticImpact, HapticNotification>;

class RecordingHaptics final : public Haptics {
 public:
  void Impact(HapticImpact impact) override { m_events.emplace_back(impact); }
  void Notify(HapticNotification notification) override { m_events.emplace_back(notification); }
  // Stops are counted apart: they are no request a player feels.
  void Stop() override { ++m_stops; }
  int stops() const { return m_stops; }

  // Every request, oldest first.
  const std::vector<HapticEvent>& Events() const { return m_events; }
  int Count(HapticImpact impact) const;
  int Count(HapticNotification notification) const;
  void Clear() { m_events.clear(); }

 private:
  std::vector<HapticEvent> m_events;
  int m_stops = 0;
};

}  // namespace engine
