#include "content/templates/ChainTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "content/templates/ChainTuning.h"
#include "content/templates/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/PathFollower.h"
#include "game/chain/Feet.h"
#include "game/chain/LineModifier.h"
#include "game/chain/Link.h"
#include "game/chain/LinkController.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using T = ChainTuning;

// The meshes and paints every link of one chain shares.
struct LinkParts {
  std::shared_ptr<engine::Mesh> body;
  std::shared_ptr<engine::Mesh> ring;
  std::shared_ptr<engine::Material> paints[2];
  std::shared_ptr<engine::Material> ringPaint;
};

// Every chain's meshes are the same and never change, so they are made
// once: a cut builds a new chain for each piece in the middle of play.
struct ChainMeshes {
  std::shared_ptr<engine::Mesh> body, ring, foot, tube;
};

const ChainMeshes& SharedMeshes() {
  static const ChainMeshes meshes = [] {
    ChainMeshes m;
    // The drawn link is the collider: what you see is what a blocker cuts.
    m.body = Share(Moved(engine::MeshFactory::Capsule(T::kCapsuleRadius, T::kCapsuleHeight, 20, 6),
                         Vector3(0.0f, T::kCapsuleCenter, 0.0f)));
    m.ring = Share(engine::MeshFactory::Cylinder(T::kCapsuleRadius * 0.88f, 0.05f, 20));
    m.foot = Share(Moved(engine::MeshFactory::Capsule(0.11f, T::kBaseHeight, 12, 4),
                         Vector3(0.0f, -T::kBaseHeight * 0.5f, 0.0f)));
    // At rest 5 m long along +y from its origin: the line stretches it by L / 5.
    std::vector<Vector3> spine;
    for (int i = 0; i <= 40; ++i) spine.push_back({0.0f, 5.0f * static_cast<float>(i) / 40.0f, 0.0f});
    m.tube = Share(engine::MeshFactory::Tube(spine, T::kCapsuleRadius, 16, true));
    return m;
  }();
  return meshes;
}

LinkParts MakeLinkParts(const ChainLook& look) {
  LinkParts parts;
  parts.body = SharedMeshes().body;
  parts.ring = SharedMeshes().ring;
  parts.paints[0] = Paint("Link A", look.linkA);
  parts.paints[1] = Paint("Link B", look.linkB);
  parts.ringPaint = Paint("Link Ring", look.rings);
  return parts;
}

engine::Rigidbody& LinkBody(GameObject& go) {
  engine::Rigidbody& rb = go.AddComponent<engine::Rigidbody>();
  rb.SetDrag(T::kTemplateDrag);
  rb.SetAngularDrag(T::kAngularDrag);
  rb.SetMaxAngularVelocity(T::kMaxAngularVelocity);
  return rb;
}

engine::CapsuleCollider& LinkCapsule(GameObject& go) {
  engine::CapsuleCollider& capsule = go.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(T::kCapsuleRadius);
  capsule.SetHeight(T::kCapsuleHeight);
  capsule.SetCenter({0.0f, T::kCapsuleCenter, 0.0f});
  return capsule;
}

// Translation locked and rotation free: the engine's chain solver takes it.
// The pivot is this link's origin, its lower end, on the top of the link below
// (a piece's link made ahead is joined to its neighbour when it is used).
engine::ConfigurableJoint& LinkJoint(GameObject& go, engine::Rigidbody* below) {
  engine::ConfigurableJoint& joint = go.AddComponent<engine::ConfigurableJoint>();
  joint.SetXMotion(engine::ConfigurableJointMotion::Locked);
  joint.SetYMotion(engine::ConfigurableJointMotion::Locked);
  joint.SetZMotion(engine::ConfigurableJointMotion::Locked);
  if (below) joint.SetConnectedBody(below);
  joint.SetConnectedAnchor({0.0f, T::kLinkSpacing, 0.0f});
  // The springs and dampers come from the tuning curves when the chain sets
  // up its joints; the template gives the torque limit they keep.
  const engine::JointDrive drive{0.0f, 0.0f, T::kDriveMaximumForce};
  joint.SetAngularXDrive(drive);
  joint.SetAngularYZDrive(drive);
  return joint;
}

