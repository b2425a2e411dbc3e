#pragma once
// A game controller that exists only inside SDL: headless runs and tests
// plug it in to drive the gamepad paths (rumble) without hardware. It
// appears in SDL's device list for as long as the object lives.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class VirtualGamepad {
 public:
  struct RumbleRequest {
    std::uint16_t lowFrequency = 0;
    std::uint16_t highFrequency = 0;
    bool operator==(const RumbleRequest&) const = default;
  };

  VirtualGamepad();
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  // False when SDL refused to attach it (logged once).
  bool IsAttached() const;
  // Every rumble SDL passed to the pad, oldest first. SDL repeats nothing it
  // considers already running: the same strengths twice in a row arrive once.
  const std::vector<RumbleRequest>& Rumbles() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
