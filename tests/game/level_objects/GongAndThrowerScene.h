#pragma once
// The game scene of tests/game/core with the shipped chains (the player's,
// the enemy's and the piece's templates of content/) and what the gong and
// the throwers need besides: a gong entry in the level-object registry (so a
// level's gong container registers), M_Prefabs with the piece and bullet
// templates, and a record of the game's events with the time each came at.
#include <string>
#include <string_view>
#include <vector>

#include "content/templates/ChainTemplates.h"
#include "game/base/GameEvents.h"
#include "game/base/M_Container.h"
#include "game/base/M_Prefabs.h"
#include "game/level_objects/thrower/BulletThrowerLook.h"
#include "tests/game/core/GameSceneFixture.h"

namespace game::test {

struct RecordedEvent {
  std::string type;
  GameEventFields fields;
  double time = 0.0;

  long long Int(std::string_view key) const {
    for (const GameEventField& f : fields)
      if (f.key == key) return std::get<long long>(f.value);
    ADD_FAILURE() << type << " has no field " << key;
    return -1;
  }
  std::string Text(std::string_view key) const {
    for (const GameEventField& f : fields)
      if (f.key == key) return std::get<std::string>(f.value);
    ADD_FAILURE() << type << " has no field " << key;
    return {};
  }
};

class GongAndThrowerScene : public GameScene {
 protected:
  GongAndThrowerScene() {
    GameEvents::SetSink([this](const GameEvent& event) {
      events.push_back({std::string(GameEvents::TypeOf(event)), GameEvents::FieldsOf(event), engine.time().time});
    });
  }
  ~GongAndThrowerScene() override { GameEvents::SetSink({}); }

  // Builds the scene, adds what the level objects need, and runs to the end
  // of the frame that builds the first level; returns that frame's time.
  double StartLevel(const LevelPlan& lp) {
    plan.levels = {lp};
    Load();
    M_Level& levels = *M_Level::I();
    levels.playerPrefabs = {content::PlayerTemplate(), content::PlayerBesideEnemyTemplate()};
    levels.enemyPrefabs = {content::EnemyTemplate()};
    M_Container::I()->dictionary.push_back({LevelObject::Type::Gong, {}, {}});
    M_Prefabs& prefabs = engine::GameObject::Create("M_Prefabs").AddComponent<M_Prefabs>();
    prefabs.linkContainerPrefab = content::LinkContainerTemplate();
    prefabs.bulletPrefab = BulletTemplate();
    Frames(kFirstLevelFrame);
    return engine.time().time;
  }

  // The chains start running along the road (+z) at the game's speed.
  void Run() {
    Touch();
    Frames(1);
    Lift();
  }

  // Runs frames until the next physics step has been taken.
  void NextStep() {
    const int steps = physics.stats().steps;
    while (physics.stats().steps == steps) Frames(1);
  }

  std::vector<RecordedEvent> Events(std::string_view type) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events)
      if (e.type == type) out.push_back(e);
    return out;
  }

  std::vector<RecordedEvent> events;
};

}  // namespace game::test