engine::ParticleSystem& GrowSparkle(Transform& link) {
  GameObject& go = Child("GrowSparkle", &link, {0.0f, T::kCapsuleCenter, 0.0f});
  engine::ParticleSettings settings = engine::ParticleSettings::Sparkle();
  settings.looping = false;
  settings.playOnAwake = false;
  engine::ParticleSystem& particles = go.AddComponent<engine::ParticleSystem>();
  particles.SetSettings(settings);
  return particles;
}

game::Link& BuildLink(int index, Transform* container, const Vector3& localPosition, engine::Rigidbody* below,
                      const LinkParts& parts, bool joined) {
  GameObject& go = Child("Link_" + std::to_string(index), container, localPosition);
  game::Link& link = go.AddComponent<game::Link>();
  link.order = index;
  link.rb = LinkBody(go);
  link.capsuleCollider = LinkCapsule(go);
  if (joined) link.configurable = LinkJoint(go, below);
  link.meshRenderer = Draw(go, parts.body, parts.paints[index % 2]);
  link.bottomTransform = Child("Bottom", &go.transform()).transform();
  GameObject& capDown = Child("CapDown", &go.transform());
  Draw(capDown, parts.ring, parts.ringPaint);
  link.capDown = capDown;
  GameObject& capUp = Child("CapUp", &go.transform(), {0.0f, T::kLinkSpacing, 0.0f});
  Draw(capUp, parts.ring, parts.ringPaint);
  link.capUp = capUp;
  link.onEnableParticle = GrowSparkle(go.transform());
  return link;
}

// Links stacked straight up from `firstHeight`, each joined to the one below.
void BuildLinks(Transform& container, float firstHeight, const ChainLook& look) {
  const LinkParts parts = MakeLinkParts(look);
  engine::Rigidbody* below = nullptr;
  for (int i = 0; i < T::kLinkCount; ++i) {
    const Vector3 at(0.0f, firstHeight + T::kLinkSpacing * static_cast<float>(i), 0.0f);
    below = BuildLink(i, &container, at, below, parts, below != nullptr).rb.Get();
  }
}

// The feet stand under the base link and waddle while the chain runs: one
// cycle per 3.5 s at speed 1, so 0.35 s at the default speed of 10.
game::Feet& BuildFeet(Transform& container, const ChainLook& look) {
  GameObject& go = Child("Feet", &container, {0.0f, T::kBaseHeight, 0.0f});
  const auto& foot = SharedMeshes().foot;
  const auto paint = Paint("Feet", look.rings);
  for (float side : {-0.13f, 0.13f}) {
    Draw(Child(side < 0 ? "Foot_L" : "Foot_R", &go.transform(), {side, 0.0f, 0.0f}), foot, paint);
  }
  engine::Animator& animator = go.AddComponent<engine::Animator>();
  animator.AddFloat("speed", 1.0f);
  animator.AddBool("run", false);
  engine::AnimatorMotion waddle;
  waddle.kind = engine::MotionKind::Sway;
  waddle.axis = {0.0f, 0.0f, 1.0f};
  waddle.amplitude = 10.0f;
  waddle.period = 3.5f;
  waddle.speedParameter = "speed";
  waddle.boolParameter = "run";
  animator.AddMotion(waddle);
  engine::AnimatorMotion bounce = waddle;
  bounce.kind = engine::MotionKind::Bob;
  bounce.axis = {0.0f, 1.0f, 0.0f};
  bounce.amplitude = 0.04f;
  bounce.period = 1.75f;  // twice per waddle: once on each foot
  animator.AddMotion(bounce);
  game::Feet& feet = go.AddComponent<game::Feet>();
  feet.animator = animator;
  return feet;
}

// The line and the tube bent along it, shown only when the chain is skinned.
game::LineModifier& BuildLineModifier(Transform& container, game::LinkContainer& chain, game::Feet& feet,
                                      const ChainLook& look) {
  GameObject& go = Child("LineModifier", &container);
  game::LineModifier& modifier = go.AddComponent<game::LineModifier>();
  modifier.linkContainer = chain;
  modifier.feet = feet;
  GameObject& line = Child("Line", &go.transform());
  line.SetActive(false);
  modifier.line = line;
  GameObject& bent = Child("BentMesh", &go.transform());
  Draw(bent, SharedMeshes().tube, Paint("Skin", look.linkA));
  bent.SetActive(false);
  modifier.worldPathDeform = bent;
  return modifier;
}

