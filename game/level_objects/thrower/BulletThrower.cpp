/*
 * Throws bullets on a repeating timer for as long as its routine runs. Enabling the component
 * checks its settings and starts ThrowIE, which waits, calls ThrowBullet and then starts its own
 * next cycle. ThrowBullet launches a bullet from the template and gives it a velocity tween that
 * drives the flight and removes the bullet at the end. A throw that cannot be made is logged once
 * and the timer carries on.
 */
#include "game/level_objects/thrower/BulletThrower.h"

#include <cmath>
#include <string>

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Refuse.h"
#include "engine/time/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/base/GameEvents.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/base/M_Prefabs.h"
#include "game/level_objects/thrower/Bullet.h"

namespace game {

namespace {
constexpr float kRecoilDistance = 0.18f;  // m the barrel kicks back
constexpr float kRecoilOut = 0.05f;       // s
constexpr float kRecoilBack = 0.25f;      // s

// A field that must be finite and within its bounds goes back to its default, said once.
void Check(float& value, bool ok, const char* field, const std::string& owner, const char* needs, float fallback) {
  // Both tests are needed: infinity passes a check such as >= 0, and only isfinite stops it.
  if (ok && std::isfinite(value)) return;
  engine::Refuse(std::string("BulletThrower.") + field, owner, engine::RefusedValue(value), needs,
                 "using " + engine::RefusedValue(fallback));
  value = fallback;
}
}  // namespace

void BulletThrower::OnEnable() {
  // Comes first because the routine is handed offset by value and needs the corrected one.
  CheckValues();
  StartRoutine(ThrowIE(offset));
}

void BulletThrower::CheckValues() {
  // Runs on the first enable only; values changed later are not checked again.
  if (m_checked) return;
  m_checked = true;
  const std::string& owner = gameObject().name();
  Check(offset, offset >= 0.0f, "offset", owner, "a finite number of seconds >= 0", 0.0f);
  Check(timeBetween, timeBetween >= 0.0f, "timeBetween", owner, "a finite number of seconds >= 0", 1.0f);
  Check(height, height > 0.0f, "height", owner, "a finite number > 0", 7.0f);
  // Must be above zero because ThrowBullet divides by it to get the flight time.
  Check(gravity, gravity > 0.0f, "gravity", owner, "a finite number > 0", 50.0f);
  // Zero is allowed: Bullet reads it as no limit.
  Check(range, range >= 0.0f, "range", owner, "a finite number of metres >= 0", 15.0f);
}

// Each cycle starts the next one with no delay: its zero wait ends on the
// next frame, so throws come every timeBetween plus one frame.
engine::Routine BulletThrower::ThrowIE(float delay) {
  co_await engine::WaitForSeconds(delay);
  // The result is ignored, so after a failed throw the cycle tries again and succeeds once what
  // was missing is set.
  ThrowBullet();
  co_await engine::WaitForSeconds(timeBetween);
  StartRoutine(ThrowIE(0.0f));
}

// Returns the flight's length in seconds, or 0 when nothing was thrown.
float BulletThrower::ThrowBullet() {
  const engine::Transform* launch = throwDirection.Get();
  if (!launch) return ReportOnce("throwDirection is not set");
  const M_Prefabs* prefabs = M_Prefabs::I();
  if (!prefabs || !prefabs->bulletPrefab) return ReportOnce("there is no bullet template (M_Prefabs.bulletPrefab)");
  Bullet* bullet = prefabs->GetBullet();
  engine::Rigidbody* body = bullet ? bullet->rb.Get() : nullptr;
  if (!body) {
    // The copy already exists by now, so it is destroyed rather than left in the scene.
    if (bullet) engine::Destroy(bullet->gameObject());
    return ReportOnce("the bullet template has no Bullet with its rb");
  }
  if (M_Level* levels = M_Level::I()) {
    if (Level* level = levels->CurrentLevel.Get()) bullet->transform().SetParent(&level->transform());
  }
  bullet->transform().SetPosition(launch->position());
  // Bullet measures its range from here. Left at the origin, a bullet thrown 100 m away with a
  // range of 15 would be removed on its first fixed step.
  bullet->launchPoint = launch->position();
  bullet->range = range;

  const Vector3 f = launch->forward();
  const float u = kLaunchPerHeight * height;
  body->SetVelocity(f * u);
  body->SetMaxAngularVelocity(kMaxAngularVelocity);
  // Drawn into named values because C++ does not fix the order in which constructor arguments are
  // evaluated; this keeps the random sequence tied to x, y, z.
  const float r1 = engine::Random::Range(-1.0f, 1.0f);
  const float r2 = engine::Random::Range(-1.0f, 1.0f);
  const float r3 = engine::Random::Range(-1.0f, 1.0f);
  body->SetAngularVelocity(kTumble * Vector3(r1, r2, r3));

  // The time to go from u forward to the return speed backward at a steady deceleration of
  // gravity. If those speeds were 20 and 10 with gravity 50, the flight would last 0.6 s and turn
  // back after 0.4 s.
  const float flight = (u + kReturnPerHeight * height) / gravity;
  // Without tweenSpeed the end velocity equals the launch velocity, so the tween holds the speed
  // and serves as the bullet's timer.
  const Vector3 end = tweenSpeed ? f * (-kReturnPerHeight * height) : f * u;
  const float duration = tweenSpeed ? flight : flight + kStraightExtraTime;
  // Linear easing makes the deceleration constant, as the flight time assumes. The bullet keeps
  // the tween so that Remove can kill it when range ends the flight early.
  bullet->velocityTween = engine::Tweens::To(*body, &engine::Rigidbody::velocity, &engine::Rigidbody::SetVelocity, end,
                                             duration)
                              .SetEase(engine::Ease::Linear)
                              .OnComplete(engine::Bind(bullet, &Bullet::Remove));
  Recoil();
  GameEvents::Publish(BulletFired{launch->position()});
  return duration;
}

// One flag covers all the problems, so a different one later is not logged.
float BulletThrower::ReportOnce(const std::string& problem) {
  if (!m_reported) engine::Log("BulletThrower on \"" + gameObject().name() + "\": " + problem + "; it throws nothing");
  m_reported = true;
  return 0.0f;
}

void BulletThrower::Recoil() {
  engine::Transform* kick = barrel.Get();
  if (!kick) return;
  // Blendable, so throws that come quicker than the kick add up and settle back.
  const Vector3 back = -kRecoilDistance * kick->forward();
  // The two moves are exact opposites, so each kick adds up to zero: 0.18 m back by 0.05 s, home
  // again by 0.3 s.
  engine::TweenBlendableMoveBy(*kick, back, kRecoilOut).SetEase(engine::Ease::OutQuad);
  engine::TweenBlendableMoveBy(*kick, -back, kRecoilBack).SetDelay(kRecoilOut).SetEase(engine::Ease::InOutSine);
}

}  // namespace game
