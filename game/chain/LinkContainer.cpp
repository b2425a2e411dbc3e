#include "game/chain/LinkContainer.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"
#include "game/chain/LineModifier.h"
#include "game/chain/PieceStock.h"
#include "game/chain/Player.h"
#include "game/base/GameEvents.h"
#include "game/base/Level.h"
#include "game/base/M_Ease.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/base/M_Prefabs.h"
#include "game/base/Motion.h"
#include "game/visuals/M_Color.h"
#include "game/visuals/MaterialExtensions.h"

namespace game {

namespace {

// A gain or a loss: who, why, which link, how many. What the player hears
// and feels of it follows from the event (the feedback table).
template <typename Change>
void Tell(const LinkContainer& chain, Cause cause, long long link, long long count) {
  const Player* player = chain.player.Get();
  Change change;
  change.owner = player ? player->owner : Owner::None;
  change.cause = cause;
  change.link = link;
  change.count = count;
  change.size = chain.size;
  GameEvents::Publish(change);
}

constexpr float kLinkSpacing = 0.5f;        // links stand this far apart along the chain
constexpr float kGrowthInterval = 0.1f;     // s between the steps of AddPartLoop
constexpr float kBaseDestroyDelay = 0.1f;   // s before a lost base link goes
constexpr float kSettleDelay = 0.5f;        // s the chain holds after a cut before it settles
constexpr float kSettleTime = 0.5f;         // s the settling takes
constexpr float kRelevelTime = 0.1f;        // s the base takes to come back at a new spline
constexpr float kCutHold = -2.5f;           // five link spacings: the part above a cut is held up
constexpr float kPieceDrive = 1000.0f;      // spring and damper of a piece's joints
constexpr float kPieceColliderHeight = 1.0f;
constexpr float kKickPerLink = -50.0f;      // backward kick, per link object of the piece
constexpr float kPushBack = -100.0f;        // m/s², times a random 0.75 to 1.25
constexpr float kPushUp = 100.0f;           // m/s²
constexpr float kSpringScale = 10000.0f;
constexpr float kDamperScale = 1000.0f;

engine::TweenGetter<Vector3> LocalPositionOf(engine::Transform& t) {
  return [ref = engine::Ref<engine::Transform>(t)] {
    engine::Transform* target = ref.Get();
    return target ? target->localPosition() : Vector3(0.0f);
  };
}

engine::TweenSetter<Vector3> SetLocalPositionOf(engine::Transform& t) {
  return [ref = engine::Ref<engine::Transform>(t)](Vector3 v) {
    if (engine::Transform* target = ref.Get()) target->SetLocalPosition(v);
  };
}

// Adds `change` to the local position over `duration`, on top of whatever else moves it.
engine::Tween BlendableLocalMoveBy(engine::Transform& t, const Vector3& change, float duration) {
  return engine::Tweens::BlendableBy<Vector3>(LocalPositionOf(t), SetLocalPositionOf(t), change, duration)
      .SetTarget(t);
}

// Changes the base link's local pose by `change` and carries the chain's
// other active links by what the top of the base moved. The base is
// kinematic and its tweens run between physics steps, while the links above
// only move in a step: left behind, the joint above the base stood open by
// up to 4 cm until the next one. Translating them keeps every joint closed
// and leaves their turning to the drives, as before.
void ChangeBasePose(const engine::Ref<Link>& baseRef, const std::function<void(engine::Transform&)>& change) {
  Link* base = baseRef.Get();
  if (!base) return;
  engine::Transform& t = base->transform();
  const Vector3 topBefore = t.TransformPoint(Vector3(0.0f, kLinkSpacing, 0.0f));
  change(t);
  const LinkContainer* chain = base->linkContainer.Get();
  if (!chain || chain->links.empty() || chain->links[0].Get() != base) return;
  const Vector3 moved = t.TransformPoint(Vector3(0.0f, kLinkSpacing, 0.0f)) - topBefore;
  if (moved == Vector3(0.0f)) return;
  for (int i = 1; i < chain->size && i < static_cast<int>(chain->links.size()); ++i) {
    engine::Transform& above = chain->links[static_cast<std::size_t>(i)]->transform();
    above.SetPosition(above.position() + moved);
  }
}

// The base link's local Euler angles turned by `change` (`to` false) or to
// `change` (`to` true), carrying the chain above it.
engine::Tween RotateBase(Link& base, const Vector3& change, bool to, float duration) {
  auto get = [ref = engine::Ref<Link>(base)] {
    const Link* target = ref.Get();
    return target ? target->transform().localEulerAngles() : Vector3(0.0f);
  };
  auto set = [ref = engine::Ref<Link>(base)](Vector3 degrees) {
    ChangeBasePose(ref, [degrees](engine::Transform& t) { t.SetLocalEulerAngles(degrees); });
  };
  return (to ? engine::Tweens::EulerTo(get, set, change, duration) : engine::Tweens::EulerBy(get, set, change, duration))
      .SetTarget(base.transform());
}

// The base link's local position changed by `change`, on top of whatever
// else moves it, carrying the chain above it.
engine::Tween MoveBaseBy(Link& base, const Vector3& change, float duration) {
  auto get = [ref = engine::Ref<Link>(base)] {
    const Link* target = ref.Get();
    return target ? target->transform().localPosition() : Vector3(0.0f);
  };
  auto set = [ref = engine::Ref<Link>(base)](Vector3 v) {
    ChangeBasePose(ref, [v](engine::Transform& t) { t.SetLocalPosition(v); });
  };
  return engine::Tweens::BlendableBy<Vector3>(get, set, change, duration).SetTarget(base.transform());
}

// Minus the angles, each the short way round: angles read back in [0, 360),
// so a link leaning 5 degrees to one side reads 355 and would otherwise
// spin almost a whole turn to come upright.
Vector3 ShortestTurnBack(const Vector3& degrees) {
  Vector3 change = -degrees;
  for (int axis = 0; axis < 3; ++axis) {
    if (change[axis] <= -180.0f) change[axis] += 360.0f;
  }
  return change;
}

// The anchor of the link's joint, as long as it has one.
engine::Tween TweenJointAnchor(Link& link, const Vector3& end, float duration) {
  auto get = [ref = engine::Ref<Link>(link)] {
    const Link* l = ref.Get();
    const engine::ConfigurableJoint* joint = l ? l->configurable.Get() : nullptr;
    return joint ? joint->anchor() : Vector3(0.0f);
  };
  auto set = [ref = engine::Ref<Link>(link)](Vector3 anchor) {
    const Link* l = ref.Get();
    if (engine::ConfigurableJoint* joint = l ? l->configurable.Get() : nullptr) joint->SetAnchor(anchor);
  };
  return engine::Tweens::To<Vector3>(get, set, end, duration).SetTarget(link);
}

// The link's own material flashes (unless the player asked for reduced
// motion), then fades to the colour of lost links, blended, so the death
// colour's alpha lets a little of what is behind show through.
void FadeToDeathColor(Link& link, const M_Color& colors) {
  engine::MeshRenderer* renderer = link.meshRenderer.Get();
  if (!renderer) return;
  std::shared_ptr<engine::Material> material = renderer->materialHandle();
  if (!material) return;
  MaterialExtensions::ToFadeMode(*material);
  auto get = [material] { return material->GetColor("_Color"); };
  auto set = [material](Color c) { material->SetColor("_Color", c); };
  float flash = 0.0f;
  if (MotionAllowed() && colors.cutFlashTime > 0.0f && colors.cutFlashTime < colors.deathColorTime) {
    flash = colors.cutFlashTime;
    engine::Tweens::To<Color>(get, set, colors.cutFlashColor, flash).SetTarget(*renderer);
  }
  // A delayed tween reads its start when the delay ends: the grey starts from the flash.
  engine::Tweens::To<Color>(get, set, colors.deathColor, colors.deathColorTime - flash)
      .SetDelay(flash)
      .SetTarget(*renderer);
}

}  // namespace

// ---------------------------------------------------------------------------
// Engine callbacks

void LinkContainer::Awake() {
  // The delayed additions carry the cause their caller gave.
  RegisterInvokable("AddPart", [this] { AddPart(1, m_loopCause); });
  CacheLinks();
  OrderLinks();
}

// A player's chain stacks its first links; a piece was set up when it was
// made. Then the line gets one knot per active link.
void LinkContainer::Start() {
  if (size > static_cast<int>(links.size())) {
    engine::Log("LinkContainer on " + gameObject().name() + ": size " + std::to_string(size) + " is more than its " +
                std::to_string(links.size()) + " link objects; clamped");
    size = static_cast<int>(links.size());
  }
  if (player) AdjustLinks(true, true);
  std::vector<Vector3> positions;
  for (int i = 0; i < size - 1; ++i) positions.push_back(links[static_cast<std::size_t>(i)]->transform().localPosition());
  if (LineModifier* line = lineModifier.Get()) line->CreateKnots(positions);
}

void LinkContainer::FixedUpdate() { SetSpringPositions(); }

void LinkContainer::LateUpdate() {
  if (size <= 0) return;
  if (LineModifier* line = lineModifier.Get()) line->SetKnotPositions(links);
}

// ---------------------------------------------------------------------------
// Structure

void LinkContainer::CacheLinks() {
  links.clear();
  for (Link* link : GetComponentsInChildren<Link>(false)) links.emplace_back(link);
  for (const engine::Ref<Link>& link : links) {
    link->linkContainer = this;
    link->gameObject().SetActive(false);
  }
}

void LinkContainer::OrderLinks() {
  for (std::size_t i = 0; i < links.size(); ++i) {
    Link& link = *links[i];
    link.order = static_cast<int>(i);
    link.gameObject().SetName("Link_" + std::to_string(i));
  }
  if (size > 0) return;
  // The chain has lost its last link: it stops, and so does the level.
  if (Player* owner = player.Get()) {
    if (engine::PathFollower* follower = owner->pathFollower.Get()) follower->SetEnabled(false);
  }
  SetEnabled(false);
  if (LineModifier* line = lineModifier.Get()) line->gameObject().SetActive(false);
  if (M_Level* levels = M_Level::I()) {
    if (Level* level = levels->CurrentLevel.Get()) level->Progress();
  }
}

void LinkContainer::EnableLink(int i, bool status, bool setLocalPos) {
  Link& link = *links[static_cast<std::size_t>(i)];
  engine::GameObject& object = link.gameObject();
  if (object.activeInHierarchy() == status) return;
  if (i >= 1 && (status || setLocalPos)) {
    // Stacked on the link below, turned like it.
    const engine::Transform& below = links[static_cast<std::size_t>(i) - 1]->transform();
    link.transform().SetLocalPosition(below.localPosition() + kLinkSpacing * below.up());
    link.transform().SetLocalRotation(below.localRotation());
  }
  object.SetActive(status);
}

void LinkContainer::AdjustLinks(bool setConnectedAnchors, bool setLocalPos) {
  const M_Ease* ease = M_Ease::I();
  for (std::size_t i = 0; i < links.size(); ++i) {
    const int index = static_cast<int>(i);
    EnableLink(index, index < size, setLocalPos);
    Link& link = *links[i];
    link.AdjustRigidbody();
    engine::Rigidbody* body = i == 0 ? link.rb.Get() : links[i - 1]->rb.Get();
    link.AdjustConnectedRigidbody(body, setConnectedAnchors);
    if (!ease) continue;
    const float t = static_cast<float>(i) / static_cast<float>(maxSize);
    link.AdjustJoint(ease->springPositionCurve.Evaluate(t) * kSpringScale,
                     ease->dampingCurve.Evaluate(t) * kDamperScale);
  }
}

// Each link bends by 150 x input / size x w degrees relative to the one
// below it, so the whole chain bends by about 150 degrees at full input,
// whatever its length.
void LinkContainer::SetSpringPositions() {
  if (!player || size <= 0) return;
  const M_Logic* logic = M_Logic::I();
  if (!logic) return;
  const float length = static_cast<float>(size);
  for (std::size_t i = 0; i < links.size(); ++i) {
    const float index = static_cast<float>(i);
    const float t = logic->dependOnSize ? index / length : index / static_cast<float>(maxSize);
    const float w = logic->twistCurve.Evaluate(t);
    const float roll = springPositionBase.y * springRotation.x / length * w;
    const float pitch = springPositionBase.x * springRotation.y / length * w;
    links[i]->SetConfigurableTargetRotation({pitch, 0.0f, roll});
  }
}

// ---------------------------------------------------------------------------
// Growth

void LinkContainer::AddPart(int count, Cause cause) {
  if (count < 1) {
    engine::Log("LinkContainer.AddPart on " + gameObject().name() + ": count " + std::to_string(count) +
                " is below 1; nothing added");
    return;
  }
  const int oldSize = size;
  if (!player) GrowPiece(std::min(oldSize + count, maxSize));
  size = std::min({oldSize + count, static_cast<int>(links.size()), maxSize});
  AdjustLinks(false, false);
  if (LineModifier* line = lineModifier.Get()) {
    for (int i = size - 1; i >= oldSize; --i) line->AddKnot(links[static_cast<std::size_t>(i)]->transform().localPosition());
    if (size < oldSize) line->RemoveKnots(size);
  }
  // The top `count` links sparkle, whether they are new or were there already.
  for (int k = 0, i = size - 1; k < count && i >= 0; ++k, --i) {
    if (engine::ParticleSystem* effect = links[static_cast<std::size_t>(i)]->onEnableParticle.Get()) effect->Play();
  }
  Tell<LinksGained>(*this, cause, size - 1, size - oldSize);
}

void LinkContainer::AddPartLoop(int count, Cause cause) {
  m_loopCause = cause;
  for (int k = 0; k < count; ++k) Invoke("AddPart", kGrowthInterval * static_cast<float>(k + 1));
}

// ---------------------------------------------------------------------------
// Re-levelling at a new road spline

void LinkContainer::OnNextSpline() {
  if (links.empty()) return;
  Link& baseLink = *links[0];
  engine::Transform& base = baseLink.transform();
  const Vector3 lift(0.0f, kLinkSpacing - base.localPosition().y, 0.0f);
  for (const engine::Ref<Link>& link : links) {
    engine::Transform& t = link->transform();
    t.SetLocalPosition(t.localPosition() + lift);
  }
  RotateBase(baseLink, Vector3(0.0f), true, kRelevelTime);
  const Vector3 p = base.localPosition();
  MoveBaseBy(baseLink, Vector3(-p.x, 0.0f, -p.z), kRelevelTime);
}

// ---------------------------------------------------------------------------
// Losses

bool LinkContainer::DetachLink(Link& link) {
  link.gameObject().SetActive(false);
  link.transform().SetParent(nullptr);
  link.transform().SetParent(&transform());
  const auto it = std::find(links.begin(), links.end(), engine::Ref<Link>(link));
  if (it != links.end()) links.erase(it);
  bool destroyed = false;
  if (link.configurable) {
    links.emplace_back(link);  // a spare for later growth
  } else {
    // The base link: its joint is gone for good.
    link.transform().SetParent(nullptr);
    engine::Destroy(link.gameObject(), kBaseDestroyDelay);
    destroyed = true;
  }
  --size;
  return destroyed;
}

void LinkContainer::LosePartsAround(Link& link, Cause cause) {
  std::vector<Link*> lost;
  for (int k = -2; k <= 2; ++k) {
    const int i = link.order + k;
    if (i >= 0 && i <= size - 1) lost.push_back(links[static_cast<std::size_t>(i)].Get());
  }
  if (lost.empty()) return;
  const int above = lost.back()->order + 1;
  Link* upper = above < size ? links[static_cast<std::size_t>(above)].Get() : nullptr;
  bool baseLost = false;
  for (Link* l : lost) baseLost = DetachLink(*l) || baseLost;
  CreateSlave(lost, &link, true, cause);
  OrderLinks();
  if (upper && upper->order >= 1) {
    // The part above the cut is held where it was, then lowered onto the part below.
    const engine::Transform& below = links[static_cast<std::size_t>(upper->order) - 1]->transform();
    upper->transform().SetRotation(below.rotation());
    const Vector3 p = below.InverseTransformPoint(upper->transform().position());
    if (engine::ConfigurableJoint* joint = upper->configurable.Get()) {
      joint->SetAnchor({-p.x, kCutHold, -p.z});
      TweenJointAnchor(*upper, Vector3(0.0f), kSettleTime).SetDelay(kSettleDelay).SetEase(engine::Ease::Linear);
    }
  }
  AdjustLinks(false, false);
  if (LineModifier* line = lineModifier.Get()) line->RemoveKnots(size);
  if (baseLost && !links.empty()) {
    // A new base: the chain settles back onto the road.
    engine::Transform& base = links[0]->transform();
    RotateBase(*links[0], ShortestTurnBack(base.localEulerAngles()), false, kSettleTime).SetDelay(kSettleDelay);
    const Vector3 b = base.localPosition();
    for (const engine::Ref<Link>& l : links) {
      if (!l->isActiveAndEnabled()) continue;
      BlendableLocalMoveBy(l->transform(), Vector3(0.0f, kLinkSpacing, 0.0f) - b, kSettleTime).SetDelay(kSettleDelay);
    }
  }
}

void LinkContainer::LoseRestPartsFrom(Link& link, Cause cause) {
  if (link.order == 0 || link.order == 1) {
    engine::Log("Rest return");
    if (size >= 1) LosePartsBelow(*links[static_cast<std::size_t>(size) - 1], true, cause);
    return;
  }
  std::vector<Link*> lost;
  for (int i = link.order; i < size; ++i) lost.push_back(links[static_cast<std::size_t>(i)].Get());
  if (lost.empty()) return;
  for (Link* l : lost) DetachLink(*l);
  CreateSlave(lost, lost.front(), true, cause);
  OrderLinks();
  if (LineModifier* line = lineModifier.Get()) line->RemoveKnots(size);
}

void LinkContainer::LosePartsBelow(Link& rebaseAt, bool slowDown, Cause cause) {
  std::vector<Link*> lost;
  // Only active links are lost: a spare passed in stands for "everything".
  for (int i = 0; i < size; ++i) {
    Link* l = links[static_cast<std::size_t>(i)].Get();
    if (l->order == rebaseAt.order) break;
    lost.push_back(l);
  }
  // A chain is never left with a single link by this.
  if (size == static_cast<int>(lost.size()) + 1) lost.push_back(&rebaseAt);
  if (lost.empty()) return;
  m_struckLink = rebaseAt.order;
  for (Link* l : lost) DetachLink(*l);
  CreateSlave(lost, nullptr, slowDown, cause);
  OrderLinks();
  AdjustLinks(false, false);
  if (LineModifier* line = lineModifier.Get()) line->RemoveKnots(size);
}

namespace {

// The piece that falls away, awake under the current level: made ahead with
// exactly the links lost, or, without a stock, a fresh instance of the
// link-container template. `linkObjects` is the template's count of link
// objects, which the kick and the scatter are drawn for either way.
LinkContainer* MakePiece(std::size_t lost, std::size_t& linkObjects) {
  engine::Transform* level = nullptr;
  if (M_Level* levels = M_Level::I()) {
    if (Level* current = levels->CurrentLevel.Get()) level = &current->transform();
  }
  if (PieceStock* stock = PieceStock::I()) {
    if (LinkContainer* piece = stock->Take(static_cast<int>(lost))) {
      piece->transform().SetParent(level);
      linkObjects = std::max(static_cast<std::size_t>(std::max(stock->linkObjects, 0)), piece->links.size());
      return piece;
    }
  }
  const M_Prefabs* prefabs = M_Prefabs::I();
  LinkContainer* piece = prefabs ? prefabs->GetLinkContainer() : nullptr;
  if (!piece) return nullptr;
  if (level) piece->transform().SetParent(level);
  linkObjects = piece->links.size();
  return piece;
}

}  // namespace

// A piece made ahead holds only the links it lost; growing (a pick-up it
// falls on), it takes more from the stock, set up as a template's spare link
// would have been at the cut: no drag, the piece's drive, the long capsule,
// fading.
void LinkContainer::GrowPiece(int wanted) {
  PieceStock* stock = PieceStock::I();
  if (!stock) return;
  const M_Color* colors = M_Color::I();
  bool grew = false;
  while (static_cast<int>(links.size()) < wanted) {
    Link* link = stock->TakeLink(static_cast<int>(links.size()));
    if (!link) break;
    link->gameObject().SetActive(false);  // woken by AdjustLinks, as a spare is
    link->transform().SetParent(&transform(), false);
    link->linkContainer = this;
    links.emplace_back(*link);
    link->rb->SetDrag(0.0f);
    link->AdjustJoint(kPieceDrive, kPieceDrive);
    if (engine::CapsuleCollider* capsule = link->capsuleCollider.Get()) capsule->SetHeight(kPieceColliderHeight);
    if (colors) FadeToDeathColor(*link, *colors);
    grew = true;
  }
  if (grew) OrderLinks();
}

// The lost links fall away as a chain of their own, built from the
// link-container template: it takes their places, is pushed backward and
// upward, and fades to the colour of lost links.
LinkContainer* LinkContainer::CreateSlave(const std::vector<Link*>& linksToLose, Link* baseLink, bool slowDown,
                                          Cause cause) {
  if (player) Tell<LinksLost>(*this, cause, baseLink ? baseLink->order : m_struckLink, static_cast<long long>(linksToLose.size()));
  std::size_t linkObjects = 0;
  LinkContainer* piece = linksToLose.empty() ? nullptr : MakePiece(linksToLose.size(), linkObjects);
  if (piece) {
    std::size_t n = linksToLose.size();
    if (n > piece->links.size()) {
      engine::Log("M_Prefabs: linkContainerPrefab holds " + std::to_string(piece->links.size()) +
                  " link objects, fewer than the " + std::to_string(n) + " lost at once; the piece is shorter");
      n = piece->links.size();
    }
    piece->size = static_cast<int>(n);
    const Link& first = *linksToLose.front();
    const engine::Transform* bottom = first.bottomTransform.Get();
    piece->transform().SetPosition(bottom ? bottom->position() : first.transform().position());
    piece->AdjustLinks(true, true);
    for (std::size_t i = 0; i < n; ++i) piece->links[i]->transform().SetPosition(linksToLose[i]->transform().position());
    const Player* owner = player.Get();
    const Vector3 forward = owner ? owner->transform().forward() : transform().forward();
    for (const engine::Ref<Link>& l : piece->links) {
      l->rb->SetDrag(0.0f);
      l->AdjustJoint(kPieceDrive, kPieceDrive);
      if (engine::CapsuleCollider* capsule = l->capsuleCollider.Get()) capsule->SetHeight(kPieceColliderHeight);
    }
    const Link* kicked = baseLink ? baseLink : linksToLose.back();
    const auto at = std::find(linksToLose.begin(), linksToLose.end(), kicked);
    const std::size_t j = at == linksToLose.end() ? 0 : static_cast<std::size_t>(at - linksToLose.begin());
    if (j < piece->links.size()) {
      piece->links[j]->rb->AddForce(kKickPerLink * forward * static_cast<float>(linkObjects), engine::ForceMode::Force);
    }
    const M_Color* colors = M_Color::I();
    for (const engine::Ref<Link>& l : piece->links) {
      const float r = engine::Random::Range(0.75f, 1.25f);
      l->rb->AddForce(kPushBack * r * forward, engine::ForceMode::Acceleration);
      l->rb->AddForce(kPushUp * Vector3(0.0f, 1.0f, 0.0f), engine::ForceMode::Acceleration);
      if (colors) FadeToDeathColor(*l, *colors);
    }
    // A template's spare links drew their scatter too: the draws that follow stay the same.
    for (std::size_t k = piece->links.size(); k < linkObjects; ++k) engine::Random::Range(0.75f, 1.25f);
  }
  if (slowDown) {
    if (Player* owner = player.Get()) owner->TweenMovementSpeed();
  }
  return piece;
}

}  // namespace game
