// The bullet throwers beside the road and their bullets, through real
// trigger contacts with a standing chain: the rhythm of both kinds, their
// flights, cuts from the struck link upward, and bullets that miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/level_objects/thrower/Bullet.h"
#include "game/level_objects/thrower/BulletThrower.h"
#include "tests/game/level_objects/GongAndThrowerScene.h"
#include "tests/support/ExpectNear.h"

using namespace engine;
using namespace game;
using game::test::LevelPlan;
using game::test::RecordedEvent;

namespace {

class Throwers : public game::test::GongAndThrowerScene {
 protected:
  static constexpr float kAim = BulletThrowerLook{}.aimHeight;

  // A level with one thrower whose muzzle is at `muzzleHeight`, standing
  // `side` metres right of the chain and facing `heading` (a direction in
  // the ground plane) before its barrel is pitched up.
  static LevelPlan ThrowerLevel(BulletThrowerSettings settings, float muzzleHeight, float side = 3.0f,
                                Vector3 heading = {-1, 0, 0}) {
    LevelPlan lp("Thrower");
    lp.extra = [=](GameObject& root) {
      BuildBulletThrower(&root.transform(), {side, muzzleHeight - kAim, 0.0f}, LookRotation(heading), settings);
    };
    return lp;
  }
  // Settings for one throw in the run of a test, 0.2 s after the level is
  // built (time to aim); the next comes 30 s later.
  static BulletThrowerSettings OneShot() {
    BulletThrowerSettings s;
    s.offset = 0.2f;
    s.timeBetween = 30.0f;
    return s;
  }
  // The centre of link k of a chain standing at the road's start.
  static float LinkHeight(const LinkContainer& chain, int k) {
    return chain.links[static_cast<std::size_t>(k)]->rb->worldCenterOfMass().y;
  }
  // Moves the thrower so that its muzzle is `height` up, across the road from the chains.
  void AimAt(float height) {
    Transform& t = thrower().transform();
    t.SetPosition({t.position().x, height - kAim, t.position().z});
  }
  BulletThrower& thrower() const { return *level()->GetComponentInChildren<BulletThrower>(); }
  std::vector<Bullet*> Bullets() const { return level()->GetComponentsInChildren<Bullet>(); }
  LinkContainer& chain() const { return *player()->linkContainer; }
  std::vector<LinkContainer*> Pieces() const {
    std::vector<LinkContainer*> out;
    for (LinkContainer* c : level()->GetComponentsInChildren<LinkContainer>())
      if (!c->player) out.push_back(c);
    return out;
  }
  // Frames until the first bullet is out (at most 1 s); that bullet.
  Bullet* FirstThrow() {
    for (int f = 0; f < 120 && Bullets().empty(); ++f) Frames(1);
    return Bullets().empty() ? nullptr : Bullets().front();
  }
};

TEST_F(Throwers, ThrowAtTheirRhythm) {
  struct Case {
    const char* name;
    bool lob;
    float offset;
    float timeBetween;
  };
  for (const Case& c : {Case{"straight, offset 2, every second", false, 2.0f, 1.0f},
                        Case{"lob, offset 0.5, every 0.3 s", true, 0.5f, 0.3f},
                        Case{"straight, no offset, every 0.25 s", false, 0.0f, 0.25f}}) {
    SCOPED_TRACE(c.name);
    BulletThrowerSettings s;
    s.lob = c.lob;
    s.offset = c.offset;
    s.timeBetween = c.timeBetween;
    s.pitch = c.lob ? 90.0f : 80.0f;  // up into the air, away from the chain
    const double built = StartLevel(ThrowerLevel(s, 1.0f));
    std::vector<ObjectId> seen;
    std::vector<double> times;  // when each bullet first appeared
    while (engine.time().time < built + c.offset + 4.0 * (c.timeBetween + kFrame) + 0.1) {
      Frames(1);
      for (Bullet* b : Bullets()) {
        if (std::find(seen.begin(), seen.end(), b->id()) != seen.end()) continue;
        seen.push_back(b->id());
        times.push_back(engine.time().time);
      }
    }
    ASSERT_GE(times.size(), 5u);
    EXPECT_NEAR(times[0] - built, std::max(static_cast<double>(c.offset), kFrame), 1e-6)
        << "the first after the offset (a zero wait ends on the next frame)";
    for (std::size_t i = 1; i < 5; ++i) EXPECT_NEAR(times[i] - times[i - 1], c.timeBetween + kFrame, 1e-6) << i;
    EXPECT_EQ(chain().size, 8) << "nothing came near the chain";
  }
}

// Switched off, a thrower stops; switched on again, it starts over with its offset.
TEST_F(Throwers, AThrowerSwitchedOnAgainThrowsAgain) {
  BulletThrowerSettings s;
  s.offset = 0.5f;
  s.timeBetween = 1.0f;
  s.pitch = 80.0f;
  StartLevel(ThrowerLevel(s, 1.0f));
  ASSERT_NE(FirstThrow(), nullptr);
  GameObject& object = thrower().gameObject();
  object.SetActive(false);
  Seconds(2.0);
  EXPECT_TRUE(Bullets().empty()) << "none thrown while it is off";
  object.SetActive(true);
  const double on = engine.time().time;
  Bullet* next = FirstThrow();
  ASSERT_NE(next, nullptr);
  EXPECT_NEAR(engine.time().time - on, 0.5, 1e-6);
}

// The lob's forward speed falls by `gravity` each second, from 10.5 through
// zero at 0.21 s to -12.25 at 0.455 s, when the bullet goes. A straight shot
// keeps its launch velocity, even against gravity; both tumble.
TEST_F(Throwers, ALobTurnsBackWhileAStraightShotKeepsItsSpeed) {
  for (bool lob : {true, false}) {
    SCOPED_TRACE(lob ? "lob" : "straight");
    BulletThrowerSettings s = OneShot();
    s.lob = lob;
    s.range = 100.0f;
    StartLevel(ThrowerLevel(s, 1.0f, 3.0f, {1, 0, 0}));  // away from the chain, along +x
    Bullet* first = FirstThrow();
    ASSERT_NE(first, nullptr);
    const Ref<Bullet> bullet = first;
    const double thrown = engine.time().time;
    const Vector3 start = bullet->transform().position();
    EXPECT_NEAR(start.x, 3.0f + BulletThrowerLook{}.barrelLength + 0.05f, 1e-4f);
    EXPECT_NEAR(start.y, 1.0f, 1e-4f);
    const Vector3 spin = bullet->rb->angularVelocity();
    EXPECT_GT(glm::length(spin), 0.0f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(spin[axis]), BulletThrower::kTumble);
    EXPECT_EQ(bullet->rb->maxAngularVelocity(), BulletThrower::kMaxAngularVelocity);
    bullet->rb->SetUseGravity(true);
    float lowest = start.y;
    while (bullet && engine.time().time < thrown + 1.0) {
      const double t = engine.time().time - thrown;
      const Vector3 v = bullet->rb->velocity();
      const float expected = lob ? 10.5f - 50.0f * static_cast<float>(t) : 10.5f;
      EXPECT_NEAR(v.x, expected, lob ? 0.45f : 1e-4f) << "at " << t << " s";
      EXPECT_NEAR(v.y, 0.0f, lob ? 0.25f : 1e-4f);
      lowest = std::min(lowest, bullet->transform().position().y);
      Frames(1);
      if (lob && engine.time().time < thrown + 0.44) {
        EXPECT_TRUE(bullet) << "alive until its flight ends";
      }
    }
    if (lob) {
      EXPECT_FALSE(bullet) << "gone when the flight tween ends";
      EXPECT_NEAR(engine.time().time - thrown, 0.455, 2.0 * kFrame);
    } else {
      ASSERT_TRUE(bullet);
      EXPECT_NEAR(bullet->transform().position().x - start.x, 10.5f, 0.25f);
      // Gravity acts only within each step before the next write: a free body would fall 4.9 m.
      EXPECT_GT(lowest, start.y - 0.25f);
    }
  }
}

// A bullet flying across the road at the height of link k cuts the chain
// from link k up; when it meets two links at once, the one nearer its centre
// is the struck one. Link 0 or 1 takes the whole chain, and the level ends.
TEST_F(Throwers, ABulletCutsTheChainFromTheStruckLinkUp) {
  struct Case {
    int link;
    float above;  // m of the bullet's path above the link's centre
    int size;     // left afterwards
  };
  for (const Case& c : {Case{5, 0.0f, 5}, Case{5, -0.2f, 5}, Case{3, 0.2f, 3}, Case{2, 0.0f, 2},
                        Case{1, 0.0f, 0}, Case{0, 0.0f, 0}}) {
    SCOPED_TRACE("link " + std::to_string(c.link) + ", " + std::to_string(c.above) + " m above its centre");
    events.clear();
    StartLevel(ThrowerLevel(OneShot(), 10.0f));
    Frames(2);  // the chain stands
    AimAt(LinkHeight(chain(), c.link) + c.above);
    log.Clear();
    const Ref<Link> struck = chain().links[static_cast<std::size_t>(c.link)];
    Bullet* first = FirstThrow();
    ASSERT_NE(first, nullptr);
    const Ref<Bullet> bullet = first;
    Seconds(0.5);
    EXPECT_EQ(chain().size, c.size);
    const std::vector<RecordedEvent> lost = Events("links_lost");
    ASSERT_EQ(lost.size(), 1u) << "one cut";
    EXPECT_EQ(lost[0].Text("cause"), "bullet");
    EXPECT_EQ(lost[0].Int("owner"), 1);
    ASSERT_EQ(Pieces().size(), 1u);
    if (c.size > 0) {
      EXPECT_EQ(lost[0].Int("link"), c.link);
      EXPECT_EQ(lost[0].Int("count"), 8 - c.link);
      EXPECT_EQ(Pieces()[0]->size, 8 - c.link);
      EXPECT_FALSE(struck->gameObject().activeSelf()) << "the struck link went with the rest";
      EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
    } else {
      EXPECT_EQ(lost[0].Int("count"), 8);
      EXPECT_EQ(Pieces()[0]->size, 8);
      EXPECT_EQ(LinesLike("Rest return"), 1);
      EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelEnd));
    }
    ASSERT_TRUE(bullet) << "it flies on";
    EXPECT_EQ(bullet->affectedPlayers, (std::vector<Ref<Player>>{player()}));
  }
}

