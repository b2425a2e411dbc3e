#pragma once
// The bot's look ahead: what lies on the road in front of the chain, and how
// each of a few held steering inputs would carry the chain past it.
//
// Each candidate input is held for the horizon. The chain's links are moved
// forward along the road at the player's speed, bending as the ChainModel
// says, from where they stand now: a link's predicted place is its present
// offset from the player plus the change of its modelled offset, in the road's
// frame at the place the player will have reached. The score of a candidate:
//  - a box to avoid that a link would enter costs kCutCost per link lost (the
//    touched link and every one above it), less for a touch later in the
//    horizon, where the prediction is looser, and half for a thrower's line
//    of fire, where a bullet is only some of the time;
//  - passing one closer than kNearMargin costs up to kNearCost;
//  - a box to take that a link enters earns kReachGain;
//  - leaning costs a little (kEffortCost x the input's squared length), and so
//    does changing the input from the last frame's (kSwitchCost x the change).
// The lowest score wins; the bot's upright controller is one of the
// candidates and wins ties, and when no candidate meets anything the bot
// stands the chain upright, so with nothing ahead (or nothing in the way) it
// does what it does without a look ahead.
#include <cstddef>
#include <vector>

#include "content/scene/ObjectKindTable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "tools/bot/ChainModel.h"

namespace engine {
class Collider;
class GameObject;
class PathFollower;
class Transform;
}  // namespace engine

namespace bot {

// What a collider ahead means to the bot.
using Role = content::BotRole;

// Which colliders are obstacles and which are prizes: any chain (the
// player's, a cut-off piece) and the road itself are ignored; otherwise the
// first object on the way up from the collider that a kind of level object
// claims as its own (GameKinds(), bot.roleOf) says, as that kind's row has it
// now (a gong taken until struck, a star until taken). Anything else in the
// level is avoided.
Role Classify(const engine::Collider& collider);

// A box in the world: centre, unit axes, half extents, and the velocity of
// its body (a bullet's flight).
struct Box {
  engine::Vector3 centre{0.0f};
  engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  engine::Vector3 half{0.5f};
  engine::Vector3 velocity{0.0f};
  Role role = Role::Avoid;
  float weight = 1.0f;  // of its cost: below 1 for a place that is only sometimes dangerous

  // From a collider's shape and its object's world transform (scale included).
  static Box Of(const engine::Collider& collider);
  // How far the point lies outside the box (0 inside).
  float Distance(const engine::Vector3& point) const;
};

// Where the road carries the player `ahead` metres from where its follower
// is now: position and the road's frame there.
struct RoadPlace {
  engine::Vector3 position{0.0f};
  engine::Vector3 right{1, 0, 0};
  engine::Vector3 up{0, 1, 0};
  engine::Vector3 forward{0, 0, 1};
};
RoadPlace PlaceAhead(const engine::PathFollower& follower, float ahead);

// The chain as it stands, for the prediction.
struct ChainNow {
  int size = 0;
  std::vector<engine::Vector3> centres;  // links' capsule centres, offsets from the player in its frame
  engine::Vector2 effectiveInput{0.0f};  // the input the chain's present bend answers to
  float speed = 0.0f;                    // the player's, metres per second
  // The input the finger gives now and how fast it moves to another (input
  // units per second; 0: at once): a far move reaches the chain later.
  engine::Vector2 fingerInput{0.0f};
  float fingerSpeed = 0.0f;
};

class LookAhead {
 public:
  static constexpr float kHorizon = 1.0f;   // s
  static constexpr int kSamples = 20;       // points in time over the horizon
  static constexpr float kCutCost = 10.0f;  // per link lost
  static constexpr float kNearMargin = 0.35f;  // m of clearance wanted
  static constexpr float kNearCost = 3.0f;
  static constexpr float kReachGain = 8.0f;
  static constexpr float kEffortCost = 0.5f;
  static constexpr float kSwitchCost = 1.0f;
  static constexpr float kRefreshSeconds = 0.1f;  // the level's colliders are gathered this often
  static constexpr float kBehind = 1.0f;          // m behind the player that a box counts as passed
  // A thrower's line of fire, where its next bullet may appear at any moment
  // (too late to lean out of its way once it is there), is avoided at this
  // share of a bullet's cost; a straight shot's line ends this far out when
  // its range does not say.
  static constexpr float kFireLineWeight = 0.5f;
  static constexpr float kFireLineLongest = 20.0f;  // m
  static constexpr float kFireLineRadius = 0.25f;   // m: the bullet's and a little more

  ChainModel model;

  // Gathers the level's colliders that matter (at most every kRefreshSeconds;
  // the bullets every time).
  void Gather(engine::GameObject* level, double now);
  // The boxes within reach of the horizon from the player at `from`, heading
  // `forward`, and not wholly behind the chain.
  std::size_t BoxesNear(const engine::Vector3& from, const engine::Vector3& forward, float reach);
  const std::vector<Box>& near() const { return m_near; }
  const std::vector<Box>& fireLines() const { return m_fireLines; }

  // Takes the chain's present state and the road ahead, for the scores that follow.
  void Prepare(const ChainNow& chain, const engine::PathFollower& follower);
  // The score of holding `input` (chain units, as springRotation) for the
  // horizon; `lastInput` is the one held in the last frame.
  float Score(const ChainNow& chain, const engine::Vector2& input, const engine::Vector2& lastInput);
  // The links the held input would lose to the boxes to avoid (0 when it passes clean).
  int LinksLost(const ChainNow& chain, const engine::Vector2& input);
  // Whether any input scored since Prepare met something (a cut, a near
  // pass, a prize): when none did, the look ahead has nothing to say.
  bool anyCost() const { return m_anyCost; }

 private:
  struct Outcome {
    int lost = 0;
    float cost = 0.0f;
  };
  Outcome Predict(const ChainNow& chain, const engine::Vector2& input);
  static Box FireLine(const content::ShotLine& line);

  struct Gathered {
    engine::Ref<engine::Collider> collider;
    Role role = Role::Avoid;
  };
  std::vector<Gathered> m_gathered;
  std::vector<Gathered> m_bullets;  // looked for every frame
  std::vector<Box> m_fireLines;     // the kinds' lines of fire, gathered with the colliders
  std::vector<content::ShotLine> m_shotLines;
  engine::Ref<engine::GameObject> m_level;
  double m_gatheredAt = -1.0;
  std::vector<Box> m_near;
  // Reused every frame so the look ahead allocates nothing once warm.
  std::vector<RoadPlace> m_places;
  std::vector<engine::Vector3> m_shapeNow;
  std::vector<engine::Vector3> m_shape;
  std::vector<float> m_hitTime;
  std::vector<int> m_hitLink;
  std::vector<float> m_clearance;
  std::vector<std::size_t> m_active;
  bool m_anyCost = false;
};

}  // namespace bot
