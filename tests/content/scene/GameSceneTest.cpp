/*
 * Builds the whole game scene on the headless harness and checks that its managers are found, hold
 * what they need and bring up the first level. Tests call BuildShipped or Build first, and then
 * run frames if they need a level, because the level and the containers in it do not exist right
 * after the build. From there they read the managers through their static accessors. The last
 * tests follow a level to its start, once as shipped and once with a chosen level and an enemy.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/templates/ChainTuning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/chain/JoystickController.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/M_Input.h"
#include "game/chain/Player.h"
#include "game/base/Holders.h"
#include "game/base/M_Container.h"
#include "game/base/M_Ease.h"
#include "game/flow/M_Game.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/base/M_Pool.h"
#include "game/base/M_Prefabs.h"
#include "game/base/M_References.h"
#include "game/base/M_Screen.h"
#include "game/menus/SplashScreen.h"
#include "game/economy/LevelBar.h"
#include "game/economy/M_Coin.h"
#include "game/economy/M_Earning.h"
#include "game/economy/M_Gold.h"
#include "game/economy/M_Upgrade.h"
#include "game/economy/M_Star.h"
#include "game/level_objects/blocker/Blocker.h"
#include "game/level_objects/blocker/BlockerHolder.h"
#include "game/level_objects/example/ExampleObject.h"
#include "game/level_objects/gong/Gong.h"
#include "game/level_objects/link/CollectableLink.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/menus/M_Audio.h"
#include "game/menus/M_Haptic.h"
#include "game/menus/M_Menu.h"
#include "game/menus/M_Settings.h"
#include "game/visuals/M_Camera.h"
#include "game/visuals/M_Color.h"
#include "tests/content/scene/GameSceneFixture.h"

namespace content::test {
namespace {

using namespace game;

// Forgets the stored instance, then asks the accessor: it must find the
// manager on the object of its name.
template <typename M>
void ExpectFoundByName(const engine::LogCapture& log) {
  // Without this the accessor could hand back the instance it already holds, and a wrongly named
  // object would go unnoticed. Clearing it forces the search by name.
  M::II = nullptr;
  M* found = M::I();
  ASSERT_NE(found, nullptr) << M::kSceneObjectName;
  EXPECT_EQ(found->gameObject().name(), M::kSceneObjectName);
  EXPECT_FALSE(log.Contains(std::string(M::kSceneObjectName) + ": no active scene object with this manager"));
}

// The first level is made once the splash has closed and 0.15 s more have passed.
constexpr int kFramesToFirstLevel = 30;

// Goes in two passes: the managers exist as soon as the scene is built, the containers only once
// the first level has been made.
TEST_F(GameSceneTest, EveryManagerIsFoundByItsNameThroughItsAccessor) {
  BuildShipped();
  // rfind with position 0 can match only at the start of the line, so npos means that the line
  // does not begin with this prefix.
  for (const std::string& line : log.Lines())
    EXPECT_EQ(line.rfind("GameContext:", 0), std::string::npos) << "the scene's context lacks a manager: " << line;
  ExpectFoundByName<M_References>(log);
  ExpectFoundByName<M_Logic>(log);
  ExpectFoundByName<M_Ease>(log);
  ExpectFoundByName<M_Prefabs>(log);
  ExpectFoundByName<M_Screen>(log);
  ExpectFoundByName<M_Materials>(log);
  ExpectFoundByName<M_Feedback>(log);
  ExpectFoundByName<M_Time>(log);
  ExpectFoundByName<M_Game>(log);
  ExpectFoundByName<M_Level>(log);
  ExpectFoundByName<M_Container>(log);
  ExpectFoundByName<M_Pool>(log);
  ExpectFoundByName<SplashScreen>(log);
  ExpectFoundByName<JoystickController>(log);
  ExpectFoundByName<M_Input>(log);
  ExpectFoundByName<M_Star>(log);
  ExpectFoundByName<M_Earning>(log);
  ExpectFoundByName<M_Camera>(log);
  ExpectFoundByName<M_Color>(log);
  ExpectFoundByName<M_Menu>(log);
  ExpectFoundByName<M_Haptic>(log);
  ExpectFoundByName<M_Audio>(log);
  ExpectFoundByName<M_Settings>(log);
  ExpectFoundByName<M_Coin>(log);
  ExpectFoundByName<M_Gold>(log);
  ExpectFoundByName<M_Upgrade>(log);
  ExpectFoundByName<LevelBar>(log);
  // The containers live in the level: the first one brings them.
  RunFrames(kFramesToFirstLevel);
  // Stops here if no level came up; otherwise each container below would fail for that one reason.
  ASSERT_NE(M_Level::I()->CurrentLevel, nullptr);
  ExpectFoundByName<BlockerContainer>(log);
  ExpectFoundByName<BlockerHolderContainer>(log);
  ExpectFoundByName<CollectableLinkContainer>(log);
  ExpectFoundByName<GongContainer>(log);
  ExpectFoundByName<RoadPartContainer>(log);
  ExpectFoundByName<ExampleContainer>(log);
}

TEST_F(GameSceneTest, TheManagersHoldTheSceneTheyDescribe) {
  BuildShipped();
  const M_Level& levels = *M_Level::I();
  EXPECT_EQ(levels.playerPrefabs.size(), 2u);
  EXPECT_EQ(levels.enemyPrefabs.size(), 1u);
  // The folder is read a second time to get the expected number, so adding a level file needs no
  // change here as long as the first one stays in its place.
  ASSERT_EQ(levels.levelPrefabs.size(), LoadLevels(kLevelsFolder).size());
  ASSERT_GE(levels.levelPrefabs.size(), 12u);
  EXPECT_EQ(levels.levelPrefabs[0].name, "First steps");
  EXPECT_FALSE(levels.overridenLevel);
  EXPECT_EQ(levels.LevelTexts.size(), 2u);

  const M_References& references = *M_References::I();
  EXPECT_NE(references.confettiParticle, nullptr);
  EXPECT_NE(references.coinParticle, nullptr);
  EXPECT_NE(references.eventSystem, nullptr);
  ASSERT_NE(references.handScene, nullptr);
  EXPECT_FALSE(references.handScene->activeSelf()) << "the hand shows once a level is ready";

  const M_Ease& ease = *M_Ease::I();
  // Goes over pointers, so the curves are looked at in place and not copied into the list.
  for (const engine::Curve* curve : {&ease.easeReturn, &ease.rotationTime, &ease.joystickEaseX, &ease.joystickEaseY,
                                     &ease.speedEase, &ease.springPositionCurve, &ease.dampingCurve, &ease.dragCurve,
                                     &ease.fadeOutEase}) {
    EXPECT_FALSE(curve->IsEmpty());
  }
  EXPECT_FALSE(M_Logic::I()->twistCurve.IsEmpty());

  std::vector<LevelObject::Type> kinds;
  for (const auto& entry : M_Container::I()->dictionary) kinds.push_back(entry.type);
  // Six kinds, as many as the containers looked up in the test above; a new kind of level object
  // changes both.
  EXPECT_EQ(kinds.size(), 6u);
  EXPECT_TRUE(M_Container::I()->dictionary.front().prefab) << "the example kind has its template";

  EXPECT_EQ(M_Screen::I()->GetCanvasSize(), engine::Vector2(1080, 1920));
  ASSERT_EQ(M_Menu::I()->Scenes_00.size(), 9u);
  // Compares two truths: a slot must be empty exactly when its number is 5. A missing screen
  // fails, and so does something put into slot 5.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(M_Menu::I()->Scenes_00[i] == nullptr, i == 5) << "screen " << i;
  EXPECT_NE(SplashScreen::I()->sprite, nullptr);
  EXPECT_NE(SplashScreen::I()->mask, nullptr);
  EXPECT_NE(JoystickController::I()->joystick, nullptr);
}

TEST_F(GameSceneTest, CutOffPiecesAreMadeFromTheLinkContainerTemplate) {
  BuildShipped();
  EXPECT_TRUE(M_Prefabs::I()->linkContainerPrefab);
}

TEST_F(GameSceneTest, TheFirstLevelStartsWithThePlayerOnItsRoad) {
  BuildShipped();
  RunFrames(kFramesToFirstLevel);
  const M_Level& levels = *M_Level::I();
  ASSERT_NE(levels.CurrentLevel, nullptr);
  // The road has one spline for each of its parts, and the player's path follower below must have
  // received the same two; with fewer, the chain could not follow the road to its end.
  EXPECT_EQ(levels.CurrentLevel->splines.size(), 2u) << "the gentle start: a straight and its stairs";
  ASSERT_NE(levels.CurrentPlayer, nullptr);
  EXPECT_EQ(levels.CurrentPlayer->owner, Player::Owner::Player_1);
  // BuildShipped passes false as the third setting, which leaves the level without a second
  // player.
  EXPECT_EQ(levels.CurrentEnemy, nullptr);
  EXPECT_EQ(levels.CurrentPlayer->pathFollower->splines().size(), 2u);
  EXPECT_EQ(levels.LevelTexts[0]->text(), "level 1");
  // The first level waits behind the main menu until play is pressed.
  EXPECT_TRUE(M_Menu::I()->Scenes_00[0]->activeSelf());
  // Pressing play must swap the two screens, so both are checked before and after: 0 on and 1 off,
  // then the reverse.
  EXPECT_FALSE(M_Menu::I()->Scenes_00[1]->activeSelf());
  ASSERT_TRUE(game.Click("PlayButton"));
  EXPECT_TRUE(M_Menu::I()->Scenes_00[1]->activeSelf());
  EXPECT_FALSE(M_Menu::I()->Scenes_00[0]->activeSelf());
}

TEST_F(GameSceneTest, AnOverrideLevelIsPlayedWithTheEnemyBesideThePlayer) {
  // The third setting, true here, turns up as M_Logic's multiPlayer and brings the enemy.
  GameSceneSettings settings{LoadLevels(kLevelsFolder), {}, true};
  // Taken from the settings' own list, so the list has to be filled first.
  settings.overrideLevel = settings.levels.back();
  // Build takes its argument by value, so this passes a copy, and settings can still be read below
  // for the expected road.
  Build(settings);
  EXPECT_TRUE(M_Logic::I()->multiPlayer);
  RunFrames(kFramesToFirstLevel);
  const M_Level& levels = *M_Level::I();
  ASSERT_NE(levels.CurrentLevel, nullptr);
  EXPECT_EQ(levels.CurrentLevel->splines.size(), settings.levels.back().road.size()) << "the last level's road";
  ASSERT_NE(levels.CurrentPlayer, nullptr);
  ASSERT_NE(levels.CurrentEnemy, nullptr);
  EXPECT_EQ(levels.CurrentEnemy->owner, Player::Owner::Player_2);
  // The two containers stand on opposite sides of x = 0 in their parent's space: the player to the
  // negative side, the enemy to the positive.
  const float player = levels.CurrentPlayer->linkContainer->transform().localPosition().x;
  const float enemy = levels.CurrentEnemy->linkContainer->transform().localPosition().x;
  EXPECT_LT(player, 0.0f);
  EXPECT_GT(enemy, 0.0f);
}

}  // namespace
}  // namespace content::test
