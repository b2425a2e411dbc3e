// Losing links: the three loss operations, the invariants after each, the
// part above a cut settling onto the part below, a lost base link replaced,
// and the piece that falls away: placed where the lost links were, kicked
// backward and upward, fading to the death colour, landing on the road and
// lying there until the level goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Random.h"
#include "tests/game/chain/ChainFixture.h"
#include "tests/support/ExpectedLines.h"

namespace chain_test {
namespace {

float AngleDegrees(const Quaternion& a, const Quaternion& b) {
  return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))) * kRad2Deg;
}

class PartLossTest : public ChainTest {
 protected:
  // A player's chain of `size` links out of 30, settled for a few frames,
  // with a handle on every link object in its present order.
  LinkContainer& Chain(int size, const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
    LinkContainer& c = MakePlayer(size, 30, Vector3(0.0f), rotation);
    Frames(6);
    before.clear();
    for (const auto& l : c.links) before.emplace_back(l);
    return c;
  }
  // The link that stood at `index` before the loss.
  Link& Old(int index) const { return *before[static_cast<std::size_t>(index)]; }
  // The indices (before the loss) of the chain's active links now.
  std::vector<int> ActiveByOldIndex(const LinkContainer& c) const {
    std::vector<int> out;
    for (int i = 0; i < c.size; ++i) {
      const auto it = std::find(before.begin(), before.end(), c.links[static_cast<std::size_t>(i)]);
      out.push_back(it == before.end() ? -1 : static_cast<int>(it - before.begin()));
    }
    return out;
  }
  std::vector<Vector3> WorldPositions(const std::vector<int>& oldIndices) const {
    std::vector<Vector3> out;
    for (int i : oldIndices) out.push_back(Old(i).transform().position());
    return out;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }
  // The only piece made so far, checked against the lost links' places.
  LinkContainer& OnlyPiece(const std::vector<Vector3>& lostPlaces) {
    const std::vector<LinkContainer*> pieces = Pieces();
    EXPECT_EQ(pieces.size(), 1u);
    LinkContainer& piece = *pieces.front();
    EXPECT_EQ(piece.player.Get(), nullptr);
    EXPECT_EQ(piece.size, static_cast<int>(lostPlaces.size()));
    for (std::size_t i = 0; i < lostPlaces.size(); ++i) {
      EXPECT_NEAR(glm::length(piece.links[i]->transform().position() - lostPlaces[i]), 0.0f, 1e-4f) << i;
    }
    for (const auto& l : piece.links) {
      EXPECT_EQ(l->rb->drag(), 0.0f);
      EXPECT_EQ(l->capsuleCollider->height(), 1.0f);
      if (l->configurable) {
        EXPECT_EQ(l->configurable->angularYZDrive().positionSpring, 1000.0f);
      }
    }
    return piece;
  }

  std::vector<Ref<Link>> before;
};

struct Cut {
  const char* name;
  int struck;
  std::vector<int> lost;       // indices before the cut
  std::vector<int> remaining;  // indices before the cut, in their new order
  int upper;                   // the link above the cut, -1 for none
  bool baseLost;
};

TEST_F(PartLossTest, ACutLosesTheStruckLinkAndTwoOnEachSide) {
  const Cut cuts[] = {
      {"through the middle", 5, Range(3, 7), {0, 1, 2, 8, 9}, 8, false},
      {"at the foot", 1, Range(0, 3), Range(4, 9), 4, true},
      {"at the top", 8, Range(6, 9), Range(0, 5), -1, false},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    LinkContainer& c = Chain(10);
    const std::vector<Vector3> places = WorldPositions(cut.lost);
    const int medium = Impacts(HapticImpact::Medium);
    c.LosePartsAround(Old(cut.struck));
    EXPECT_EQ(c.size, static_cast<int>(cut.remaining.size()));
    EXPECT_EQ(ActiveByOldIndex(c), cut.remaining);
    ExpectInvariants(c);
    EXPECT_EQ(Impacts(HapticImpact::Medium), medium + 1);
    OnlyPiece(places);
    for (int i : cut.lost) {
      const Link& l = Old(i);
      EXPECT_FALSE(l.gameObject().activeSelf()) << i;
      if (i == 0 && cut.baseLost) {
        EXPECT_EQ(l.transform().parent(), nullptr);
        EXPECT_EQ(std::find(c.links.begin(), c.links.end(), before[0]), c.links.end());
      } else {
        EXPECT_EQ(l.transform().parent(), &c.transform()) << i;
      }
    }
    EXPECT_EQ(c.links.size(), cut.baseLost ? 29u : 30u);
    Frames(kFps / 10 + 1);
    EXPECT_EQ(before[0] == nullptr, cut.baseLost) << "a lost base link is destroyed after 0.1 s";
    for (const auto& piece : Pieces()) DestroyImmediate(piece->gameObject());
    DestroyPlayer();
  }
}

