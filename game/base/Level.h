#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/RoadSpline.h"

namespace game {

class ContainerHolder;

// The root of every level: its road in running order, its end-of-play flags,
// and the short state machine from creation to the end of play.
class Level : public engine::Component {
 public:
  enum class Progression : std::int32_t {
    None = 0,
    Initialization = 1,
    LevelReady = 2,
    LevelStart_Stage_1 = 3,
    LevelEnd = 4,
  };
  static const char* ProgressionName(Progression p);

  engine::Ref<ContainerHolder> containerHolder;
  // Each road part appends its spline when it is created; the players'
  // followers take the whole list when they start.
  std::vector<std::shared_ptr<const engine::RoadSpline>> splines;
  bool canBeCompleted = true;  // the end of play is acted on only while set
  bool heldOnce = false;       // the player has touched the joystick in this level
  bool isSuccess = false;      // a chain reached the finish line
  // From the level's file: a second chain, the enemy, runs this level too;
  // the chains' forward speed here (0: the game's own).
  bool enemy = false;
  float movementSpeed = 0.0f;

  // Makes itself the current level while its template is still being built,
  // so the road parts and containers inside it find it.
  void Awake() override;
  void Start() override;

  void Progress();
  void ProgressDelayed(float delay);
  bool IsProgression(Progression p) const { return progression == p; }
  void SetProgression(Progression p) { progression = p; }
  Progression GetProgression() const { return progression; }

 private:
  void Enter(Progression state);

  Progression progression = Progression::None;
};

}  // namespace game