game::LinkContainer& BuildChain(Transform* parent, const Vector3& localPosition, float firstLinkHeight,
                                const ChainLook& look, bool withLinks = true) {
  GameObject& go = Child("LinkContainer", parent, localPosition);
  game::LinkContainer& chain = go.AddComponent<game::LinkContainer>();
  chain.size = 1;
  if (withLinks) BuildLinks(go.transform(), firstLinkHeight, look);
  game::Feet& feet = BuildFeet(go.transform(), look);
  game::LineModifier& modifier = BuildLineModifier(go.transform(), chain, feet, look);
  chain.lineModifier = modifier;
  return chain;
}

engine::Template<game::Player> PlayerChain(std::string name, game::Player::Owner owner, float offset,
                                           ChainLook (*look)()) {
  return {std::move(name), [owner, offset, look]() -> GameObject& {
            GameObject& root = GameObject::Create(owner == game::Player::Owner::Player_2 ? "Enemy" : "Player");
            engine::PathFollower& follower = root.AddComponent<engine::PathFollower>();
            game::LinkContainer& chain =
                BuildChain(&root.transform(), {offset, 0.0f, 0.0f}, T::kBaseHeight, look());
            if (owner == game::Player::Owner::Player_2) {
              game::LinkController& keys = chain.gameObject().AddComponent<game::LinkController>();
              keys.owner = owner;
              keys.useController = true;
            }
            game::Player& player = root.AddComponent<game::Player>();
            player.owner = owner;
            player.linkContainer = chain;
            player.pathFollower = follower;
            return root;
          }};
}

}  // namespace

ChainLook PlayerLook() { return {{1.0f, 0.45f, 0.25f, 1.0f}, {1.0f, 0.72f, 0.25f, 1.0f}, {0.35f, 0.18f, 0.12f, 1.0f}}; }
ChainLook EnemyLook() { return {{0.35f, 0.45f, 1.0f, 1.0f}, {0.55f, 0.35f, 0.95f, 1.0f}, {0.12f, 0.12f, 0.3f, 1.0f}}; }

engine::Template<game::Player> PlayerTemplate() {
  return PlayerChain("Player", game::Player::Owner::Player_1, 0.0f, PlayerLook);
}

engine::Template<game::Player> PlayerBesideEnemyTemplate() {
  return PlayerChain("Player beside the enemy", game::Player::Owner::Player_1, kPlayerBesideEnemyOffset, PlayerLook);
}

engine::Template<game::Player> EnemyTemplate() {
  return PlayerChain("Enemy", game::Player::Owner::Player_2, kEnemyOffset, EnemyLook);
}

// A piece is placed by its first link's lower end, so its links start at the
// container's origin. Without a player its line hides the feet at start.
engine::Template<game::LinkContainer> LinkContainerTemplate() {
  return {"Link container", []() -> GameObject& {
            game::LinkContainer& chain = BuildChain(nullptr, Vector3(0.0f), 0.0f, PlayerLook());
            return chain.gameObject();
          }};
}

// The same container with no links in it: a piece made ahead gets the links
// it needs when it is used.
engine::Template<game::LinkContainer> PieceTemplate() {
  return {"Piece", []() -> GameObject& {
            game::LinkContainer& chain = BuildChain(nullptr, Vector3(0.0f), 0.0f, PlayerLook(), false);
            return chain.gameObject();
          }};
}

// A link of the link-container template on its own, joined to nothing yet;
// the second paint for the odd places of a piece, as the template's links alternate.
engine::Template<game::Link> PieceLinkTemplate(bool second) {
  return {second ? "Piece link B" : "Piece link A", [second]() -> GameObject& {
            const LinkParts parts = MakeLinkParts(PlayerLook());
            return BuildLink(second ? 1 : 0, nullptr, Vector3(0.0f), nullptr, parts, true).gameObject();
          }};
}

}  // namespace content