// Size 10, cut at link 5: the former link 8 becomes link 3, turned like link
// 2, with its anchor 2.5 down, so the part above stays where it was for
// 0.5 s and is then lowered onto link 2 over the next 0.5 s.
TEST_F(PartLossTest, ThePartAboveACutIsHeldThenLoweredOntoThePartBelow) {
  LinkContainer& c = Chain(10);
  Link& upper = Old(8);
  const Vector3 held = upper.transform().position();
  c.LosePartsAround(Old(5));
  ASSERT_EQ(upper.order, 3);
  EXPECT_GT(std::abs(glm::dot(upper.transform().rotation(), c.links[2]->transform().rotation())), 1.0f - 1e-6f);
  const Vector3 p = c.links[2]->transform().InverseTransformPoint(held);
  EXPECT_NEAR(glm::length(upper.configurable->anchor() - Vector3(-p.x, -2.5f, -p.z)), 0.0f, 1e-5f);
  Seconds(0.4);
  EXPECT_NEAR(upper.configurable->anchor().y, -2.5f, 1e-6f) << "held for 0.5 s";
  EXPECT_NEAR(glm::length(upper.transform().position() - held), 0.0f, 0.05f);
  Seconds(0.35);
  EXPECT_NEAR(upper.configurable->anchor().y, -1.25f, 0.05f) << "half way down at 0.75 s, linearly";
  Seconds(0.3);
  EXPECT_EQ(upper.configurable->anchor(), Vector3(0.0f));
  Seconds(0.5);
  const Vector3 below = c.links[2]->transform().position();
  EXPECT_NEAR(upper.transform().position().y - below.y, 0.5f, 0.01f) << "on link 2 again";
  for (int i = 1; i < c.size; ++i) {
    EXPECT_NEAR(c.links[static_cast<std::size_t>(i)]->transform().position().x, 0.0f, 0.01f) << "upright, " << i;
  }
}

// Size 10, bent a little to the right, cut at link 1: the former link 4 is
// the new kinematic base and the chain is moved onto it: local (0, 0.5, 0),
// upright, after 1.0 s. The base turns back the short way.
TEST_F(PartLossTest, ALostBaseIsReplacedAndTheChainSettlesOnTheRoad) {
  LinkContainer& c = Chain(10);
  c.SetSpringPosition(0.2f, 0.0f);
  Seconds(1.0);
  c.SetSpringPosition(0.0f, 0.0f);
  Link& newBase = Old(4);
  c.LosePartsAround(Old(1));
  ASSERT_EQ(c.links[0].Get(), &newBase);
  EXPECT_TRUE(newBase.rb->isKinematic());
  EXPECT_EQ(newBase.configurable.Get(), nullptr);
  auto leaning = [&] {
    return AngleDegrees(newBase.transform().localRotation(), Quaternion(1, 0, 0, 0));
  };
  const float lean = leaning();
  EXPECT_GT(lean, 5.0f);
  float most = 0.0f;
  for (int frame = 0; frame < kFps + 6; ++frame) {
    Frames(1);
    most = std::max(most, leaning());
  }
  EXPECT_LT(most, lean + 0.5f) << "no turn the long way round";
  EXPECT_NEAR(glm::length(newBase.transform().localPosition() - Vector3(0, 0.5f, 0)), 0.0f, 1e-4f);
  EXPECT_LT(std::abs(glm::dot(newBase.transform().localRotation(), Quaternion(1, 0, 0, 0))), 1.0f + 1e-6f);
  EXPECT_GT(std::abs(glm::dot(newBase.transform().localRotation(), Quaternion(1, 0, 0, 0))), 1.0f - 1e-6f);
  Seconds(0.5);
  for (int i = 0; i < c.size; ++i) {
    const Vector3 local = c.links[static_cast<std::size_t>(i)]->transform().localPosition();
    EXPECT_NEAR(local.y, 0.5f + 0.5f * static_cast<float>(i), 0.01f) << i;
    EXPECT_NEAR(local.x, 0.0f, 0.01f) << i;
  }
  ExpectInvariants(c);
}

