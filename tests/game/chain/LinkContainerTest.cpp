// The chain's structure and growth: collecting, numbering and stacking the
// links at start, the line's knots, growth clamped at 25 and by the link
// objects there are, growth in steps, the end of a chain, and re-levelling
// at a new road spline.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/chain/ChainFixture.h"

namespace chain_test {
namespace {

using LinkContainerTest = ChainTest;

TEST_F(LinkContainerTest, AtStartTheFirstLinksStandStackedNamedAndOnTheLine) {
  LinkContainer& c = MakePlayer(8, 30);
  ASSERT_EQ(c.links.size(), 30u);
  ExpectInvariants(c);
  for (int i = 0; i < 8; ++i) {
    const Transform& t = c.links[static_cast<std::size_t>(i)]->transform();
    EXPECT_NEAR(t.localPosition().y, 0.5f + 0.5f * static_cast<float>(i), 1e-4f) << i;
    EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-4f) << i;
  }
  EXPECT_EQ(Impacts(HapticImpact::Heavy), 0);
}

TEST_F(LinkContainerTest, AStartSizeBeyondTheLinkObjectsIsClampedWithOneLogLine) {
  LinkContainer& c = MakePlayer(8, 5);
  EXPECT_EQ(c.size, 5);
  ExpectInvariants(c);
  EXPECT_TRUE(log.Contains("LinkContainer on Chain: size 8 is more than its 5 link objects; clamped"));
}

TEST_F(LinkContainerTest, AChainOfOneHasItsSingleKnotAtTheOrigin) {
  LinkContainer& c = MakePlayer(1, 5);
  ExpectInvariants(c);
  ASSERT_EQ(Knots(c), 1u);
  // The knot follows the link after each frame.
  EXPECT_EQ(c.lineModifier->spline.Knot(0).position, c.links[0]->transform().localPosition());
}

// A link being activated stands 0.5 along the up of the link below it and
// is turned like it.
TEST_F(LinkContainerTest, ANewLinkIsStackedAlongTheUpOfTheOneBelow) {
  LinkContainer& c = MakePlayer(3, 10);
  Transform& below = c.links[2]->transform();
  below.SetLocalRotation(Euler(0, 0, 30));
  const Vector3 expected = below.localPosition() + 0.5f * below.up();
  c.EnableLink(3, true, false);
  const Transform& added = c.links[3]->transform();
  EXPECT_NEAR(glm::length(added.localPosition() - expected), 0.0f, 1e-5f);
  EXPECT_GT(std::abs(glm::dot(added.localRotation(), below.localRotation())), 1.0f - 1e-6f);
  EXPECT_TRUE(c.links[3]->gameObject().activeSelf());
  // Already active: nothing moves.
  below.SetLocalRotation(Euler(0, 0, 0));
  c.EnableLink(3, true, true);
  EXPECT_NEAR(glm::length(added.localPosition() - expected), 0.0f, 1e-5f);
}

struct Growth {
  const char* name;
  int startSize, linkObjects, count;
  int sizeAfter;
  std::vector<int> sparkling;  // links whose effect plays, highest first
};

TEST_F(LinkContainerTest, GrowthAddsLinksKnotsAndEffectsWithinItsLimits) {
  const Growth cases[] = {
      {"8 + 3", 8, 30, 3, 11, {10, 9, 8}},
      {"24 + 3 stops at 25", 24, 30, 3, 25, {24, 23, 22}},
      {"25 + 1 stays", 25, 30, 1, 25, {24}},
      {"2 + 5 with 3 links", 2, 3, 5, 3, {2, 1, 0}},
      {"30 + 1 comes down to 25", 30, 40, 1, 25, {24}},
  };
  for (const Growth& g : cases) {
    SCOPED_TRACE(g.name);
    LinkContainer& c = MakePlayer(g.startSize, g.linkObjects);
    ASSERT_EQ(Knots(c), static_cast<std::size_t>(g.startSize));
    const int heavy = Impacts(HapticImpact::Heavy);
    c.AddPart(g.count);
    EXPECT_EQ(c.size, g.sizeAfter);
    ExpectInvariants(c);
    for (std::size_t i = 0; i < c.links.size(); ++i) {
      const bool sparkles = std::find(g.sparkling.begin(), g.sparkling.end(), static_cast<int>(i)) != g.sparkling.end();
      EXPECT_EQ(c.links[i]->onEnableParticle->IsPlaying(), sparkles) << "link " << i;
    }
    EXPECT_EQ(Impacts(HapticImpact::Heavy), heavy + 1) << "one heavy impact, grown or not";
    // The new links stand on the chain.
    Frames(1);
    for (int i = 1; i < c.size; ++i) {
      const Transform& t = c.links[static_cast<std::size_t>(i)]->transform();
      const Transform& below = c.links[static_cast<std::size_t>(i) - 1]->transform();
      EXPECT_NEAR(t.localPosition().y - below.localPosition().y, 0.5f, 1e-3f) << i;
    }
    DestroyPlayer();
  }
}

TEST_F(LinkContainerTest, GrowthOfLessThanOneLinkIsRefused) {
  LinkContainer& c = MakePlayer(8, 30);
  c.AddPart(0);
  EXPECT_EQ(c.size, 8);
  EXPECT_TRUE(log.Contains("LinkContainer.AddPart on Chain: count 0 is below 1; nothing added"));
  EXPECT_EQ(Impacts(HapticImpact::Heavy), 0);
}

// One link every 0.1 s: 9 after 0.1 s, 13 after 0.5 s, then no more.
TEST_F(LinkContainerTest, GrowthInStepsAddsOneLinkEveryTenthOfASecond) {
  LinkContainer& c = MakePlayer(8, 30);
  c.AddPartLoop(5);
  Frames(kFps / 10 - 1);
  EXPECT_EQ(c.size, 8);
  Frames(1);
  EXPECT_EQ(c.size, 9);
  Frames(4 * kFps / 10);
  EXPECT_EQ(c.size, 13);
  Frames(kFps);
  EXPECT_EQ(c.size, 13);
  EXPECT_EQ(Impacts(HapticImpact::Heavy), 5);
  ExpectInvariants(c);
}

// The scheduled calls are clamped as they come: 23 + 5 reaches 25 and stays.
TEST_F(LinkContainerTest, GrowthInStepsStopsAtTheLimit) {
  LinkContainer& c = MakePlayer(23, 30);
  c.AddPartLoop(5);
  Frames(kFps);
  EXPECT_EQ(c.size, 25);
  EXPECT_EQ(Impacts(HapticImpact::Heavy), 5);
  ExpectInvariants(c);
}

TEST_F(LinkContainerTest, AChainWithoutLinksStopsItselfAndTheLevel) {
  LinkContainer& c = MakePlayer(4, 10);
  ASSERT_TRUE(follower->enabled());
  c.size = 0;
  c.OrderLinks();
  EXPECT_FALSE(follower->enabled());
  EXPECT_FALSE(c.enabled());
  EXPECT_FALSE(c.lineModifier->gameObject().activeSelf());
  EXPECT_TRUE(level->IsProgression(Level::Progression::LevelEnd));
  EXPECT_TRUE(log.Contains("Current progression: LevelEnd"));
}

// Link 0 at local (0.3, 0.8, -0.2): every link, spares included, comes down
// by 0.3; after 0.1 s the base stands at (0, 0.5, 0) with no local rotation.
TEST_F(LinkContainerTest, ANewSplineBringsTheBaseBackUnderTheChain) {
  LinkContainer& c = MakePlayer(6, 10);
  Transform& base = c.links[0]->transform();
  base.SetLocalPosition({0.3f, 0.8f, -0.2f});
  base.SetLocalRotation(Euler(0, 20, 5));
  Frames(3);
  std::vector<Vector3> before;
  for (const auto& l : c.links) before.push_back(l->transform().localPosition());
  c.OnNextSpline();
  for (std::size_t i = 0; i < c.links.size(); ++i) {
    EXPECT_NEAR(glm::length(c.links[i]->transform().localPosition() - (before[i] - Vector3(0, 0.3f, 0))), 0.0f, 1e-5f)
        << i;
  }
  Frames(kFps / 10);
  EXPECT_NEAR(glm::length(base.localPosition() - Vector3(0, 0.5f, 0)), 0.0f, 1e-5f);
  EXPECT_GT(std::abs(glm::dot(base.localRotation(), Quaternion(1, 0, 0, 0))), 1.0f - 1e-6f);
  Seconds(1.0);
  for (int i = 1; i < c.size; ++i) {
    EXPECT_NEAR(c.links[static_cast<std::size_t>(i)]->transform().localPosition().x, 0.0f, 0.01f) << i;
  }
}

}  // namespace
}  // namespace chain_test
