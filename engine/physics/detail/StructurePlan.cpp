#include "engine/physics/detail/StructurePlan.h"

#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

using Path = JointRecord::Path;

bool IsDynamic(const BodyRecord* b) { return b && !b->rb->isKinematic(); }

// The counts live in the bodies' planning scratch (no maps to build on every
// cut); only bodies some joint names are read, so only those are reset.
void Count(const std::vector<JointRecord*>& joints) {
  for (const JointRecord* j : joints) {
    for (BodyRecord* b : {j->body, j->connected}) {
      if (b) b->plan = {};
    }
  }
  for (const JointRecord* j : joints) {
    if (j->path == Path::Chain) {
      ++j->body->plan.own;
      if (IsDynamic(j->connected)) ++j->connected->plan.children;
    } else if (j->path == Path::Bullet) {
      j->body->plan.inBullet = true;
      if (j->connected) j->connected->plan.inBullet = true;
    }
  }
}

int Own(const BodyRecord* b) { return b ? b->plan.own : 0; }

// Hands candidates that cannot be part of a serial chain to Bullet, until stable.
void Demote(const std::vector<JointRecord*>& joints) {
  for (bool changed = true; changed;) {
    changed = false;
    Count(joints);
    for (JointRecord* j : joints) {
      if (j->path != Path::Chain) continue;
      const bool badParent = IsDynamic(j->connected) && (j->connected->plan.children > 1 || j->connected->plan.inBullet);
      if (j->body->plan.own > 1 || j->body->plan.inBullet || badParent) {
        j->path = Path::Bullet;
        changed = true;
      }
    }
  }
}

}  // namespace

void PlanStructure(const std::vector<JointRecord*>& joints, StructurePlan& plan) {
  plan.chains.clear();
  plan.freeBodies.clear();
  plan.freeChainEnds.clear();
  plan.bulletJoints.clear();
  Demote(joints);
  // A dynamic parent's one child joint (Demote left no more than one).
  for (JointRecord* j : joints) {
    j->placed = false;
    if (j->path == Path::Chain && IsDynamic(j->connected)) j->connected->plan.hanging = j;
  }
  for (JointRecord* j : joints) {
    if (j->path != Path::Chain) continue;
    BodyRecord* root = j->connected;
    if (IsDynamic(root) && Own(root) > 0) continue;  // not the start of a chain
    ChainPlan chain;
    chain.freeRoot = IsDynamic(root);
    chain.bodies.push_back(root);
    chain.joints.push_back(nullptr);
    for (JointRecord* link = j; link && !link->placed; link = link->body->plan.hanging) {
      link->placed = true;
      chain.bodies.push_back(link->body);
      chain.joints.push_back(link);
    }
    if (chain.freeRoot) {
      // Nothing prescribes a free piece, so Bullet may solve it with real contacts.
      for (std::size_t i = 1; i < chain.joints.size(); ++i) chain.joints[i]->path = Path::Bullet;
      plan.freeBodies.insert(plan.freeBodies.end(), chain.bodies.begin(), chain.bodies.end());
      plan.freeChainEnds.push_back(plan.freeBodies.size());
      continue;
    }
    plan.chains.push_back(std::move(chain));
  }
  for (JointRecord* j : joints) {
    if (j->path == Path::Chain && !j->placed) j->path = Path::Bullet;  // a closed loop
    if (j->path == Path::Bullet) plan.bulletJoints.push_back(j);
  }
}

}  // namespace engine::physics_detail
