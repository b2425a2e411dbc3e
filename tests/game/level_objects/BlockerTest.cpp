// Blockers and their holders: once per player, the cuts of both removal
// types at the chain's base and top, falling pieces passing through, the
// holder laid out from its values, and a built holder cutting a running chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/level_objects/blocker/BlockerHolder.h"
#include "game/level_objects/LightHapticCollision.h"
#include "game/level_objects/blocker/BlockerLook.h"
#include "tests/game/level_objects/LevelObjectFixture.h"
#include "tests/support/ExpectNear.h"

namespace level_objects_test {
namespace {

using Removal = Blocker::RemovalType;
using Holder = BlockerHolder::HolderType;

using test_support::ExpectNear;

class BlockerTest : public LevelObjectTest {};

// Five links overlap one blocker in the same step, yet a single cut and a single record of the
// player may result. Both removal types run through the same steps, so the once-per-player rule is
// shown not to depend on how much is cut.
TEST_F(BlockerTest, ActsOncePerPlayerHoweverManyLinksTouchItInOneStep) {
  for (Removal removal : {Removal::Single, Removal::Rest}) {
    SCOPED_TRACE(removal == Removal::Single ? "Single" : "Rest");
    // The event list lives as long as the test, so without this the second pass would also find
    // the first pass's links_lost event.
    events.clear();
    LinkContainer& c = Chain(10);
    // Links 3 to 7 all begin to overlap it in the same step.
    Blocker& blocker = BlockerAt((LinkAt(c, 3) + LinkAt(c, 7)) * 0.5f, {0.6f, 2.1f, 0.6f}, removal);
    NextPhysicsStep();
    std::vector<Event> lost = EventsOf("links_lost");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].Text("cause"), "blocker");
    // Which of the overlapping links is reported first is left open, so any index from 3 to 7 is
    // accepted and the expected size is worked out from the one reported.
    const long long touched = lost[0].Whole("link");
    EXPECT_GE(touched, 3);
    EXPECT_LE(touched, 7);
    // Single takes the touched link and two on each side. Every link from 3 to 7 of 10 has those
    // neighbours, so 5 always remain. Rest takes the touched link and all above it, so the number
    // left equals the touched index: touching link 3 leaves links 0 to 2.
    EXPECT_EQ(c.size, removal == Removal::Single ? 5 : touched);
    EXPECT_EQ(blocker.affectedPlayers, (std::vector<Ref<Player>>{player}));
    // The part above a cut settles down through the blocker: recorded, nothing more.
    Seconds(1.5);
    EXPECT_EQ(EventsOf("links_lost").size(), 1u);
    EXPECT_EQ(Pieces().size(), 1u);
    ExpectInvariants(c);
    // Both passes share one scene. A blocker or piece left behind would touch the next chain or be
    // counted by the next Pieces() check.
    DestroyImmediate(blocker.gameObject());
    for (LinkContainer* piece : Pieces()) DestroyImmediate(piece->gameObject());
    DestroyPlayer();
  }
}

TEST_F(BlockerTest, EachOfTwoChainsIsCutOnce) {
  LinkContainer& first = MakePlayer(10, 30, {0.0f, 0.0f, 0.0f});
  // MakePlayer points the fixture's player at the newest one, so the first must be saved before
  // the second call.
  Player* firstPlayer = player;
  LinkContainer& second = MakePlayer(10, 30, {1.5f, 0.0f, 0.0f});
  Frames(6);
  // Across both chains at the height of their link 5.
  Blocker& blocker = BlockerAt({0.75f, LinkAt(first, 5).y, 0.0f}, {2.4f, 0.1f, 0.6f}, Removal::Single);
  Seconds(1.5);
  EXPECT_EQ(first.size, 5);
  EXPECT_EQ(second.size, 5);
  EXPECT_EQ(EventsOf("links_lost").size(), 2u);
  ASSERT_EQ(blocker.affectedPlayers.size(), 2u);
  // The order in which the two players were recorded is left open, so each is searched for instead
  // of compared by position.
  EXPECT_NE(std::find(blocker.affectedPlayers.begin(), blocker.affectedPlayers.end(), Ref<Player>(firstPlayer)),
            blocker.affectedPlayers.end());
  EXPECT_NE(std::find(blocker.affectedPlayers.begin(), blocker.affectedPlayers.end(), Ref<Player>(player)),
            blocker.affectedPlayers.end());
}

