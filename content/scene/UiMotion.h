#pragma once
// Small motions of the interface that belong to its look, not to a manager.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace content {

// A button that sinks a little while held and springs back when let go,
// easing both ways (its Button's tint darkens it at the same time).
class PressScale : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  float pressedScale = 0.92f;
  float speed = 18.0f;  // 1/s: how fast the scale closes on its goal

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void Update() override;
  void OnDisable() override;

  bool held() const { return m_held; }

 private:
  bool m_held = false;
  float m_scale = 1.0f;
};

// Coins that fly from the money won on the complete screen to the money
// counter: each waits its turn, rises on an arc and shrinks into the counter.
// It starts again every time its object is enabled.
class CoinBurst : public engine::Component {
 public:
  std::vector<engine::Ref<engine::RectTransform>> coins;  // under this object's rectangle
  engine::Ref<engine::RectTransform> from;                // where they leave
  engine::Ref<engine::RectTransform> to;                  // where they land
  float delay = 0.8f;        // s after the screen shows
  float stagger = 0.06f;     // s between two coins
  float flightTime = 0.65f;  // s of each coin's flight

  // Seconds since the burst started.
  float elapsed() const { return m_elapsed; }
  // Moves the burst to a moment of its run (for pictures and tests).
  void Seek(float seconds);
  // Whether every coin has landed.
  bool finished() const;

  void OnEnable() override;
  void Update() override;

 private:
  void Place();
  float m_elapsed = 0.0f;
};

}  // namespace content
