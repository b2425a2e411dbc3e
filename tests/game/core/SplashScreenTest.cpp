// The splash: its open scale from the screen's shape and the time each move takes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/core/GameSceneFixture.h"

using namespace engine;
using namespace game;
using game::test::GameScene;

namespace {

struct Splash : GameScene {
  SplashScreen& splash() const { return *SplashScreen::I(); }
  float scale() const { return splashMask->transform().localScale().x; }
  void SetScale(float s) { splashMask->transform().SetLocalScale(Vector3(s)); }
  // The scene without the game flow, which would move the splash itself.
  void LoadWithoutPlay() {
    Load();
    M_Game::I()->gameObject().SetActive(false);
  }
};

// Width over height times 16/9 times 1000, in single precision, truncated.
TEST_F(Splash, TheOpenScaleFollowsTheScreensShape) {
  struct Case {
    int width, height, maxScale;
  };
  for (const Case& c : {Case{1080, 1920, 1000}, Case{720, 1280, 1000}, Case{1080, 2340, 820}, Case{1440, 3200, 799},
                        Case{1920, 1080, 3160}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    ASSERT_TRUE(Screen::SetSize(c.width, c.height));
    GameObject& go = GameObject::Create("SplashScreen");
    go.SetActive(false);  // its creation step waits until its mask is set
    SplashScreen& made = go.AddComponent<SplashScreen>();
    GameObject& hole = GameObject::Create("Hole");
    hole.transform().SetParent(&go.transform());
    hole.transform().SetLocalScale(Vector3(3.0f));
    SpriteMask& mask = hole.AddComponent<SpriteMask>();
    mask.SetEnabled(false);
    made.mask = &mask;
    go.SetActive(true);
    EXPECT_EQ(SplashScreen::II.Get(), &made);
    EXPECT_EQ(made.maxScale, c.maxScale);
    EXPECT_TRUE(mask.enabled());
    EXPECT_EQ(hole.transform().localScale(), Vector3(0.0f)) << "it starts closed";
    DestroyImmediate(go);
  }
}

// (start scale, maskSize) -> the duration, and the tween reaches its end in it.
TEST_F(Splash, EachMoveTakesItsShareOfHalfASecond) {
  struct Case {
    float from;
    int maskSize;
    float duration, to;
  };
  LoadWithoutPlay();
  for (const Case& c : {Case{0, 0, 0.0f, 0}, Case{0, 1, 0.5f, 1000}, Case{0, 7, 0.5f, 1000}, Case{0, -3, 0.5f, 1000},
                        Case{500, 0, 0.25f, 0}, Case{250, 1, 0.375f, 1000}, Case{1000, 1, 0.0f, 1000},
                        Case{1000, 0, 0.5f, 0}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << ", maskSize " << c.maskSize);
    SetScale(c.from);
    EXPECT_FLOAT_EQ(splash().TweenMask(c.maskSize, false), c.duration);
    Frames(std::max(1, static_cast<int>(c.duration * 120.0f + 0.5f)));
    EXPECT_EQ(splashMask->transform().localScale(), Vector3(c.to));
    EXPECT_FALSE(splash().maskTween.IsActive());
  }
}

TEST_F(Splash, OpeningGrowsAtAConstantRate) {
  LoadWithoutPlay();
  ASSERT_EQ(scale(), 0.0f) << "closed when the scene has loaded";
  EXPECT_EQ(splash().TweenMask(0, false), 0.0f);
  EXPECT_EQ(splash().TweenMask(1, false), 0.5f);
  for (int quarter = 1; quarter <= 4; ++quarter) {
    Frames(15);
    EXPECT_NEAR(scale(), 250.0f * static_cast<float>(quarter), 1e-2f);
  }
}

// A new move replaces the running one from wherever the mask has got to.
TEST_F(Splash, AMoveInterruptsTheRunningOne) {
  LoadWithoutPlay();
  splash().TweenMask(1, false);
  Frames(24);  // 0.2 s: 400
  EXPECT_NEAR(splash().TweenMask(0, false), 0.2f, 1e-5f);
  Frames(12);
  EXPECT_NEAR(scale(), 200.0f, 1e-2f);
  Frames(12);
  EXPECT_EQ(scale(), 0.0f);
  Frames(60);
  EXPECT_EQ(scale(), 0.0f) << "the opening does not come back";
}

TEST_F(Splash, AMoveCanAdvanceTheCurrentLevelWhenItEnds) {
  StartGameWithSplashOpen();
  splash().TweenMask(0, true);
  Frames(59);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
  Frames(1);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelEnd));
  EXPECT_EQ(LinesLike("Current progression: LevelEnd"), 1);

  // The flow's own moves never do.
  M_Game::I()->GameRetry();
  Seconds(0.65 + 0.6);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
}

}  // namespace
