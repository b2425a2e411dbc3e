// What drives the level bar: the current player's way along the road, the
// road up to the stairs filling a fifth of the bar and the stairs the rest.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/economy/LevelBar.h"
#include "game/flow/LevelBarDriver.h"
#include "game/level_objects/stair/Stair.h"
#include "tests/game/core/GameSceneFixture.h"

namespace game::test {
namespace {

class LevelBarDriverTest : public GameScene {
 protected:
  // Ten steps of 5 m on the last 50 m of the road (z 150 to 200). They stand
  // beside the road, out of the chain's way: the bar measures them along it.
  static void AddStairs(engine::GameObject& level) {
    RoadPart* last = level.GetComponentsInChildren<RoadPart>(true).back();
    for (int i = 0; i < 10; ++i) {
      const float top = 0.5f * static_cast<float>(i + 1);
      engine::GameObject& step =
          TriggerBox(level, "Step_" + std::to_string(i), {40.0f, top, 152.5f + 5.0f * static_cast<float>(i)},
                                {5.0f, top, 5.0f});
      step.AddComponent<Stair>().roadPart = last;
    }
  }

  void SetUp() override {
    if (withStairs) {
      for (LevelPlan& level : plan.levels) level.extra = AddStairs;
    }
    Load();
    BuildBar();
    Frames(kFirstLevelFrame);
    Seconds(0.5);
    ASSERT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
  }

  // The bar with three star markers, all out, and its driver.
  void BuildBar() {
    engine::Canvas& canvas = engine::Canvas::Create("BarCanvas");
    engine::RectTransform& rect = engine::RectTransform::Create("Bar", *canvas.rectTransform());
    slider = &rect.gameObject().AddComponent<engine::Slider>();
    engine::GameObject& holder = engine::GameObject::Create("LevelBar");
    LevelBar& bar = holder.AddComponent<LevelBar>();
    bar.slider = slider;
    for (int i = 0; i < 3; ++i) {
      engine::RectTransform& markerRect = engine::RectTransform::Create("Star_" + std::to_string(i), rect);
      StarBar& marker = markerRect.gameObject().AddComponent<StarBar>();
      marker.rectTransform = &markerRect;
      marker.imageOn = &engine::RectTransform::Create("On", markerRect).gameObject().AddComponent<engine::UiImage>();
      marker.imageOff = &engine::RectTransform::Create("Off", markerRect).gameObject().AddComponent<engine::UiImage>();
      marker.imageOn->SetEnabled(false);
      bar.stars.emplace_back(&marker);
    }
    driver = &holder.AddComponent<LevelBarDriver>();
  }

  void PutPlayerAt(std::size_t part, float distance) {
    player()->pathFollower->SetPosition(part, distance);
    Frames(1);
  }
  int Stars() const { return M_Star::I()->currentLevelStarCount; }

  bool withStairs = true;
  engine::Ref<engine::Slider> slider;
  engine::Ref<LevelBarDriver> driver;
};

class LevelBarDriverWithoutStairsTest : public LevelBarDriverTest {
 protected:
  LevelBarDriverWithoutStairsTest() { withStairs = false; }
};

TEST_F(LevelBarDriverTest, TheStairsAreMeasuredFromTheFootOfTheFirstStepToTheFarEdgeOfTheLast) {
  EXPECT_NEAR(driver->stairsFoot(), 150.0f, 0.01f);
  EXPECT_NEAR(driver->stairsTop(), 200.0f, 0.01f);
}

TEST_F(LevelBarDriverTest, TheRoadFillsAFifthOfTheBarAndTheStairsTheRestWithTheStarsOnTheStairs) {
  struct Place {
    std::size_t part;
    float distance;
    float value;
    int stars;
  };
  const Place places[] = {
      {0, 0.0f, 0.0f, 0},
      {0, 75.0f, 0.1f, 0},
      {1, 50.0f, 0.2f, 0},   // the foot of the stairs
      {1, 62.5f, 0.4f, 1},   // a quarter of the way up
      {1, 75.0f, 0.6f, 2},
      {1, 90.0f, 0.84f, 3},
      {1, 70.0f, 0.52f, 1},  // the player went back: so does the bar
      {1, 100.0f, 1.0f, 3},  // the top of the last step
  };
  for (const Place& p : places) {
    SCOPED_TRACE("part " + std::to_string(p.part) + " at " + std::to_string(p.distance));
    PutPlayerAt(p.part, p.distance);
    EXPECT_NEAR(slider->value(), p.value, 1e-3f);
    EXPECT_EQ(Stars(), p.stars);
  }
}

TEST_F(LevelBarDriverTest, TheBarGrowsWithThePlayerAndNeverGoesBackWhileItRuns) {
  Touch();
  Frames(2);
  Lift();
  float last = slider->value();
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    EXPECT_GE(slider->value(), last) << "frame " << frame;
    last = slider->value();
  }
  EXPECT_GT(last, 0.0f);
}

TEST_F(LevelBarDriverTest, ANewLevelTakesTheBarBackToZeroWithEveryMarkerOut) {
  PutPlayerAt(1, 90.0f);
  ASSERT_EQ(Stars(), 3);
  const Level* old = level();
  M_Game::I()->GameRetry();
  Seconds(1.0);
  ASSERT_NE(level(), old);
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(Stars(), 0);
  for (const engine::Ref<StarBar>& marker : LevelBar::I()->stars) EXPECT_FALSE(marker->imageOn->enabled());
}

TEST_F(LevelBarDriverTest, FromTheFrameAfterTheLevelEndsTheBarStandsStill) {
  PutPlayerAt(1, 75.0f);
  EndLevel(true);
  PutPlayerAt(1, 80.0f);  // the frame the level ends still counts
  EXPECT_NEAR(slider->value(), 0.68f, 1e-3f);
  PutPlayerAt(1, 95.0f);
  EXPECT_NEAR(slider->value(), 0.68f, 1e-3f);
}

TEST_F(LevelBarDriverWithoutStairsTest, ALevelWithoutStairsFillsAFifthOfTheBarOverItsRoad) {
  EXPECT_NEAR(driver->stairsFoot(), 200.0f, 0.01f);
  PutPlayerAt(1, 0.0f);
  EXPECT_NEAR(slider->value(), 0.1f, 1e-3f);
  PutPlayerAt(1, 100.0f);
  EXPECT_NEAR(slider->value(), 0.2f, 1e-3f);
  EXPECT_EQ(Stars(), 0);
}

}  // namespace
}  // namespace game::test
