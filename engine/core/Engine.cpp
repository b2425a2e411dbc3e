/*
 * Runs the game frame by frame: the clock advances, then fixed steps, events, updates, scheduled
 * work, systems, late updates, drawing and cleanup follow in a set order. One engine exists at a
 * time, and the Time accessors reach its state through Engine::Current. A scene load asked for
 * during a frame waits until its end; otherwise it happens at once. Systems are held by plain
 * pointer, so each must be removed before it dies or outlive the engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Refuse.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
// Fixed steps are counted with a tolerance so that 0.02 s steps at 120 fps fall
// exactly every 2.4 frames instead of drifting by one frame through rounding.
constexpr double kStepTolerance = 1e-9;
}  // namespace

Engine::Engine() {
  ENGINE_ASSERT(g_engine == nullptr, "only one engine may run at a time");
  // Set before the scene is built, so code run by the Scene constructor can already call
  // Current().
  g_engine = this;
  m_scene = std::make_unique<Scene>();
}

Engine::~Engine() {
  // Systems hear of the unload while the objects still exist. The global pointer is cleared last,
  // because components being destroyed may still reach the scheduler through Current().
  for (EngineSystem* s : m_systems) s->SceneUnloading();
  m_scene->DestroyAll();
  m_scheduler.Clear();
  m_scene.reset();
  g_engine = nullptr;
}

Engine& Engine::Current() {
  ENGINE_ASSERT(g_engine != nullptr, "no engine is running");
  return *g_engine;
}

bool Engine::HasCurrent() { return g_engine != nullptr; }

void Engine::AddSystem(EngineSystem& system) {
  if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end()) m_systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) { std::erase(m_systems, &system); }

void Engine::SetSceneBuilder(int index, std::function<void()> build) { m_builders[index] = std::move(build); }

void Engine::LoadScene(int index) {
  if (m_inFrame) {
    // A later request in the same frame replaces an earlier one, and a negative index counts as no
    // request.
    m_pendingLoad = index;
    return;
  }
  BuildScene(index);
}

void Engine::BuildScene(int index) {
  auto it = m_builders.find(index);
  // Checked before the teardown, so an unknown index leaves the running scene untouched.
  if (it == m_builders.end()) {
    Log("LoadScene: no scene with build index " + std::to_string(index));
    return;
  }
  for (EngineSystem* s : m_systems) s->SceneUnloading();
  m_scene->DestroyAll();
  m_scheduler.Clear();
  const auto build = it->second;  // the builder may replace the registry entry
  m_scene->BeginBuild();
  build();
  m_scene->EndBuild();
}

void Engine::Frame() {
  const int fps = m_time.targetFrameRate > 0 ? m_time.targetFrameRate : 60;
  Frame(1.0 / fps);
}

void Engine::Frame(double unscaledDeltaTime) {
  // The negated comparison also catches NaN. A bad delta becomes a frame of zero length; an
  // infinite one would keep FixedSteps looping forever.
  if (!(unscaledDeltaTime >= 0.0) || !std::isfinite(unscaledDeltaTime)) unscaledDeltaTime = 0.0;
  m_inFrame = true;
  TimeState& t = m_time;
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(unscaledDeltaTime);
  const double dt = unscaledDeltaTime * t.timeScale;
  t.deltaTime = static_cast<float>(dt);
  t.time += dt;
  t.accumulator += dt;
  m_scheduler.SetClock(t.time, t.frameCount);

  m_scene->FlushStarts();  // 1
  FixedSteps();            // 2
  for (EngineSystem* s : m_systems) s->DispatchEvents();  // 3
  m_scene->FlushStarts();
  m_scene->RunPhase(Component::kUpdate);
  m_scheduler.RunDue(t.time, t.frameCount);                 // 4
  for (EngineSystem* s : m_systems) s->Advance(t.deltaTime);  // 5
  m_scene->FlushStarts();                                     // 6
  m_scene->RunPhase(Component::kLateUpdate);
  for (EngineSystem* s : m_systems) s->Draw();  // 7
  EndFrame();                                   // 8
  m_inFrame = false;
}

void Engine::FixedSteps() {
  TimeState& t = m_time;
  const double step = DecimalSeconds(t.fixedDeltaTime);
  if (!(step > 0.0)) return;
  // At 120 fps with 0.02 s steps, steps fall in frames 3, 5, 8, 10 and 12. In frame 12 the
  // accumulator is 0.02 only up to rounding, and the tolerance keeps that step from slipping to
  // frame 13. A long frame catches up in full: 0.1 s runs five steps.
  while (t.accumulator + kStepTolerance >= step) {
    t.accumulator -= step;
    ++m_fixedSteps;
    t.fixedTime = static_cast<double>(m_fixedSteps) * step;  // no drift from repeated sums
    t.inFixedStep = true;
    m_scene->FlushStarts();
    m_scene->RunPhase(Component::kFixedUpdate);
    for (EngineSystem* s : m_systems) s->FixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
  }
  // A step taken within the tolerance can leave a tiny negative remainder.
  if (t.accumulator < 0.0) t.accumulator = 0.0;
}

void Engine::EndFrame() {
  for (EngineSystem* s : m_systems) s->EndOfFrame();
  m_scene->FlushDestroyQueue(m_time.time);
  if (m_pendingLoad >= 0) {
    const int index = m_pendingLoad;
    // Cleared before building because the builder may call LoadScene itself; m_inFrame is still
    // true then, so that request is kept for the end of the next frame.
    m_pendingLoad = -1;
    BuildScene(index);
  }
  m_scene->Compact();
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Engine::RunSeconds(double seconds) {
  const int fps = m_time.targetFrameRate > 0 ? m_time.targetFrameRate : 60;
  // Rounds to whole frames: at 60 fps, 0.01 s is 0.6 frames and runs one.
  RunFrames(static_cast<int>(std::llround(seconds * fps)));
}

void Engine::RequestPause() {
  ++m_pauseRequests;
  Log("Pause requested");
}

void PauseRequest() { Engine::Current().RequestPause(); }

// --- Time ---

float Time::time() {
  const TimeState& t = Engine::Current().time();
  // Inside a fixed step the clock is that step's own: in frame 3 of a 120 fps run it reads 0.02,
  // while Update then sees 0.025.
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble() {
  const TimeState& t = Engine::Current().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::deltaTime() {
  const TimeState& t = Engine::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Refuse("Time.SetTimeScale", "", RefusedValue(scale), "a finite number >= 0",
           "it stays at " + RefusedValue(Engine::Current().time().timeScale));
    return;
  }
  Engine::Current().time().timeScale = scale;
}
std::uint64_t Time::frameCount() { return Engine::Current().time().frameCount; }
int Time::targetFrameRate() { return Engine::Current().time().targetFrameRate; }
// Zero or a negative rate is stored as given; Frame() and RunSeconds then use 60.
void Time::SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }
bool Time::inFixedStep() { return Engine::Current().time().inFixedStep; }

}  // namespace engine
