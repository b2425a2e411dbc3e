// The gong on the road, struck by real chains running into it: its bonus
// arrives one link every tenth of a second, once per player, and its disc
// flies off as a body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "game/level_objects/gong/Gong.h"
#include "game/level_objects/gong/GongLook.h"
#include "tests/game/level_objects/GongAndThrowerScene.h"

using namespace engine;
using namespace game;
using game::test::LevelPlan;
using game::test::RecordedEvent;

namespace {

constexpr float kGongZ = 6.0f;  // the chains stand at z 0 and reach it 0.6 s after they set off

class GongOnTheRoad : public game::test::GongAndThrowerScene {
 protected:
  // A level with its gong container and one gong of `count` across the road at kGongZ.
  static LevelPlan GongLevel(int count, GongLook look = {}) {
    LevelPlan lp("Gong");
    lp.extra = [count, look](GameObject& root) {
      GameObject& container = Child(root, GongContainer::kSceneObjectName);
      container.AddComponent<GongContainer>().type = LevelObject::Type::Gong;
      BuildGong(&root.transform(), {0.0f, 0.0f, kGongZ}, IdentityRotation(), count, look);
    };
    return lp;
  }
  Gong& gong() const { return *level()->GetComponentInChildren<Gong>(); }
  Rigidbody& disc() const { return *gong().rb; }
  // Runs frames until the gong has been struck (at most 2 s).
  void RunUntilStruck() {
    Run();
    for (int f = 0; f < 240 && Events("gong_struck").empty(); ++f) Frames(1);
    ASSERT_FALSE(Events("gong_struck").empty()) << "the chain never struck the gong";
  }
};

TEST_F(GongOnTheRoad, RegistersUnderItsContainerAndShowsItsBonus) {
  struct Case {
    int count;
    const char* label;
  };
  for (const Case& c : {Case{5, "+5"}, Case{12, "+12"}, Case{0, "+0"}}) {
    SCOPED_TRACE(c.label);
    StartLevel(GongLevel(c.count));
    GongContainer* container = GongContainer::I();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->objects.size(), 1u);
    EXPECT_EQ(container->objects[0].Get(), static_cast<LevelObject*>(&gong()));
    EXPECT_EQ(gong().transform().parent(), &container->transform());
    EXPECT_EQ(gong().text->text(), c.label);
    EXPECT_TRUE(disc().isKinematic()) << "it hangs still until struck";
  }
}

// Every link of the chain's front runs into the disc within a step or two:
// one bonus, one push, and the links come 0.1 s apart from the strike on,
// each as its own gain named after the gong, up to the chain's cap of 25.
TEST_F(GongOnTheRoad, ItsLinksArriveOnePerTenthOfASecondUpToTheCap) {
  struct Case {
    int startSize;
    int count;
    std::vector<long long> sizes;  // after each addition
  };
  for (const Case& c : {Case{8, 5, {9, 10, 11, 12, 13}}, Case{23, 5, {24, 25, 25, 25, 25}},
                        Case{8, 3, {9, 10, 11}}}) {
    SCOPED_TRACE("start size " + std::to_string(c.startSize) + ", count " + std::to_string(c.count));
    events.clear();
    plan.startSize = c.startSize;
    StartLevel(GongLevel(c.count));
    RunUntilStruck();
    const double struck = Events("gong_struck")[0].time;
    Seconds(1.0);
    const std::vector<RecordedEvent> struckEvents = Events("gong_struck");
    ASSERT_EQ(struckEvents.size(), 1u) << "once per player";
    EXPECT_EQ(struckEvents[0].Int("owner"), 1);
    EXPECT_EQ(struckEvents[0].Int("count"), c.count);
    EXPECT_EQ(gong().affectedPlayers, (std::vector<Ref<Player>>{player()}));

    const std::vector<RecordedEvent> gains = Events("links_gained");
    ASSERT_EQ(gains.size(), c.sizes.size());
    for (std::size_t k = 0; k < gains.size(); ++k) {
      SCOPED_TRACE("addition " + std::to_string(k));
      const double due = struck + 0.1 * static_cast<double>(k + 1);
      EXPECT_GE(gains[k].time, due - 1e-9);
      EXPECT_LT(gains[k].time, due + kFrame - 1e-9) << "on the first frame past its time";
      EXPECT_EQ(gains[k].Text("cause"), "gong");
      EXPECT_EQ(gains[k].Int("owner"), 1);
      EXPECT_EQ(gains[k].Int("size"), c.sizes[k]);
    }
    EXPECT_EQ(player()->linkContainer->size, c.sizes.back());
  }
}

