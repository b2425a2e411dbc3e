/*
 * Steps a list of particles through time and tops it up from bursts and a steady rate. Simulate
 * moves the live particles first, then emits, then decides whether playing is over, so a new
 * particle starts at age 0 and first moves in the next step. SetSettings admits only settings that
 * pass Problem, and the stepping code relies on that. Random choices go through Draw and
 * DrawIndex, so changing the order of those calls changes what a seeded run shows.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/EnabledList.h"
#include "engine/time/Random.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Range(float lo, float hi, float min) { return Finite(lo) && Finite(hi) && lo >= min && hi >= lo; }

// 0 at the start of the fade, 1 before it.
float FadeLeft(const Particle& p, float fadeOut) {
  // Falls linearly from 1 where the fade begins to 0 at the end of life. With fadeOut 0.25 and a
  // lifetime of 2 s, age 1 gives 2, clamped to 1, and age 1.75 gives 0.125 / 0.25 = 0.5. A fadeOut
  // of 0 returns early, before the division.
  if (!(fadeOut > 0.0f)) return 1.0f;
  const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
  return std::clamp((1.0f - t) / fadeOut, 0.0f, 1.0f);
}

}  // namespace

std::string ParticleSettings::Problem() const {
  // Comparisons with NaN are false, so the negated form refuses NaN; Finite is still needed
  // against infinity.
  if (!(duration >= 0.0f) || !Finite(duration)) return "duration must be 0 or more seconds";
  // Simulate takes the cycle time modulo the duration when looping, which has no result for 0.
  if (looping && !(duration > 0.0f)) return "a looping effect needs a duration above 0";
  if (burst < 0) return "burst must be 0 or more";
  if (!(rate >= 0.0f) || !Finite(rate)) return "rate must be 0 or more a second";
  if (maxParticles < 1 || maxParticles > 10000) return "maxParticles must be 1..10000";
  if (!Range(lifetimeMin, lifetimeMax, 0.0f) || !(lifetimeMin > 0.0f)) return "lifetimes must be above 0, min <= max";
  if (!Range(speedMin, speedMax, 0.0f)) return "speeds must be 0 or more, min <= max";
  if (!Range(sizeMin, sizeMax, 0.0f)) return "sizes must be 0 or more, min <= max";
  if (!Finite(spinMin) || !Finite(spinMax) || spinMin > spinMax) return "spins must be finite, min <= max";
  if (!(spread >= 0.0f && spread <= 180.0f)) return "spread must be 0..180 degrees";
  if (!(radius >= 0.0f) || !Finite(radius)) return "radius must be 0 or more";
  if (!Finite(gravity.x) || !Finite(gravity.y) || !Finite(gravity.z)) return "gravity must be finite";
  if (!(drag >= 0.0f) || !Finite(drag)) return "drag must be 0 or more";
  if (!(fadeOut >= 0.0f && fadeOut <= 1.0f)) return "fadeOut must be 0..1";
  if (colors.empty()) return "colors must not be empty";
  return {};
}

ParticleSettings ParticleSettings::Confetti() {
  ParticleSettings s;
  // Emits about 114 particles in all: the burst of 90 plus 60 a second for 0.4 s, well under the
  // default cap of 256.
  s.duration = 0.4f;
  s.burst = 90;
  s.rate = 60.0f;
  s.lifetimeMin = 1.6f;
  s.lifetimeMax = 2.6f;
  s.speedMin = 4.0f;
  s.speedMax = 8.0f;
  s.sizeMin = 0.12f;
  s.sizeMax = 0.22f;
  s.spinMin = -400.0f;
  s.spinMax = 400.0f;
  s.spread = 55.0f;
  s.radius = 0.3f;
  s.gravity = {0.0f, -4.0f, 0.0f};
  s.drag = 1.6f;  // paper flutters down instead of falling
  s.fadeOut = 0.25f;
  s.colors = {{1.0f, 0.30f, 0.40f}, {0.30f, 0.80f, 1.0f}, {1.0f, 0.85f, 0.20f}, {0.50f, 1.0f, 0.40f},
              {0.80f, 0.40f, 1.0f}};
  s.look = ParticleLook::Square;
  return s;
}

ParticleSettings ParticleSettings::Coins() {
  ParticleSettings s;
  s.duration = 0.6f;
  s.burst = 12;
  s.rate = 20.0f;
  s.lifetimeMin = 0.9f;
  s.lifetimeMax = 1.3f;
  s.speedMin = 3.0f;
  s.speedMax = 5.5f;
  s.sizeMin = 0.35f;
  s.sizeMax = 0.5f;
  s.spread = 25.0f;
  s.radius = 0.1f;
  s.gravity = {0.0f, -9.81f, 0.0f};
  s.fadeOut = 0.2f;
  s.look = ParticleLook::Coin;
  return s;
}

ParticleSettings ParticleSettings::Sparkle() {
  ParticleSettings s;
  s.duration = 0.5f;
  s.burst = 10;
  s.rate = 16.0f;
  s.lifetimeMin = 0.4f;
  s.lifetimeMax = 0.8f;
  s.speedMin = 0.3f;
  s.speedMax = 1.2f;
  s.sizeMin = 0.15f;
  s.sizeMax = 0.35f;
  s.spinMin = -90.0f;
  s.spinMax = 90.0f;
  // Half-angle 180 opens the cone to a full sphere, so stars leave in all directions.
  s.spread = 180.0f;
  s.radius = 0.4f;
  s.gravity = {0.0f, 0.0f, 0.0f};
  s.fadeOut = 0.6f;
  s.colors = {{1.0f, 0.95f, 0.6f, 0.95f}, {1.0f, 1.0f, 1.0f, 0.95f}};
  s.look = ParticleLook::Star;
  s.additive = true;
  return s;
}

// Shrinks to half size, not to nothing; the alpha is what reaches 0. Size 0.2 halfway through the
// fade draws as 0.15.
float Particle::DrawnSize(float fadeOut) const { return size * (0.5f + 0.5f * FadeLeft(*this, fadeOut)); }

Color Particle::DrawnColor(float fadeOut) const {
  Color c = color;
  c.a *= FadeLeft(*this, fadeOut);
  return c;
}

ParticleSystem::~ParticleSystem() { EnabledList<ParticleSystem>::Remove(this); }

void ParticleSystem::OnEnable() { EnabledList<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { EnabledList<ParticleSystem>::Remove(this); }

bool ParticleSystem::SetSettings(const ParticleSettings& settings) {
  const std::string problem = settings.Problem();
  if (!problem.empty()) {
    Log("ParticleSystem '" + gameObject().name() + "': " + problem + "; kept the old settings");
    return false;
  }
  m_settings = settings;
  // The seed has 32 bits and the constant has higher bits set, so the state cannot be 0, which
  // would mean the shared generator. Live particles and the cycle time are left alone.
  m_own = settings.ownSeed == 0 ? 0 : 0x9E3779B97F4A7C15ull ^ settings.ownSeed;
  return true;
}

float ParticleSystem::Draw(float a, float b) {
  if (m_own == 0) return Random::Range(a, b);
  m_own ^= m_own >> 12;
  m_own ^= m_own << 25;
  m_own ^= m_own >> 27;
  // The shift keeps 53 bits, as many as a double holds exactly, and the divisor is 2^53 - 1, so 1
  // itself can come up.
  const double unit = static_cast<double>((m_own * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740991.0;  // [0, 1]
  return a + static_cast<float>(unit) * (b - a);
}

int ParticleSystem::DrawIndex(int n) {
  if (m_own == 0) return Random::Range(0, n);  // drawn even for one colour, as it always was
  if (n <= 1) return 0;
  // Draw can return n itself, so the index is capped: with 5 colours, 5.0 becomes 4.
  return std::min(n - 1, static_cast<int>(Draw(0.0f, static_cast<float>(n))));
}

void ParticleSystem::Awake() {
  if (m_settings.playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Does nothing while emitting. Once emission has ended, a new cycle starts even if older
  // particles are still alive, and they stay.
  if (m_playing && m_emitting) return;
  m_playing = true;
  m_emitting = true;
  m_cycleTime = 0.0;
  m_owed = 0.0;
  Emit(m_settings.burst);
}

void ParticleSystem::Stop() {
  // Live particles still age and die, because Simulate integrates them whatever these flags say.
  m_emitting = false;
  m_playing = false;
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
  Integrate(seconds);
  if (m_playing && m_emitting) {
    const ParticleSettings& s = m_settings;
    const double before = m_cycleTime;
    m_cycleTime += seconds;
    // Counts only the part of the step inside the cycle: duration 0.5, 0.45 already elapsed and a
    // step of 0.1 give 0.05 s of emission.
    const double emittingFor = std::clamp(static_cast<double>(s.duration) - before, 0.0, static_cast<double>(seconds));
    m_owed += s.rate * emittingFor;
    const int due = static_cast<int>(std::floor(m_owed + 1e-9));  // sums of float frame times fall a hair short
    // The fraction carries over: a rate of 60 and a step of 0.02 owe 1.2, so one is emitted and
    // 0.2 kept. Particles the cap turns away are not owed later.
    m_owed -= due;
    Emit(due);
    if (m_cycleTime >= s.duration) {
      if (s.looping) {
        // Keeps the overshoot so cycles do not drift: 1.05 s into a 1 s cycle continues at 0.05. A
        // step spanning several cycles still gives one burst.
        m_cycleTime = std::fmod(m_cycleTime, static_cast<double>(s.duration));
        Emit(s.burst);
      } else {
        m_emitting = false;
      }
    }
  }
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::Integrate(float dt) {
  const ParticleSettings& s = m_settings;
  // Dividing keeps the factor above 0 and at most 1 for any step, so drag cannot reverse a
  // particle. Drag 1.6 over 0.1 s gives 1 / 1.16, about 0.86.
  const float slow = 1.0f / (1.0f + s.drag * dt);
  for (Particle& p : m_particles) {
    p.age += dt;
    p.velocity = (p.velocity + s.gravity * dt) * slow;
    // Uses the velocity just updated, so the order of these two lines affects the path.
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emit(int count) {
  const ParticleSettings& s = m_settings;
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();
  const float cosSpread = std::cos(s.spread * kDeg2Rad);
  // Goes negative if the cap was lowered below the live count; the loop then does not run.
  count = std::min(count, s.maxParticles - static_cast<int>(m_particles.size()));
  for (int i = 0; i < count; ++i) {
    // Drawing the cosine evenly, rather than the angle, spreads directions evenly over the cone
    // instead of crowding its axis.
    const float cosTheta = Draw(cosSpread, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Draw(0.0f, 360.0f) * kDeg2Rad;
    // The cone's axis is local y, which the rotation turns to the object's up. Positions are in
    // world space, so emitted particles do not follow the object.
    const Vector3 direction = rotation * Vector3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    p.position = origin + direction * (s.radius * Draw(0.0f, 1.0f));
    p.velocity = direction * Draw(s.speedMin, s.speedMax);
    p.lifetime = Draw(s.lifetimeMin, s.lifetimeMax);
    p.size = Draw(s.sizeMin, s.sizeMax);
    p.rotation = Draw(0.0f, 360.0f);
    p.spin = Draw(s.spinMin, s.spinMax);
    p.color = s.colors[static_cast<std::size_t>(DrawIndex(static_cast<int>(s.colors.size())))];
    m_particles.push_back(p);
  }
}

}  // namespace engine
