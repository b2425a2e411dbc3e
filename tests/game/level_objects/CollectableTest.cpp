// The pick-ups: a collectable link grows the chain that touches it once and
// is spent, even at the chain's limit; a star adds one to the level's count
// once, shrinks away and is destroyed, and a falling piece does not take it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/M_Ease.h"
#include "game/level_objects/link/CollectableLinkLook.h"
#include "game/level_objects/star/StarLook.h"
#include "tests/game/level_objects/LevelObjectFixture.h"

namespace level_objects_test {
namespace {

class CollectableTest : public LevelObjectTest {};

// The table covers growth below the limit, up to it, at it and across it. The pick-up has to be
// spent in all four cases, including the one where the chain gains nothing.
TEST_F(CollectableTest, APickUpGrowsTheChainOnceAndIsSpentEvenAtTheLimit) {
  struct Case {
    int startSize;
    int count;
    int sizeAfter;
  };
  // The limit is 25 links. From 23 a pick-up of 3 would give 26, so the chain stops at 25 and
  // gains 2. From 25 it gains 0.
  const Case cases[] = {{8, 1, 9}, {24, 1, 25}, {25, 1, 25}, {23, 3, 25}};
  for (const Case& k : cases) {
    SCOPED_TRACE("start size " + std::to_string(k.startSize) + ", count " + std::to_string(k.count));
    events.clear();
    haptics.Clear();
    LinkContainer& c = Chain(k.startSize);
    // Its trigger takes in links 0 to 2 at once.
    CollectableLink& pickup = BuildCollectableLink(nullptr, player->transform().position(), IdentityRotation(),
                                                   {k.count, 0});
    EXPECT_EQ(pickup.transform().parent(), &CollectableLinkContainer::I()->transform()) << "listed under its container";
    Frames(12);
    EXPECT_EQ(c.size, k.sizeAfter);
    EXPECT_TRUE(pickup.isUsed);
    EXPECT_FALSE(pickup.gameObject().activeSelf()) << "hidden, not destroyed";
    // There is one impact for each pick-up, not for each link, so the case with a count of 3 also
    // expects 1.
    EXPECT_EQ(Impacts(HapticImpact::Heavy), 1) << "one growth";
    const std::vector<Event> gained = EventsOf("links_gained");
    // The event is sent even when the chain is full. Its count is then 0, since it reports the
    // links really added and not the pick-up's own count.
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0].Text("cause"), "pickup");
    EXPECT_EQ(gained[0].Whole("count"), k.sizeAfter - k.startSize);
    EXPECT_EQ(gained[0].Whole("size"), k.sizeAfter);
    ExpectInvariants(c);
    // A spent pick-up is merely hidden, so it has to be destroyed here before the next case builds
    // its own.
    DestroyImmediate(pickup.gameObject());
    DestroyPlayer();
  }
}

TEST_F(CollectableTest, AFallingPieceTakesAPickUp) {
  LinkContainer& piece = CutOffPiece();
  const int before = piece.size;
  CollectableLink& pickup = BuildCollectableLink(nullptr, LinkAt(piece, 0) - Vector3(0.0f, 1.0f, 0.0f),
                                                 IdentityRotation(), {1, 0});
  // The pick-up sits 1 m under the piece's lowest link. The wider trigger makes sure that the
  // piece is inside it during some physics step.
  pickup.GetComponent<SphereCollider>()->SetRadius(3.0f);  // the piece flies fast
  Frames(6);
  EXPECT_TRUE(pickup.isUsed);
  EXPECT_EQ(piece.size, before + 1);
  EXPECT_EQ(chain->size, 5) << "the player's chain was 20 m away";
}

// Each case puts a star in the way of a player's chain or of a cut-off piece, and uses a second
// trigger to prove that the contact took place.
TEST_F(CollectableTest, AStarCountsOnceForAPlayersChainAndNeverForAPiece) {
  struct Case {
    const char* name;
    bool piece;
    int stars;
    Curve fade;
  };
  const Case cases[] = {
      {"several links of a player's chain in one step", false, 1, Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f)},
      // An unset curve is 0 throughout: the star shrinks by the default ease instead of holding.
      {"the same, the shrink's curve unset", false, 1, Curve()},
      {"a falling piece", true, 0, Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The ease object is shared by all cases, so each one must set its own curve.
    ease->fadeOutEase = k.fade;
    events.clear();
    stars->currentLevelStarCount = 0;
    Vector3 at;
    LinkContainer* piece = nullptr;
    if (k.piece) {
      piece = &CutOffPiece();
      at = LinkAt(*piece, 0) - Vector3(0.0f, 1.6f, 0.0f);
    } else {
      Chain(10);
      at = player->transform().position();  // its trigger spans links 1 to 3
    }
    StarCollectable& star = BuildStarCollectable(nullptr, at, IdentityRotation(), 0);
    // The reference turns false once the object is destroyed. The test relies on it afterwards,
    // when the plain reference star may no longer be used.
    const Ref<GameObject> object(star.gameObject());
    SphereCollider& trigger = *star.GetComponent<SphereCollider>();
    if (k.piece) trigger.SetRadius(3.0f);  // the piece flies fast
    // A twin of its trigger that only counts who enters.
    GameObject& twin = GameObject::Create("Twin");
    twin.transform().SetPosition(at);
    SphereCollider& twinTrigger = twin.AddComponent<SphereCollider>();
    // Copied after the star's radius may have been widened, so both triggers cover the same sphere
    // and meet the same links.
    twinTrigger.SetRadius(trigger.radius());
    twinTrigger.SetCenter(trigger.center());
    twinTrigger.SetIsTrigger(true);
    EnterCounter& seen = twin.AddComponent<EnterCounter>();
    NextPhysicsStep();
    // The second step gives the links another chance to be counted, so a star that was not spent
    // in the first would show here.
    NextPhysicsStep();
    EXPECT_EQ(stars->currentLevelStarCount, k.stars);
    EXPECT_EQ(EventsOf("star_taken").size(), static_cast<std::size_t>(k.stars));
    if (k.piece) {
      // Shows that the count of 0 comes from the star refusing the piece, not from the piece
      // missing it.
      EXPECT_GT(seen.pieceLinks, 0) << "the piece did pass through it";
      EXPECT_TRUE(star.canTrigger);
      Seconds(0.5);
      EXPECT_TRUE(object) << "an armed star stays";
      DestroyImmediate(star.gameObject());
    } else {
      // With just one link inside, a star lacking the once-only rule would also count 1 and the
      // test would prove nothing.
      EXPECT_GT(seen.playerLinks, 1) << "more than one link touched it";
      EXPECT_FALSE(star.canTrigger);
      EXPECT_FALSE(trigger.enabled()) << "a spent star's trigger does not shrink to nothing with it";
      // The scale is read 0.1 s on, while the star still exists. The further 0.25 s take it past
      // the end of its shrink.
      Seconds(0.1);
      const float scale = star.transform().localScale().x;
      EXPECT_GT(scale, 0.0f);
      EXPECT_LT(scale, 1.0f) << "shrinking";
      Seconds(0.25);
      EXPECT_FALSE(object) << "destroyed after its shrink";
      EXPECT_EQ(stars->currentLevelStarCount, 1);
    }
    DestroyImmediate(twin);
    // The player's cases leave no pieces, so this loop does its work after the falling-piece case.
    for (LinkContainer* p : Pieces()) DestroyImmediate(p->gameObject());
    DestroyPlayer();
  }
}

}  // namespace
}  // namespace level_objects_test