// From the right of the road the bullet meets the enemy's chain first, then the player's.
TEST_F(Throwers, ABulletCrossingBothChainsCutsEach) {
  plan.multiPlayer = true;
  StartLevel(ThrowerLevel(OneShot(), 10.0f, 4.0f));
  Frames(2);
  AimAt(LinkHeight(chain(), 4));
  Bullet* first = FirstThrow();
  ASSERT_NE(first, nullptr);
  const Ref<Bullet> bullet = first;
  Seconds(0.6);
  EXPECT_EQ(player()->linkContainer->size, 4);
  EXPECT_EQ(enemy()->linkContainer->size, 4);
  ASSERT_TRUE(bullet);
  EXPECT_EQ(bullet->affectedPlayers, (std::vector<Ref<Player>>{enemy(), player()}));
  const std::vector<RecordedEvent> lost = Events("links_lost");
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[0].Int("owner"), 2);
  EXPECT_EQ(lost[1].Int("owner"), 1);
  EXPECT_LT(lost[0].time, lost[1].time);
}

// A bullet that misses goes once it has flown its range from the muzzle (it
// has left the road), or when its flight ends, whichever comes first.
TEST_F(Throwers, ABulletThatMissesIsCleanedUp) {
  struct Case {
    const char* name;
    bool lob;
    float range;
    double gone;  // s after the throw
  };
  for (const Case& c : {Case{"straight, 6 m of road", false, 6.0f, 6.0 / 10.5},
                        Case{"straight, 2 m of road", false, 2.0f, 2.0 / 10.5},
                        Case{"lob, ends before its range", true, 6.0f, 0.455}}) {
    SCOPED_TRACE(c.name);
    BulletThrowerSettings s = OneShot();
    s.lob = c.lob;
    s.range = c.range;
    StartLevel(ThrowerLevel(s, 10.0f));  // over the chain's top
    Bullet* first = FirstThrow();
    ASSERT_NE(first, nullptr);
    const Ref<Bullet> bullet = first;
    const double thrown = engine.time().time;
    while (engine.time().time < thrown + c.gone - 0.03) Frames(1);
    EXPECT_TRUE(bullet) << "still flying";
    while (engine.time().time < thrown + c.gone + 0.03) Frames(1);
    EXPECT_FALSE(bullet) << "gone";
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(chain().size, 8);
    EXPECT_TRUE(Events("links_lost").empty());
  }
}

