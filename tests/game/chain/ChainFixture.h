#pragma once
// A small game scene for the chain's tests: physics, tweens and the
// managers the chain reaches (M_Logic, M_Ease, M_Prefabs, M_Level, M_Color,
// M_Haptic, and PieceStock making pieces ahead from the piece template taken
// apart), a level in play with a road of static boxes, and players that
// carry a chain from ChainTemplate. 120 frames per second, a fixed seed, a
// recording haptics backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/spline/PathFollower.h"
#include "engine/tween/TweenSystem.h"
#include "game/chain/LineModifier.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/PieceStock.h"
#include "game/chain/Player.h"
#include "game/base/Level.h"
#include "game/base/M_Ease.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/base/M_Prefabs.h"
#include "game/menus/M_Haptic.h"
#include "game/visuals/M_Color.h"
#include "tests/game/chain/ChainTemplate.h"
#include "tests/support/HeadlessGame.h"

namespace chain_test {

using namespace engine;
using namespace game;

class ChainTest : public ::testing::Test {
 protected:
  static constexpr int kFps = 120;
  static constexpr float kLinkRadius = 0.25f;

  ChainTest();

  // Plain tuning: every curve constant (spring 10000, damper 1000, drag 1,
  // rotationTime 0.5, twist 1).
  void UseConstantCurves();
  // Curves shaped as a designer would: springs and dampers softer up the
  // chain, drag rising, the ease slower higher up, the bend fading at the top.
  void UseShapedCurves();

  // A player (owner None) at `position` turned by `rotation`, carrying a
  // chain of `linkObjects` links whose size is `startSize`, started (the
  // chain stacked, the line built, the joints at rest) by running frames up
  // to its first physics step.
  LinkContainer& MakePlayer(int startSize, int linkObjects = 30, const Vector3& position = Vector3(0.0f),
                            const Quaternion& rotation = Quaternion(1, 0, 0, 0), float drag = 1.0f);
  void DestroyPlayer();

  void Frames(int n) { engine.RunFrames(n); }
  void Seconds(double s) { engine.RunSeconds(s); }
  // Runs frames until the next physics step has been taken.
  void NextPhysicsStep();

  // The invariants every growth and loss keeps: order = index, names
  // "Link_i", exactly links 0..size-1 active, one line knot per active link.
  static void ExpectInvariants(const LinkContainer& chain);
  static std::size_t Knots(const LinkContainer& chain) { return chain.lineModifier->spline.KnotCount(); }
  // Pieces of chain made so far (containers under the level other than a player's).
  std::vector<LinkContainer*> Pieces() const;
  int Impacts(HapticImpact impact) const { return haptics.Count(impact); }

  // 120 frames per second and the chain's own seed, 7.
  static AssemblySettings Settings() {
    AssemblySettings s = AssemblySettings::Headless();
    s.targetFrameRate = kFps;
    s.seed = 7;
    return s;
  }

  // The headless game: its log and recording haptics outlive the scene, its
  // physics world is made before its engine.
  test_support::HeadlessGame game{Settings()};
  LogCapture& log = game.log();
  RecordingHaptics& haptics = *game.assembly().recordedHaptics();
  PhysicsWorld& physics = *game.assembly().physics();
  Engine& engine = game.engine();
  TweenSystem& tweens = game.assembly().tweens();

  M_Logic* logic = nullptr;
  M_Ease* ease = nullptr;
  M_Prefabs* prefabs = nullptr;
  PieceStock* stock = nullptr;  // pieces made ahead from prefabs' piece templates
  M_Level* levels = nullptr;
  M_Color* colors = nullptr;
  M_Haptic* haptic = nullptr;
  Level* level = nullptr;
  GameObject* road = nullptr;

  Player* player = nullptr;
  PathFollower* follower = nullptr;
  LinkContainer* chain = nullptr;
};

}  // namespace chain_test
