#pragma once
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// The scene's tween facility wired into the running engine: it becomes the
// current manager, advances in phase 5 by scaled time and dies with the scene
// on a reload. Create it after the Engine; it unhooks itself when destroyed.
class TweenSystem : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  TweenManager& manager() { return m_manager; }

  void Advance(float deltaTime) override { m_manager.Advance(deltaTime); }
  void SceneUnloading() override { m_manager.KillAll(); }

 private:
  TweenManager m_manager;
};

}  // namespace engine