// The disc becomes a free body at the strike and leaves along the gong's
// forward axis at the knock's speed, falling under gravity; the frame stays.
// Far below the road it is switched off.
TEST_F(GongOnTheRoad, TheStruckDiscFliesOffAsABody) {
  StartLevel(GongLevel(5));
  const Vector3 hung = disc().transform().position();
  const Vector3 frame = gong().transform().Find("Frame")->position();
  RunUntilStruck();
  NextStep();
  EXPECT_FALSE(disc().isKinematic());
  EXPECT_NEAR(disc().velocity().z, Gong::kKnockSpeed, 1.0f);
  EXPECT_NEAR(disc().velocity().x, 0.0f, 0.5f);
  const double from = engine.time().time;
  const Vector3 at = disc().transform().position();
  Seconds(0.5);
  const float t = static_cast<float>(engine.time().time - from);
  const Vector3 now = disc().transform().position();
  EXPECT_NEAR(now.z - at.z, Gong::kKnockSpeed * t, 1.5f);
  EXPECT_LT(now.y, hung.y - 0.5f * 9.81f * 0.4f * 0.4f) << "it falls";
  EXPECT_EQ(gong().transform().Find("Frame")->position(), frame);
  EXPECT_TRUE(disc().gameObject().activeSelf());
  Seconds(3.5);  // 50 m of fall take 3.2 s
  EXPECT_FALSE(disc().gameObject().activeSelf()) << "gone once it has fallen far below the road";
}

// The player's and the enemy's chains, 2.5 m apart, strike a wide gong
// side by side in the same step: each gets the bonus and each strike pushes
// the disc.
TEST_F(GongOnTheRoad, StruckByTwoPlayersEachGetsItsOwnBonus) {
  plan.multiPlayer = true;
  GongLook wide;
  wide.discRadius = 1.6f;
  wide.frameWidth = 3.9f;
  wide.frameHeight = 3.5f;
  StartLevel(GongLevel(4, wide));
  RunUntilStruck();
  NextStep();
  Seconds(1.0);
  const std::vector<RecordedEvent> struck = Events("gong_struck");
  ASSERT_EQ(struck.size(), 2u);
  EXPECT_EQ(struck[0].time, struck[1].time) << "in the same step";
  EXPECT_EQ(gong().affectedPlayers.size(), 2u);
  EXPECT_EQ(player()->linkContainer->size, 12);
  EXPECT_EQ(enemy()->linkContainer->size, 12);
  int gainsOfEach[3] = {0, 0, 0};
  for (const RecordedEvent& e : Events("links_gained")) ++gainsOfEach[e.Int("owner")];
  EXPECT_EQ(gainsOfEach[1], 4);
  EXPECT_EQ(gainsOfEach[2], 4);
  EXPECT_GT(disc().transform().position().z - kGongZ, 1.5f * Gong::kKnockSpeed * 1.0f) << "pushed twice";
}

// Things that are not a player's links touch the disc: a plain ball and a
// link of a cut-off piece (a chain without a player) fall onto it.
TEST_F(GongOnTheRoad, OnlyAPlayersLinksStrikeIt) {
  StartLevel(GongLevel(5));
  const Vector3 centre = disc().transform().position();
  const float rest = centre.y + 0.9f + 0.2f;  // a ball of radius 0.2 lying on the disc's top edge
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition(centre + Vector3(-0.4f, 1.5f, 0.0f));
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>().SetRadius(0.2f);
  GameObject& piece = GameObject::Create("Piece");
  piece.SetActive(false);  // a bare holder: only its missing player matters
  LinkContainer& pieceChain = piece.AddComponent<LinkContainer>();
  GameObject& pieceLink = GameObject::Create("PieceLink");
  pieceLink.transform().SetPosition(centre + Vector3(0.4f, 1.5f, 0.0f));
  pieceLink.AddComponent<Rigidbody>();
  pieceLink.AddComponent<SphereCollider>().SetRadius(0.2f);
  pieceLink.AddComponent<Link>().linkContainer = &pieceChain;
  Seconds(1.0);
  EXPECT_NEAR(ball.transform().position().y, rest, 0.05f) << "it came to lie on the disc";
  EXPECT_NEAR(pieceLink.transform().position().y, rest, 0.05f);
  EXPECT_TRUE(gong().affectedPlayers.empty());
  EXPECT_TRUE(Events("gong_struck").empty());
  EXPECT_TRUE(disc().isKinematic());
  EXPECT_EQ(player()->linkContainer->size, 8);
}

// A count below zero is refused in one line and gives nothing; the disc is still knocked away.
TEST_F(GongOnTheRoad, ANegativeCountGivesNothing) {
  StartLevel(GongLevel(-3));
  EXPECT_EQ(LinesLike("Gong.count on \"Gong\": refused -3 (needs a whole number >= 0); the gong gives nothing"), 1);
  EXPECT_EQ(gong().text->text(), "+0");
  RunUntilStruck();
  Seconds(1.0);
  EXPECT_TRUE(Events("links_gained").empty());
  EXPECT_EQ(player()->linkContainer->size, 8);
  EXPECT_FALSE(disc().isKinematic());
  EXPECT_GT(disc().transform().position().z, kGongZ + 20.0f);
}

}  // namespace
