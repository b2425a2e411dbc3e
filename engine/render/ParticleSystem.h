#pragma once
// Particle effects simulated on the CPU and drawn as camera-facing squares.
//
// A system emits from its object's world position: a burst when it starts
// playing (and at the start of every cycle when looping), then `rate`
// particles a second for `duration` seconds. Each particle leaves in a cone
// of `spread` degrees around the object's up (from a sphere of `radius`),
// falls with `gravity` (world space, m/s²), slows with `drag` like a body
// (v ← v / (1 + drag·dt)), spins, and lives for its lifetime; in its last
// `fadeOut` fraction of life it shrinks and fades. Random choices use the
// shared generator (engine::Random), so a seeded run is the same every time;
// an effect with an `ownSeed` draws from a generator of its own instead, so
// that showing it changes nothing else a seeded run does.
//
// IsPlaying is true from Play until Stop, or until a system that does not
// loop has emitted its last particle and that particle has died. Stop ends
// emission and lets the live particles finish; Clear removes them at once.
// It advances in its Update by scaled time; an inactive object's effect
// waits where it is.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How a particle looks; the render system maps each to a sprite.
enum class ParticleLook { Square, Circle, Coin, Star };

struct ParticleSettings {
  float duration = 1.0f;  // seconds of emission per cycle, >= 0
  bool looping = false;
  bool playOnAwake = false;  // read when the component wakes (a template sets it first)
  int burst = 0;  // particles at the start of each cycle, >= 0
  float rate = 0.0f;  // particles per second while emitting, >= 0
  int maxParticles = 256;  // live at once, 1..10000
  float lifetimeMin = 1.0f, lifetimeMax = 1.0f;  // seconds, > 0
  float speedMin = 1.0f, speedMax = 1.0f;  // m/s, >= 0
  float sizeMin = 0.2f, sizeMax = 0.2f;  // metres, >= 0
  float spinMin = 0.0f, spinMax = 0.0f;  // degrees per second
  float spread = 30.0f;  // cone half-angle about the object's up, 0..180 degrees
  float radius = 0.0f;  // emission sphere, metres, >= 0
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  float drag = 0.0f;  // >= 0
  float fadeOut = 0.3f;  // fraction of life spent fading, 0..1
  std::vector<Color> colors = std::vector<Color>(1, Color::White());  // one picked per particle; not empty
  ParticleLook look = ParticleLook::Square;
  bool additive = false;  // glows add light instead of covering
  // Not 0: the seed of the effect's own generator (restarted by SetSettings);
  // 0: the shared one.
  std::uint32_t ownSeed = 0;

  // Empty when usable; otherwise one line naming the first bad field.
  std::string Problem() const;

  // Presets: a celebratory burst of tumbling paper, a spray of coins, a
  // twinkle of stars.
  static ParticleSettings Confetti();
  static ParticleSettings Coins();
  static ParticleSettings Sparkle();
};

struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.2f;
  float rotation = 0.0f;  // degrees
  float spin = 0.0f;  // degrees per second
  Color color = Color::White();
  // Size and colour after the fade at this age: what is drawn.
  float DrawnSize(float fadeOut) const;
  Color DrawnColor(float fadeOut) const;
};

class ParticleSystem : public Component {
 public:
  ~ParticleSystem() override;

  const ParticleSettings& settings() const { return m_settings; }
  // Bad settings (see Problem) log one line and leave the old ones.
  bool SetSettings(const ParticleSettings& settings);

  void Play();
  void Stop();
  void Clear();
  bool IsPlaying() const { return m_playing; }
  bool IsEmitting() const { return m_playing && m_emitting; }

  const std::vector<Particle>& particles() const { return m_particles; }
  std::size_t particleCount() const { return m_particles.size(); }

  // Moves the simulation on by `seconds` (Update does it by deltaTime).
  void Simulate(float seconds);

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit(int count);
  void Integrate(float dt);
  // Uniform in [a, b] and in [0, n), from the shared generator or the own one.
  float Draw(float a, float b);
  int DrawIndex(int n);

  ParticleSettings m_settings;
  std::vector<Particle> m_particles;
  bool m_playing = false;
  bool m_emitting = false;
  double m_cycleTime = 0.0;  // seconds into the current emission cycle
  double m_owed = 0.0;  // fraction of a particle the rate has accrued
  std::uint64_t m_own = 0;  // the own generator's state (xorshift64*), 0 when the shared one draws
};

}  // namespace engine
