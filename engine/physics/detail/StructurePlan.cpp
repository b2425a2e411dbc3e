#include "engine/physics/detail/StructurePlan.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

using Path = JointRecord::Path;

bool IsDynamic(const BodyRecord* b) { return b && !b->rb->isKinematic(); }

struct Counts {
  std::unordered_map<const BodyRecord*, int> own;       // candidate joints on a body
  std::unordered_map<const BodyRecord*, int> children;  // candidates hanging from a dynamic body
  std::unordered_set<const BodyRecord*> inBullet;       // bodies of Bullet joints

  void Take(const std::vector<JointRecord*>& joints) {
    own.clear();
    children.clear();
    inBullet.clear();
    // Sized once: a cut plans again with every joint of every piece.
    own.reserve(joints.size());
    children.reserve(joints.size());
    inBullet.reserve(joints.size());
    for (const JointRecord* j : joints) {
      if (j->path == Path::Chain) {
        ++own[j->body];
        if (IsDynamic(j->connected)) ++children[j->connected];
      } else if (j->path == Path::Bullet) {
        inBullet.insert(j->body);
        if (j->connected) inBullet.insert(j->connected);
      }
    }
  }
  int Own(const BodyRecord* b) const {
    const auto it = own.find(b);
    return it == own.end() ? 0 : it->second;
  }
  int Children(const BodyRecord* b) const {
    const auto it = children.find(b);
    return it == children.end() ? 0 : it->second;
  }
};

// Hands candidates that cannot be part of a serial chain to Bullet, until stable.
void Demote(const std::vector<JointRecord*>& joints, Counts& counts) {
  for (bool changed = true; changed;) {
    changed = false;
    counts.Take(joints);
    for (JointRecord* j : joints) {
      if (j->path != Path::Chain) continue;
      const bool badParent = IsDynamic(j->connected) &&
                             (counts.Children(j->connected) > 1 || counts.inBullet.count(j->connected) > 0);
      if (counts.Own(j->body) > 1 || counts.inBullet.count(j->body) > 0 || badParent) {
        j->path = Path::Bullet;
        changed = true;
      }
    }
  }
}

}  // namespace

StructurePlan PlanStructure(const std::vector<JointRecord*>& joints) {
  Counts counts;
  Demote(joints, counts);
  std::unordered_map<const BodyRecord*, JointRecord*> hangingFrom;  // dynamic parent -> its one child joint
  hangingFrom.reserve(joints.size());
  for (JointRecord* j : joints) {
    if (j->path == Path::Chain && IsDynamic(j->connected)) hangingFrom[j->connected] = j;
  }
  StructurePlan plan;
  std::unordered_set<const JointRecord*> placed;
  placed.reserve(joints.size());
  for (JointRecord* j : joints) {
    if (j->path != Path::Chain) continue;
    BodyRecord* root = j->connected;
    if (IsDynamic(root) && counts.Own(root) > 0) continue;  // not the start of a chain
    ChainPlan chain;
    chain.freeRoot = IsDynamic(root);
    chain.bodies.push_back(root);
    chain.joints.push_back(nullptr);
    for (JointRecord* link = j; link && placed.insert(link).second;) {
      chain.bodies.push_back(link->body);
      chain.joints.push_back(link);
      const auto next = hangingFrom.find(link->body);
      link = next == hangingFrom.end() ? nullptr : next->second;
    }
    if (chain.freeRoot) {
      // Nothing prescribes a free piece, so Bullet may solve it with real contacts.
      for (std::size_t i = 1; i < chain.joints.size(); ++i) chain.joints[i]->path = Path::Bullet;
      plan.freeChains.push_back(std::move(chain.bodies));
      continue;
    }
    plan.chains.push_back(std::move(chain));
  }
  for (JointRecord* j : joints) {
    if (j->path == Path::Chain && placed.count(j) == 0) j->path = Path::Bullet;  // a closed loop
    if (j->path == Path::Bullet) plan.bulletJoints.push_back(j);
  }
  return plan;
}

}  // namespace engine::physics_detail