TEST_F(PartLossTest, LosingTheRestKeepsTheLinksBelowAsTheyWere) {
  LinkContainer& c = Chain(10);
  std::vector<const ConfigurableJoint*> joints;
  for (int i = 1; i < 6; ++i) joints.push_back(Old(i).configurable.Get());
  const std::vector<Vector3> places = WorldPositions(Range(6, 9));
  c.LoseRestPartsFrom(Old(6));
  EXPECT_EQ(c.size, 6);
  EXPECT_EQ(ActiveByOldIndex(c), Range(0, 5));
  ExpectInvariants(c);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(Old(i).configurable.Get(), joints[static_cast<std::size_t>(i) - 1]) << i;
  // The lost links are spares again, numbered from 6 on after the rest.
  for (int i = 6; i <= 9; ++i) EXPECT_GE(Old(i).order, 6);
  EXPECT_EQ(c.links[29].Get(), &Old(9));
  OnlyPiece(places);
  EXPECT_EQ(Impacts(HapticImpact::Medium), 1);
}

TEST_F(PartLossTest, LosingTheRestFromTheFootLosesTheWholeChain) {
  for (const int struck : {0, 1}) {
    SCOPED_TRACE(struck);
    level->SetProgression(Level::Progression::LevelStart_Stage_1);
    log.Clear();
    LinkContainer& c = Chain(10);
    c.LoseRestPartsFrom(Old(struck));
    EXPECT_TRUE(log.Contains("Rest return"));
    EXPECT_EQ(c.size, 0);
    ExpectInvariants(c);
    EXPECT_TRUE(level->IsProgression(Level::Progression::LevelEnd)) << "the level ends";
    EXPECT_FALSE(c.enabled());
    EXPECT_EQ(Pieces().back()->size, 10);
    for (const auto& piece : Pieces()) DestroyImmediate(piece->gameObject());
    DestroyPlayer();
  }
}

struct Below {
  const char* name;
  int rebaseAt;   // index before the loss; 10 is the first spare
  int sizeAfter;
};

TEST_F(PartLossTest, LosingTheLinksBelowMakesANewBase) {
  const Below cases[] = {
      {"below link 2", 2, 8},
      {"below the top link: it goes too", 9, 0},
      {"below the first spare: everything", 10, 0},
  };
  for (const Below& b : cases) {
    SCOPED_TRACE(b.name);
    level->SetProgression(Level::Progression::LevelStart_Stage_1);
    LinkContainer& c = Chain(10);
    Link& rebase = Old(b.rebaseAt);
    c.LosePartsBelow(rebase, false);
    EXPECT_EQ(c.size, b.sizeAfter);
    ExpectInvariants(c);
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Pieces().front()->size, 10 - b.sizeAfter);
    if (b.sizeAfter > 0) {
      EXPECT_EQ(c.links[0].Get(), &rebase);
      EXPECT_TRUE(rebase.rb->isKinematic());
      EXPECT_EQ(rebase.configurable.Get(), nullptr);
      EXPECT_TRUE(level->IsProgression(Level::Progression::LevelStart_Stage_1));
      Frames(2);
      EXPECT_EQ(rebase.gameObject().GetComponent<ConfigurableJoint>(), nullptr);
    } else {
      EXPECT_TRUE(level->IsProgression(Level::Progression::LevelEnd));
    }
    for (const auto& piece : Pieces()) DestroyImmediate(piece->gameObject());
    DestroyPlayer();
  }
}

struct Kick {
  const char* name;
  int lostFrom;     // LoseRestPartsFrom this link...
  int cutAt;        // ...or LosePartsAround this one (-1: not)
  int lost;
  int kickedIndex;  // the piece's link that takes the kick
  float tolerance;  // N s: a piece cut out of the middle rubs on the chain above and below it
};

