#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

// A module that takes part in the frame (physics, input, tweens, drawing).
// Systems are called in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Start of phase 3, before any Update: pointer, button and finger events.
  virtual void DispatchEvents() {}
  // Inside each fixed step, after every FixedUpdate: step the world and
  // deliver that step's contacts.
  virtual void FixedStep(float /*fixedDeltaTime*/) {}
  // Phase 5, with the frame's scaled delta time.
  virtual void Advance(float /*deltaTime*/) {}
  // Phase 7.
  virtual void Draw() {}
  // Phase 8, before deferred destruction.
  virtual void EndOfFrame() {}
  // The scene is about to be torn down for a reload.
  virtual void SceneUnloading() {}
};

// The running engine: one scene, the clock, the scheduler and the systems.
// One frame (see docs/engine.md for the exact order):
//   1 pending Starts  2 fixed steps  3 events, Update  4 routines and delayed calls
//   5 systems advance (tweens)  6 LateUpdate  7 draw  8 end of frame.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  Scene& scene() { return *m_scene; }
  Scheduler& scheduler() { return m_scheduler; }
  TimeState& time() { return m_time; }
  const TimeState& time() const { return m_time; }

  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);

  // Scenes are builders registered by build index.
  void SetSceneBuilder(int index, std::function<void()> build);
  // Reloads at the end of the current frame (or at once when no frame runs).
  void LoadScene(int index);

  // One frame with the headless frame time, 1 / target frame rate.
  void Frame();
  // One frame with an explicit unscaled frame time in seconds.
  void Frame(double unscaledDeltaTime);
  void RunFrames(int count);
  void RunSeconds(double seconds);

  // A request to pause for inspection; the host decides what it means.
  void RequestPause();
  int pauseRequests() const { return m_pauseRequests; }
  bool inFrame() const { return m_inFrame; }

 private:
  void FixedSteps();
  void EndFrame();
  void BuildScene(int index);

  std::unique_ptr<Scene> m_scene;
  Scheduler m_scheduler;
  TimeState m_time;
  std::vector<EngineSystem*> m_systems;
  std::map<int, std::function<void()>> m_builders;
  std::uint64_t m_fixedSteps = 0;
  int m_pendingLoad = -1;
  int m_pauseRequests = 0;
  bool m_inFrame = false;
};

// Reloads the scene with this build index at the end of the frame.
inline void LoadScene(int index) { Engine::Current().LoadScene(index); }
// Records a request to pause for inspection (logged in headless runs).
void PauseRequest();

}  // namespace engine
