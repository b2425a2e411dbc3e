/*
 * Picks templates by the stored level number and swaps the running level, player and enemy for new
 * instances. An old instance is destroyed before its replacement is made; a missing template is
 * logged and a pause requested. CreateLevel has to run before the other two, because TwoChains
 * reads the current level's enemy flag, which decides both the player template and whether an
 * enemy is made.
 */
#include "game/base/M_Level.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/base/GameEvents.h"
#include "game/base/M_Logic.h"
#include "game/base/PrefKeys.h"

namespace game {

namespace {
// The player's class lives with the chain, above this base; its object is
// all that is needed to take it away.
void DestroyObjectOf(engine::ObjectId component) {
  // Player is known here by name only, so the id is resolved and cast to the component base at run
  // time; an id that no longer resolves does nothing.
  auto* found = dynamic_cast<engine::Component*>(engine::ResolveObject(component));
  if (found) engine::DestroyImmediate(found->gameObject());
}
}  // namespace

Level* LevelInPlay() {
  M_Level* levels = M_Level::I();
  return levels ? levels->CurrentLevel.Get() : nullptr;
}

Player* PlayerInPlay() {
  M_Level* levels = M_Level::I();
  return levels ? levels->CurrentPlayer.Get() : nullptr;
}

int M_Level::LevelNumber() { return kLevelNumber.Get(); }
void M_Level::SetLevelNumber(int value) { kLevelNumber.Set(value); }

// A stored number may be anything (a hand-edited or damaged store): the
// remainder is taken non-negative, so a negative number still picks a level.
const engine::Template<Level>* M_Level::GetLevelPrefab() const {
  if (overridenLevel) return &overridenLevel;
  if (levelPrefabs.empty()) return nullptr;
  const long long count = static_cast<long long>(levelPrefabs.size());
  long long index = static_cast<long long>(LevelNumber()) % count;
  // With 5 templates, 7 picks index 2, while -1 leaves the remainder -1, which becomes 4.
  if (index < 0) index += count;
  return &levelPrefabs[static_cast<std::size_t>(index)];
}

const engine::Template<Player>* M_Level::GetPlayerPrefab() const {
  if (playerPrefabs.empty()) return nullptr;
  const bool multi = TwoChains();
  const std::size_t index = multi ? 1 : 0;
  // With two chains and a single player template, index 1 is out of range; the nullptr makes
  // CreatePlayer log and request a pause, not fall back to entry 0.
  return index < playerPrefabs.size() ? &playerPrefabs[index] : nullptr;
}

const engine::Template<Player>* M_Level::GetEnemyPrefab() const {
  return enemyPrefabs.empty() ? nullptr : &enemyPrefabs[0];
}

bool M_Level::TwoChains() const {
  const bool game = M_Logic::I() && M_Logic::I()->multiPlayer;
  const Level* level = CurrentLevel.Get();
  return game || (level && level->enemy);
}

void M_Level::CreateLevel() {
  // The old level must go first: Level::Awake overwrites CurrentLevel, so a later destroy would
  // hit the new level.
  if (CurrentLevel) DestroyAllLevelItems();
  const engine::Template<Level>* prefab = GetLevelPrefab();
  if (!prefab || !*prefab) {
    engine::Log("Level is NULL");
    engine::PauseRequest();
    return;
  }
  CurrentLevel = engine::Instantiate(*prefab);
  engine::Log("Level created");
  if (GameEvents::Listening()) {
    GameEvents::Publish(LevelCreated{LevelNumber(), prefab->name});
    // Progress publishes only the states it steps into, so the state the new level stands in is
    // announced here.
    GameEvents::Publish(ProgressionEntered{CurrentLevel->GetProgression()});
  }
  UpdateLevelText("");
}

void M_Level::CreatePlayer() {
  if (CurrentPlayer) DestroyAllPlayerItems();
  const engine::Template<Player>* prefab = GetPlayerPrefab();
  if (!prefab || !*prefab) {
    engine::Log("Player is NULL");
    engine::PauseRequest();
    return;
  }
  engine::Instantiate(engine::Template<>(*prefab));  // the player registers itself by its owner
  engine::Log("Player created");
}

void M_Level::CreateEnemy() {
  if (!TwoChains()) {
    // An enemy that only the level before asked for does not run on into this one.
    if (m_enemyForLevel) DestroyAllEnemyItems();
    m_enemyForLevel = false;
    return;
  }
  if (CurrentEnemy) DestroyAllEnemyItems();
  const engine::Template<Player>* prefab = GetEnemyPrefab();
  if (!prefab || !*prefab) {
    engine::Log("Enemy is NULL");
    engine::PauseRequest();
    return;
  }
  engine::Instantiate(engine::Template<>(*prefab));
  // Marks only an enemy that the level alone asked for; with multiPlayer on the flag is false, and
  // the early return above leaves that enemy running.
  m_enemyForLevel = !(M_Logic::I() && M_Logic::I()->multiPlayer);
  engine::Log("Enemy created");
}

void M_Level::DestroyAllLevelItems() {
  if (Level* level = CurrentLevel.Get()) engine::DestroyImmediate(level->gameObject());
}

void M_Level::DestroyAllPlayerItems() {
  if (CurrentPlayer) DestroyObjectOf(CurrentPlayer.id());
}

void M_Level::DestroyAllEnemyItems() {
  if (CurrentEnemy) DestroyObjectOf(CurrentEnemy.id());
}

void M_Level::UpdateLevelText(const std::string& overrideValue) {
  // The sum is made in long long, so the largest int does not overflow; a stored 0 shows "level
  // 1".
  const std::string text = overrideValue.empty() ? "level " + std::to_string(LevelNumber() + 1LL) : overrideValue;
  for (const engine::Ref<engine::Text>& label : LevelTexts) {
    if (engine::Text* t = label.Get()) t->SetText(text);
  }
}

}  // namespace game
