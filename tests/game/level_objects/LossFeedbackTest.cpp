// A blocker, a stair step and a bullet each cut a chain: the event names its
// cause, and what is heard and felt follows the feedback table for that
// cause and for whose chain it is (the player's, or the enemy's, which is
// heard quieter and never felt). A step rings its note and ticks instead of
// a cut; a bullet's hit knocks and buzzes, and its cut only snips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Transform.h"
#include "game/level_objects/thrower/Bullet.h"
#include "game/level_objects/stair/Stair.h"
#include "game/menus/M_Audio.h"
#include "tests/game/level_objects/LevelObjectFixture.h"

namespace level_objects_test {
namespace {

enum class Cutter { Blocker, Stair, Bullet };

class LossFeedbackTest : public LevelObjectTest {
 protected:
  LossFeedbackTest() {
    GameObject& holder = GameObject::Create(M_Audio::kSceneObjectName);
    M_Audio& audio = holder.AddComponent<M_Audio>();
    audio.AudioSource = &holder.AddComponent<AudioSource>();
  }

  // Cuts `c` at about its fourth link as the level object does when a link meets it.
  void Cut(Cutter cutter, LinkContainer& c) {
    Link& link = *c.links[3];
    switch (cutter) {
      case Cutter::Blocker:
        BlockerAt(LinkAt(c, 3), {0.6f, 0.1f, 0.6f}, Blocker::RemovalType::Single);
        NextPhysicsStep();
        break;
      case Cutter::Stair: {
        GameObject& step = GameObject::Create("Stair");
        step.transform().SetPosition(LinkAt(c, 3));  // links 0 to 3 are not above it
        step.AddComponent<Stair>().OnTriggerEnter(*link.capsuleCollider);
        break;
      }
      case Cutter::Bullet: {
        GameObject& shot = GameObject::Create("Bullet");
        shot.transform().SetPosition(LinkAt(c, 3));
        Bullet& bullet = shot.AddComponent<Bullet>();
        bullet.OnTriggerEnter(*link.capsuleCollider);
        bullet.LateUpdate();  // the cuts of the links met since the frame's end
        break;
      }
    }
  }
  // What was heard, a take's number left off ("cut_2" is a cut, "step_0" a step).
  std::vector<SilentAudioOutput::PlayedClip> Heard() {
    std::vector<SilentAudioOutput::PlayedClip> heard = game.assembly().recordedAudio()->Played();
    for (SilentAudioOutput::PlayedClip& p : heard) {
      const std::size_t cut = p.name.find_last_not_of("0123456789");
      if (cut != std::string::npos && cut + 1 < p.name.size() && p.name[cut] == '_') p.name.resize(cut);
    }
    return heard;
  }
};

struct Case {
  const char* what;
  Cutter cutter;
  Player::Owner owner;
  std::string cause;
  std::vector<SilentAudioOutput::PlayedClip> heard;
  std::vector<HapticEvent> felt;
};

TEST_F(LossFeedbackTest, EachCutCarriesItsCauseToTheEventAndTheFeedback) {
  using Owner = Player::Owner;
  const Case cases[] = {
      {"a blocker cuts the player", Cutter::Blocker, Owner::Player_1, "blocker", {{"cut", 1.0f}}, {HapticImpact::Medium}},
      {"a stair takes the player's links", Cutter::Stair, Owner::Player_1, "stair", {{"step", 0.8f}}, {HapticImpact::Light}},
      {"a bullet cuts the player", Cutter::Bullet, Owner::Player_1, "bullet", {{"hit", 1.0f}, {"cut", 1.0f}},
       {HapticImpact::Heavy}},
      {"a blocker cuts the enemy", Cutter::Blocker, Owner::Player_2, "blocker", {{"enemy_cut", 0.5f}}, {}},
      {"a stair takes the enemy's links", Cutter::Stair, Owner::Player_2, "stair", {}, {}},
      {"a bullet cuts the enemy", Cutter::Bullet, Owner::Player_2, "bullet", {{"enemy_cut", 0.5f}}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    LinkContainer& c = Chain(10);
    player->owner = k.owner;
    events.clear();
    haptics.Clear();
    game.assembly().recordedAudio()->Clear();
    Cut(k.cutter, c);
    const std::vector<Event> lost = EventsOf("links_lost");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].Text("cause"), k.cause);
    EXPECT_EQ(lost[0].Whole("owner"), static_cast<long long>(k.owner));
    EXPECT_LT(c.size, 10);
    EXPECT_EQ(Heard(), k.heard);
    EXPECT_EQ(haptics.Events(), k.felt);
    for (LinkContainer* piece : Pieces()) DestroyImmediate(piece->gameObject());
    for (const char* name : {"Blocker", "Stair", "Bullet"}) {
      if (GameObject* object = Find(name)) DestroyImmediate(*object);
    }
    DestroyPlayer();
    Frames(1);  // a cue plays at most once a frame: each case in a frame of its own
  }
}

// The enemy's gains are neither heard nor felt; the player's pop and buzz.
TEST_F(LossFeedbackTest, TheEnemysGainsAreNeitherHeardNorFelt) {
  for (Player::Owner owner : {Player::Owner::Player_1, Player::Owner::Player_2}) {
    SCOPED_TRACE(static_cast<int>(owner));
    LinkContainer& c = Chain(6);
    player->owner = owner;
    haptics.Clear();
    game.assembly().recordedAudio()->Clear();
    c.AddPart(2, Cause::Pickup);
    EXPECT_EQ(c.size, 8);
    const bool mine = owner == Player::Owner::Player_1;
    EXPECT_EQ(Heard().size(), mine ? 1u : 0u);
    EXPECT_EQ(haptics.Events(), mine ? std::vector<HapticEvent>{HapticImpact::Heavy} : std::vector<HapticEvent>{});
    DestroyPlayer();
    Frames(1);
  }
}

}  // namespace
}  // namespace level_objects_test