// The player faces +x. The kicked link gets -50 f x 30 (the piece
// template's link objects), however many links are lost; every link of the
// piece gets -100 r f and 100 up as accelerations, r in [0.75, 1.25]. After
// the first step the piece's momentum along f is the sum of those pushes,
// and the kicked link leads the way back (a piece cut out of the middle
// loses a little of it rubbing on the chain's links above and below).
TEST_F(PartLossTest, APieceIsKickedBackwardAndPushedUp) {
  const Kick kicks[] = {
      {"the rest from link 6", 6, -1, 4, 0, 1e-3f},
      {"the rest from link 8", 8, -1, 2, 0, 1e-3f},
      {"a cut at link 5", -1, 5, 5, 2, 1.0f},
  };
  const Quaternion facingX = Euler(0, 90, 0);
  const Vector3 f(1, 0, 0);
  for (const Kick& k : kicks) {
    SCOPED_TRACE(k.name);
    LinkContainer& c = Chain(10, facingX);
    Random::InitState(99);
    if (k.cutAt >= 0) {
      c.LosePartsAround(Old(k.cutAt));
    } else {
      c.LoseRestPartsFrom(Old(k.lostFrom));
    }
    Random::InitState(99);
    float pushes = 0.0f;
    for (int i = 0; i < 30; ++i) {
      const float r = Random::Range(0.75f, 1.25f);
      if (i < k.lost) pushes += -100.0f * r * 0.02f;
    }
    LinkContainer& piece = *Pieces().front();
    ASSERT_EQ(piece.size, k.lost);
    NextPhysicsStep();
    float momentum = 0.0f;
    int fastest = -1;
    float fastestSpeed = 0.0f;
    for (int i = 0; i < piece.size; ++i) {
      const Rigidbody& rb = *piece.links[static_cast<std::size_t>(i)]->rb;
      const float along = glm::dot(rb.velocity(), f);
      momentum += rb.mass() * along;
      if (-along > fastestSpeed) {
        fastestSpeed = -along;
        fastest = i;
      }
      EXPECT_NEAR(glm::dot(rb.velocity(), Vector3(0, 0, 1)), 0.0f, 0.05f) << "no push sideways";
    }
    EXPECT_NEAR(momentum, -50.0f * 30.0f * 0.02f + pushes, k.tolerance);
    EXPECT_EQ(fastest, k.kickedIndex);
    for (const auto& p : Pieces()) DestroyImmediate(p->gameObject());
    DestroyPlayer();
  }
}

// Each link of the piece fades on its own material to the death colour;
// the chain it came from keeps its colour.
TEST_F(PartLossTest, APieceFadesToTheDeathColour) {
  LinkContainer& c = Chain(10);
  c.LoseRestPartsFrom(Old(6));
  LinkContainer& piece = *Pieces().front();
  Seconds(colors->deathColorTime + 0.05);
  for (const auto& l : piece.links) {
    const Color now = l->meshRenderer->material().GetColor("_Color");
    EXPECT_EQ(now, colors->deathColor);
  }
  const Color kept = c.links[0]->meshRenderer->material().GetColor("_Color");
  EXPECT_NE(kept, colors->deathColor);
}

// The piece falls onto the road, tumbles and lies on it, never more than a
// link's radius below its surface, until the level is destroyed with it.
TEST_F(PartLossTest, APieceLandsOnTheRoadAndLiesThereUntilTheLevelGoes) {
  LinkContainer& c = Chain(10);
  c.LoseRestPartsFrom(Old(3));
  Ref<LinkContainer> piece = Pieces().front();
  ASSERT_EQ(piece->size, 7);
  float lowest = 10.0f;
  bool flew = false;
  for (int frame = 0; frame < 8 * kFps; ++frame) {
    Frames(1);
    for (int i = 0; i < piece->size; ++i) {
      const Vector3 p = piece->links[static_cast<std::size_t>(i)]->transform().position();
      lowest = std::min(lowest, p.y);
      flew = flew || p.z < -1.0f;
    }
  }
  EXPECT_TRUE(flew) << "kicked backward";
  EXPECT_GT(lowest, -kLinkRadius) << "never through the road";
  for (int i = 0; i < piece->size; ++i) {
    const Link& l = *piece->links[static_cast<std::size_t>(i)];
    EXPECT_LT(l.transform().position().y, kLinkRadius + 0.1f) << "lying, link " << i;
    EXPECT_LT(glm::length(l.rb->velocity()), 0.05f) << "at rest, link " << i;
  }
  EXPECT_EQ(Knots(*piece), 7u) << "its line follows it";
  DestroyImmediate(level->gameObject());
  EXPECT_EQ(piece.Get(), nullptr);
}

}  // namespace
}  // namespace chain_test