// Without a range a straight shot lives out its whole flight: 50.455 s.
TEST_F(Throwers, AStraightShotWithoutARangeLivesOutItsFlight) {
  BulletThrowerSettings s = OneShot();
  s.timeBetween = 100.0f;
  s.range = 0.0f;
  StartLevel(ThrowerLevel(s, 10.0f));
  const Ref<Bullet> bullet = FirstThrow();
  ASSERT_TRUE(bullet);
  const double thrown = engine.time().time;
  while (engine.time().time < thrown + 50.44) Frames(1);
  EXPECT_TRUE(bullet);
  Seconds(0.04);
  EXPECT_FALSE(bullet);
}

TEST_F(Throwers, TheBarrelKicksBackAtEachThrowAndTheMuzzleStays) {
  StartLevel(ThrowerLevel(OneShot(), 10.0f));
  Transform& barrel = *thrower().barrel;
  const Vector3 rest = barrel.position();
  const Vector3 muzzle = thrower().throwDirection->position();
  ASSERT_NE(FirstThrow(), nullptr);
  Seconds(0.05);
  const Vector3 kicked = barrel.position() - rest;
  EXPECT_GT(kicked.x, 0.15f) << "back, against the throw along -x";
  EXPECT_NEAR(kicked.y, 0.0f, 1e-4f);
  EXPECT_EQ(thrower().throwDirection->position(), muzzle);
  Seconds(0.3);
  test_support::ExpectNear(barrel.position(), rest, 1e-4f);
}

