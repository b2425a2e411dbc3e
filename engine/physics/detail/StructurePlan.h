#pragma once
// Private: which joints the chain solver takes and which go to Bullet.
//
// A joint is a chain candidate when its translation is locked on all three
// axes and its rotation free on all three (a ball joint with a drive), its
// own body is dynamic, and the joint is not inert. Candidates are handed to
// Bullet instead when a body has two candidate joints, when a dynamic body
// has two candidate joints hanging from it (a branch), when a dynamic body
// they join also takes part in a Bullet joint, or when they close a loop;
// this is repeated until nothing changes. What is left forms serial chains,
// each rooted at the world or at a kinematic body (several chains may share
// one). A serial chain rooted at a dynamic body without a candidate joint of
// its own (a free-floating piece) goes to Bullet as well, joints and bodies,
// so that solid surfaces stop it: its bodies are listed in `freeChains` and
// never pair with each other, like the links of a solver chain. Joints are
// walked in record order, so the plan is the same on every run.
#include <vector>

#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::physics_detail {

struct ChainPlan {
  std::vector<BodyRecord*> bodies;   // [0]: the root, nullptr for the world
  std::vector<JointRecord*> joints;  // [i] joins bodies[i] to bodies[i - 1]; [0] unused
  bool freeRoot = false;
};

struct StructurePlan {
  std::vector<ChainPlan> chains;            // for the chain solver, never free
  // Serial chains of dynamic bodies on Bullet, one after another: chain k is
  // freeBodies[freeChainEnds[k - 1] (or 0) .. freeChainEnds[k]).
  std::vector<BodyRecord*> freeBodies;
  std::vector<std::size_t> freeChainEnds;
  std::vector<JointRecord*> bulletJoints;
};

// `joints` have body, connected and path (Inert, Chain for a candidate,
// Bullet) set; paths are updated in place, and the bodies' and joints'
// planning scratch is written. `plan` is filled again (kept between plans,
// so its lists are sized once).
void PlanStructure(const std::vector<JointRecord*>& joints, StructurePlan& plan);

}  // namespace engine::physics_detail
