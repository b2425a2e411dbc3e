#pragma once
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/base/Accessor.h"
#include "game/base/Level.h"

namespace game {

class Player;

// Keeps the number of the level being played, chooses its template, and
// replaces the level, the player and the optional enemy between attempts.
class M_Level : public Manager<M_Level> {
 public:
  static constexpr const char* kSceneObjectName = "M_Level";

  engine::Ref<Player> CurrentPlayer;  // set by the player itself (owner Player_1)
  engine::Ref<Player> CurrentEnemy;   // set by the enemy itself (owner Player_2)
  engine::Ref<Level> CurrentLevel;
  std::vector<engine::Ref<engine::Text>> LevelTexts;  // every label showing the level number
  std::vector<engine::Template<Player>> playerPrefabs;  // 0 single-player, 1 with multiPlayer
  std::vector<engine::Template<Player>> enemyPrefabs;
  std::vector<engine::Template<Level>> levelPrefabs;  // playing order
  engine::Template<Level> overridenLevel;             // played instead when set

  // Completed levels, read from and written to the store on every access.
  static int LevelNumber();
  static void SetLevelNumber(int value);

  void CreateLevel();
  void CreatePlayer();
  void CreateEnemy();
  void DestroyAllLevelItems();
  void DestroyAllPlayerItems();
  void DestroyAllEnemyItems();
  // "" shows "level N" (N = LevelNumber + 1); any other text is shown as it is.
  void UpdateLevelText(const std::string& overrideValue);

 // Two chains run: the game's two-chain mode, or the current level asks for it.
  bool TwoChains() const;

 private:
  bool m_enemyForLevel = false;  // the enemy came with a level that asked for it
  const engine::Template<Level>* GetLevelPrefab() const;
  const engine::Template<Player>* GetPlayerPrefab() const;
  const engine::Template<Player>* GetEnemyPrefab() const;
};

// The level being played and the player's chain, or nullptr when there is
// none or the scene holds no M_Level: what most readers of M_Level want.
Level* LevelInPlay();
Player* PlayerInPlay();

}  // namespace game