// Values a thrower cannot throw with are refused in one line each and the
// defaults used; a scene without the bullet template says so once.
TEST_F(Throwers, BadValuesAndAMissingTemplateAreSaidOnce) {
  BulletThrowerSettings s = OneShot();
  s.height = -1.0f;
  s.gravity = 0.0f;
  StartLevel(ThrowerLevel(s, 10.0f));
  EXPECT_EQ(LinesLike("BulletThrower.height on \"BulletThrower\": refused -1 (needs a finite number > 0); using 7"), 1);
  EXPECT_EQ(LinesLike("BulletThrower.gravity on \"BulletThrower\": refused 0 (needs a finite number > 0); using 50"), 1);
  Bullet* bullet = FirstThrow();
  ASSERT_NE(bullet, nullptr);
  EXPECT_NEAR(glm::length(bullet->rb->velocity()), 10.5f, 1e-4f);

  M_Prefabs::I()->bulletPrefab = {};
  thrower().timeBetween = 0.1f;
  Seconds(31.0);  // the 30 s wait of the first cycle, then throws every 0.1 s
  EXPECT_EQ(LinesLike("BulletThrower on \"BulletThrower\": there is no bullet template (M_Prefabs.bulletPrefab); "
                      "it throws nothing"),
            1);
}

}  // namespace
