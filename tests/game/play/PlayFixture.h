#pragma once
// The shipped game in the headless harness: the game scene with the level
// files of assets/levels and the real player template, built the way the
// host builds it, with a chosen start size, optionally one level played
// instead of the cycle and optionally the --autoplay bot. Helpers read the
// chain as a player sees it: its lean in the runner's frame, its joints, the
// pieces cut off it and the road under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "content/scene/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/menus/M_Menu.h"
#include "game/visuals/CameraPlayer.h"
#include "tests/support/HeadlessGame.h"
#include "tools/bot/Autopilot.h"

namespace game::play_test {

using engine::Vector2;
using engine::Vector3;

inline const std::filesystem::path kLevelsFolder = SWAYSTACK_LEVELS_DIR;
constexpr float kLinkLength = 0.5f;  // a link's top end, in its own frame

struct PlaySettings {
  int startSize = 8;
  bool runOnHold = false;
  std::optional<std::size_t> level;  // index into the shipped levels; none: the cycle
  bool autoplay = false;

  PlaySettings& Size(int links) { startSize = links; return *this; }
  PlaySettings& RunOnHold() { runOnHold = true; return *this; }
  PlaySettings& Level(std::size_t index) { level = index; return *this; }
  PlaySettings& Autoplay() { autoplay = true; return *this; }
};

class PlayScene : public ::testing::Test {
 protected:
  ~PlayScene() override {
    game.reset();
    CameraPlayer::SetLookup({});
  }

  // Builds the game and steps until its first level is in play (the hand shows).
  void Start(const PlaySettings& play) {
    content::GameSceneSettings settings;
    settings.levels = content::LoadLevels(kLevelsFolder);
    ASSERT_GE(settings.levels.size(), 3u);
    if (play.level) settings.overrideLevel = settings.levels.at(*play.level);
    settings.runOnHold = play.runOnHold;
    game.reset();  // one game at a time
    game = std::make_unique<test_support::HeadlessGame>([settings, play] {
      content::BuildGameScene(settings);
      // Before the level (and so the player) is made.
      M_Logic::I()->startSize = play.startSize;
      if (play.autoplay) engine::GameObject::Create("Autopilot").AddComponent<bot::Autopilot>();
    });
    // The first level waits behind the main menu. The play screen is shown
    // as the play button shows it, without the button's click: the click
    // draws a sound variant from the shared random generator, which would
    // change every piece's tumble from the runs these tests were tuned on.
    // The bot presses the button itself.
    bool pressedPlay = play.autoplay;
    for (int f = 0; f < 600 && !(InPlay() && pressedPlay); ++f) {
      if (!pressedPlay && M_Menu::Slots()[0] == 0) {
        M_Menu::I()->ChooseScene(ScreenSet::Play);
        pressedPlay = true;
      }
      game->Step();
    }
    ASSERT_TRUE(pressedPlay) << "the main menu never showed";
    ASSERT_TRUE(InPlay()) << "the level never reached LevelStart_Stage_1";
    ASSERT_EQ(chain().size, play.startSize);
  }

  Level* level() const { return M_Level::I()->CurrentLevel.Get(); }
  bool InPlay() const { return level() && level()->IsProgression(Level::Progression::LevelStart_Stage_1); }
  bool Ended() const { return level() && level()->IsProgression(Level::Progression::LevelEnd); }
  Player& player() const { return *M_Level::I()->CurrentPlayer.Get(); }
  LinkContainer& chain() const { return *player().linkContainer.Get(); }
  Link& link(int i) const { return *chain().links.at(static_cast<std::size_t>(i)).Get(); }
  Link& tip() const { return link(chain().size - 1); }

