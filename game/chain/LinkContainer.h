#pragma once
#include <vector>

#include "game/chain/Link.h"
#include "game/base/Cause.h"
#include "game/base/Types.h"

namespace game {

class Player;
class LineModifier;

// The root of a chain: every link object it will ever use, of which the
// first `size` are active, and the steering input its joints bend toward.
class LinkContainer : public engine::Component {
 public:
  static constexpr int maxSize = 25;

  int size = 1;                    // active links (the chain's length)
  engine::Ref<Player> player;      // empty for a cut-off piece
  std::vector<engine::Ref<Link>> links;  // chain order; active links first
  Vector2 springPositionBase{150.0f, 150.0f};  // scales the bend
  Vector2 springRotation{0.0f, 0.0f};          // steering input: x left/right, y forward/back
  engine::Ref<LineModifier> lineModifier;

  static int GetMaxSize() { return maxSize; }
  void SetSpringPosition(float horizontal, float vertical) { springRotation = {horizontal, vertical}; }
  void SetSpringPosition(const Vector2& direction) { springRotation = direction; }

  // Growth; the cause goes with the event that tells of it.
  void AddPart() { AddPart(1); }
  void AddPart(int count, Cause cause = Cause::None);
  void AddPartLoop(int count, Cause cause = Cause::None);  // one link every 0.1 s, `count` times

  // Structure
  void CacheLinks();
  void OrderLinks();
  void EnableLink(int i, bool status, bool setLocalPos);
  void AdjustLinks(bool setConnectedAnchors, bool setLocalPos);
  void SetSpringPositions();

  // Losses; the cause goes with the event that tells of it.
  void LosePartsAround(Link& link, Cause cause = Cause::None);
  void LoseRestPartsFrom(Link& link, Cause cause = Cause::None);
  void LosePartsBelow(Link& rebaseAt, bool slowDown, Cause cause = Cause::None);
  LinkContainer* CreateSlave(const std::vector<Link*>& linksToLose, Link* baseLink, bool slowDown,
                             Cause cause = Cause::None);

  // Re-levels the chain when its player passes onto the next road spline.
  void OnNextSpline();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  int m_struckLink = -1;  // the link a loss started from, for the run report
  Cause m_loopCause = Cause::None;  // what asked for the additions AddPartLoop scheduled
  // The common step of every loss; true when the link was the base and is destroyed.
  bool DetachLink(Link& link);
  // A piece made ahead takes links from the stock to hold `wanted` link objects.
  void GrowPiece(int wanted);
};

}  // namespace game