// Each case lets one blocker touch exactly one link of a fresh chain of 10, then compares the
// chain, the event, the piece and the log with the table.
TEST_F(BlockerTest, CutsAtTheChainsBaseAndTop) {
  struct Case {
    const char* name;
    Removal removal;
    int link;       // the one link the blocker touches, of 10
    int sizeAfter;
    int lost;       // links in the piece (0: no piece)
    bool restReturn;
  };
  // Single's five-link cut is clipped at the chain's ends: link 0 loses 0 to 2 and link 9 loses 7
  // to 9, so 3 go and 7 stay. Rest at link 9 loses just that one. Rest at link 1 would leave a
  // single link, but there the whole chain of 10 goes, as it does at link 0. None still records
  // the player but cuts nothing.
  const Case cases[] = {
      {"Single at the base", Removal::Single, 0, 7, 3, false},
      {"Single at the top", Removal::Single, 9, 7, 3, false},
      {"Rest at the base", Removal::Rest, 0, 0, 10, true},
      {"Rest at link 1", Removal::Rest, 1, 0, 10, true},
      {"Rest at the top", Removal::Rest, 9, 9, 1, false},
      {"None", Removal::None, 5, 10, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    events.clear();
    log.Clear();
    // A case that empties the chain moves the level to LevelEnd. Without putting the stage back,
    // the next such case would pass its LevelEnd check on the old value.
    level->SetProgression(Level::Progression::LevelStart_Stage_1);
    LinkContainer& c = Chain(10);
    // Taken before the cut, because the check further down compares the number of link objects
    // with this one.
    const std::size_t linkObjects = c.links.size();
    // Thin enough to touch only that link.
    Blocker& blocker = BlockerAt(LinkAt(c, k.link), {0.6f, 0.1f, 0.6f}, k.removal);
    NextPhysicsStep();
    EXPECT_EQ(c.size, k.sizeAfter);
    EXPECT_EQ(blocker.affectedPlayers, (std::vector<Ref<Player>>{player})) << "recorded whatever it cuts";
    // This log line is expected just where Rest takes the whole chain, at links 0 and 1, and must
    // be absent in the other cases.
    EXPECT_EQ(log.Contains("Rest return"), k.restReturn);
    const std::vector<Event> lost = EventsOf("links_lost");
    // This must be an ASSERT: the lines below read lost[0], which does not exist if no event came.
    ASSERT_EQ(lost.size(), k.lost > 0 ? 1u : 0u);
    if (k.lost > 0) {
      EXPECT_EQ(lost[0].Whole("count"), k.lost);
      EXPECT_EQ(lost[0].Text("cause"), "blocker");
      ASSERT_EQ(Pieces().size(), 1u);
      EXPECT_EQ(Pieces().front()->size, k.lost);
    }
    if (k.sizeAfter == 0) {
      EXPECT_TRUE(level->IsProgression(Level::Progression::LevelEnd)) << "the chain's last link ends the level";
    } else {
      Seconds(0.2);  // a lost base link object is gone after 0.1 s
      // The size and the list of link objects are separate: a cut lowers c.size while c.links
      // keeps its length. The exception is Single at link 0, where the lost base object leaves the
      // list, so exactly one fewer remains.
      EXPECT_EQ(c.links.size(), k.link == 0 && k.removal == Removal::Single ? linkObjects - 1 : linkObjects);
      ExpectInvariants(c);
    }
    DestroyImmediate(blocker.gameObject());
    for (LinkContainer* piece : Pieces()) DestroyImmediate(piece->gameObject());
    DestroyPlayer();
  }
}

TEST_F(BlockerTest, AFallingPieceTouchingASecondBlockerDoesNothing) {
  LinkContainer& piece = CutOffPiece();
  const int pieceSize = piece.size;
  // Cutting the piece off produced a links_lost event of its own, which has to go before the test
  // can expect none.
  events.clear();
  // The box is 3 m on each side and centred on the piece's lowest link, so the moving piece cannot
  // miss it. Rest is used because it would cut at whichever link touched.
  Blocker& second = BlockerAt(LinkAt(piece, 0), {3.0f, 3.0f, 3.0f}, Removal::Rest);
  EnterCounter& seen = second.gameObject().AddComponent<EnterCounter>();
  Frames(12);
  // Without this count the checks below would also pass if the piece had never reached the
  // blocker.
  EXPECT_GT(seen.pieceLinks, 0) << "the piece did pass through it";
  EXPECT_EQ(seen.playerLinks, 0);
  EXPECT_TRUE(second.affectedPlayers.empty());
  EXPECT_EQ(piece.size, pieceSize);
  EXPECT_EQ(Pieces().size(), 1u) << "no new piece";
  EXPECT_TRUE(EventsOf("links_lost").empty());
  EXPECT_EQ(chain->size, 5);
}

// Builds a holder from each set of values and compares its bars and blocker with positions and
// scales worked out by hand.
TEST_F(BlockerTest, TheHolderIsLaidOutFromItsValues) {
  struct Case {
    const char* name;
    BlockerHolderValues values;
    std::vector<Vector3> scales;  // of each bar, in order
    Vector3 blockerAt;            // from the holder's origin
    Vector3 blockerUp;
  };
  auto values = [](Holder type, int height, int width, int height2, int thickness, bool mirrored) {
    BlockerHolderValues v;
    v.holderType = type;
    v.height = height;
    v.width = width;
    v.height_2 = height2;
    v.thickness = thickness;
    v.mirrored = mirrored;
    return v;
  };
  // One unit of height or width is 0.25 m and one of thickness 0.05 m: height 10 gives a bar of
  // 2.5, width 4 one of 1.0, thickness 2 gives 0.1. With three bars the last hangs down from the
  // end of the second: 12 units up is 3.0, less 6 units is 1.5, so the blocker sits at (2, 1.5, 0)
  // and points down. The two-bar types ignore height_2, here 7. Mirroring negates x.
  const Case cases[] = {
      {"two bars", values(Holder::Single, 10, 4, 7, 2, false), {{0.1f, 2.5f, 0.1f}, {0.1f, 1.0f, 0.1f}},
       {1.0f, 2.5f, 0.0f}, {1, 0, 0}},
      {"two bars, mirrored", values(Holder::Rest_Vertical, 10, 4, 7, 2, true), {{0.1f, 2.5f, 0.1f}, {0.1f, 1.0f, 0.1f}},
       {-1.0f, 2.5f, 0.0f}, {-1, 0, 0}},
      {"three bars", values(Holder::Rest_Horizontal, 12, 8, 6, 4, false),
       {{0.2f, 3.0f, 0.2f}, {0.2f, 2.0f, 0.2f}, {0.2f, 1.5f, 0.2f}}, {2.0f, 1.5f, 0.0f}, {0, -1, 0}},
  };
  // An origin away from zero makes a mix-up of local and world positions show.
  const Vector3 origin(3.0f, 0.0f, 7.0f);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BlockerHolder& holder = BuildBlockerHolder(nullptr, origin, IdentityRotation(), k.values);
    std::vector<HolderPart*> bars = {holder.partVertical.Get(), holder.partHorizontal.Get()};
    if (HolderPart* third = holder.partVertical_2.Get()) bars.push_back(third);
    // Checks that the third bar exists just where the case expects one, and keeps the loop below
    // from indexing past k.scales.
    ASSERT_EQ(bars.size(), k.scales.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
      ExpectNear(bars[i]->transform().localScale(), k.scales[i], 1e-4f, "bar scale");
    }
    ExpectNear(holder.partHorizontal->transform().position(), holder.partVertical->endPos->position(), 1e-4f, "joined");
    // Subtracting the origin is enough to get the local offset because the holder is built without
    // rotation.
    ExpectNear(holder.blocker->transform().position() - origin, k.blockerAt, 1e-4f, "blocker at the end");
    ExpectNear(holder.blocker->transform().up(), k.blockerUp, 1e-4f, "blocker along the last bar");
    EXPECT_EQ(holder.blocker->transform().parent(), &holder.transform()) << "the blocker stays under its holder";
    EXPECT_NE(holder.partVertical->GetComponent<LightHapticCollision>(), nullptr) << "the bars buzz";
    ASSERT_NE(BlockerHolderContainer::I(), nullptr);
    EXPECT_TRUE(BlockerHolderContainer::I()->Contains(holder)) << "the holder is listed";
    EXPECT_EQ(holder.transform().parent(), &BlockerHolderContainer::I()->transform());
    DestroyImmediate(holder.gameObject());
  }
}