  // The tip's top end relative to the base link's foot, in the runner's
  // frame (x right, y up, z forward).
  Vector3 Lean() const {
    const Vector3 top = tip().transform().TransformPoint({0.0f, kLinkLength, 0.0f});
    const Vector3 offset = top - link(0).transform().position();
    const engine::Transform& frame = player().transform();
    return {glm::dot(offset, frame.right()), glm::dot(offset, frame.up()), glm::dot(offset, frame.forward())};
  }
  // Degrees the tip link's axis is turned toward +x from the runner's up.
  float BendDegrees() const {
    const Vector3 up = tip().transform().up();
    const engine::Transform& frame = player().transform();
    return glm::degrees(std::atan2(glm::dot(up, frame.right()), glm::dot(up, frame.up())));
  }
  // Degrees between the tip link's axis and the runner's up.
  float TipTiltDegrees() const {
    const float c = std::clamp(glm::dot(tip().transform().up(), player().transform().up()), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
  }

  std::unique_ptr<test_support::HeadlessGame> game;
};

// Every chain in the scene: the players' and the pieces cut off them.
inline std::vector<LinkContainer*> AllChains() {
  std::vector<LinkContainer*> chains;
  for (engine::Transform* root : engine::Scene::Current().roots()) {
    for (LinkContainer* c : root->gameObject().GetComponentsInChildren<LinkContainer>(false)) chains.push_back(c);
  }
  return chains;
}

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// How far apart each joint of a chain's active links holds what it joins, m:
// its anchor and its connected anchor in the world and, while neither is
// moved by a cut's settling, the link's foot and the top of the link below.
struct JointGap {
  float anchors = 0.0f;
  float ends = 0.0f;
};
inline JointGap LargestJointGap(const LinkContainer& chain) {
  JointGap gap;
  for (int i = 1; i < chain.size && i < static_cast<int>(chain.links.size()); ++i) {
    const Link* l = chain.links[static_cast<std::size_t>(i)].Get();
    const engine::ConfigurableJoint* joint = l ? l->configurable.Get() : nullptr;
    const engine::Rigidbody* below = joint ? joint->connectedBody() : nullptr;
    if (!joint || !below || !joint->isActiveAndEnabled()) continue;
    const Vector3 a = l->transform().TransformPoint(joint->anchor());
    const Vector3 b = below->transform().TransformPoint(joint->connectedAnchor());
    gap.anchors = std::max(gap.anchors, glm::length(a - b));
    if (joint->anchor() == Vector3(0.0f)) {
      const Vector3 top = below->transform().TransformPoint({0.0f, kLinkLength, 0.0f});
      gap.ends = std::max(gap.ends, glm::length(l->transform().position() - top));
    }
  }
  return gap;
}

// The height of the first solid surface under `point` that is not a link
// (the road, a step, an obstacle's top or the ground); none when nothing is.
inline std::optional<float> SurfaceBelow(const Vector3& point) {
  // From a metre above: a link sunk that deep still finds the surface it is in.
  Vector3 from = point + Vector3(0.0f, 1.0f, 0.0f);
  for (int hits = 0; hits < 64; ++hits) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, hit, 100.0f)) return std::nullopt;
    const bool link = hit.collider && hit.collider->GetComponent<Link>() != nullptr;
    if (!link && hit.collider && !hit.collider->isTrigger()) return hit.point.y;
    from = hit.point - Vector3(0.0f, 1e-3f, 0.0f);
  }
  return std::nullopt;
}

// A capsule link's lowest point, world.
inline Vector3 LowestPoint(const Link& l) {
  const engine::CapsuleCollider* capsule = l.capsuleCollider.Get();
  const engine::Transform& t = l.transform();
  if (!capsule) return t.position();
  const float half = std::max(0.0f, capsule->height() * 0.5f - capsule->radius());
  const Vector3 a = t.TransformPoint(capsule->center() + Vector3(0.0f, half, 0.0f));
  const Vector3 b = t.TransformPoint(capsule->center() - Vector3(0.0f, half, 0.0f));
  return (a.y < b.y ? a : b) - Vector3(0.0f, capsule->radius(), 0.0f);
}

}  // namespace game::play_test