TEST_F(BlockerTest, HolderValuesOutOfRangeAreBroughtIntoIt) {
  BlockerHolderValues v;
  v.height = 0;
  v.thickness = 25;
  v.blockerSize = {0.4f, -1.0f, 0.4f};
  BlockerHolder& holder = BuildBlockerHolder(nullptr, Vector3(0.0f), IdentityRotation(), v);
  EXPECT_EQ(holder.height, 1);
  EXPECT_EQ(holder.thickness, 20);
  // The scale follows from the corrected values, not the given ones: 1 x 0.25 m is 0.25 high and
  // 20 x 0.05 m is 1.0 thick.
  ExpectNear(holder.partVertical->transform().localScale(), {1.0f, 0.25f, 1.0f}, 1e-4f, "height 1, thickness 20");
  EXPECT_TRUE(log.Contains("BlockerHolder BlockerHolder: height 0 is outside 1..50; 1 used"));
  EXPECT_TRUE(log.Contains("BlockerHolder BlockerHolder: thickness 25 is outside 1..20; 20 used"));
  // One negative component discards the whole size: the default is used for all three axes, not
  // just for y.
  EXPECT_EQ(holder.blocker->GetComponent<BoxCollider>()->size(), BlockerHolderValues{}.blockerSize);
}

// The chain runs past a holder beside the road whose blocker reaches into
// its path at the height of link 3.
TEST_F(BlockerTest, ABuiltHolderCutsAChainRunningIntoIt) {
  // Unlike the tests above, nothing is placed on the chain: the player is carried along z until
  // the chain meets the built holder.
  LinkContainer& c = Chain(10);
  BlockerHolderValues v;
  v.height = 8;   // 2 m up
  v.width = 6;    // 1.5 m across, ending 0.5 m before the chain's line
  v.thickness = 4;
  BuildBlockerHolder(nullptr, {-2.0f, 0.0f, 3.0f}, IdentityRotation(), v);
  // 120 frames of 0.05 m take the player from z 0 to 5.95, well past the holder at z 3.
  for (int f = 0; f < 120; ++f) {
    player->transform().SetPosition({0.0f, 0.0f, 0.05f * static_cast<float>(f)});
    Frames(1);
  }
  const std::vector<Event> lost = EventsOf("links_lost");
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].Text("cause"), "blocker");
  EXPECT_EQ(lost[0].Whole("link"), 3) << "the link at the blocker's height";
  // The touched link 3 goes with two on each side, links 1 to 5, which leaves 5 of 10.
  EXPECT_EQ(c.size, 5);
}

}  // namespace
}  // namespace level_objects_test
