/*
 * Builds tweens from member getters and setters, or from a plain field, and checks what reaches
 * the live engine objects. Each test makes Gauge components in a headless game, starts tweens
 * through Tweens and advances the game's own manager by hand. Gauge's setters report to a Writes
 * counter that outlives the component, so a test can still tell whether anything was written after
 * the target was destroyed. LogCapture shows whether a dying or absent target is silent or
 * reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/HeadlessGame.h"

namespace engine {
namespace {

// Counts the writes that reach a Gauge; it lives outside the component, so it
// can be read after the component is gone.
struct Writes {
  int count = 0;
};

// One property of each tween value type, with the getter and setter shapes
// components have: by value, by const reference, and a plain field.
class Gauge : public Component {
 public:
  // Keeps a reference, so the counter must outlive the gauge.
  explicit Gauge(Writes& writes) : m_writes(writes) {}

  int count() const { return m_count; }
  void SetCount(int v) { Note(m_count, v); }
  float level() const { return m_level; }
  void SetLevel(float v) { Note(m_level, v); }
  const Vector2& offset() const { return m_offset; }
  void SetOffset(const Vector2& v) { Note(m_offset, v); }
  Vector3 place() const { return m_place; }
  void SetPlace(const Vector3& v) { Note(m_place, v); }
  Color tint() const { return m_tint; }
  void SetTint(Color v) { Note(m_tint, v); }

  float shown = 0;  // a field, tweened without accessors
  std::vector<std::string> completions;
  void Filled() { completions.push_back("filled"); }

 private:
  // The gauge's setters all go through here, so the count equals the number of setter calls.
  // Assigning `shown` directly leaves it unchanged.
  template <typename T>
  void Note(T& field, const T& v) {
    field = v;
    ++m_writes.count;
  }
  Writes& m_writes;
  int m_count = 0;
  float m_level = 0;
  Vector2 m_offset{0, 0};
  Vector3 m_place{0, 0, 0};
  Color m_tint{0, 0, 0, 0};
};

// An engine object that is not a component (as a material is).
class Dial : public Object {
 public:
  float angle() const { return m_angle; }
  void SetAngle(float v) { m_angle = v; }

 private:
  float m_angle = 0;
};

// The harness's tween system holds the current manager; the tests advance it
// by hand, between frames, to read each value at a chosen time.
class PropertyTweenTest : public testing::Test {
 protected:
  // The returned reference is good only until the gauge's game object is destroyed; tests that
  // destroy it read the counter afterwards, not the gauge.
  Gauge& MakeGauge(const std::string& name = "gauge") {
    return GameObject::Create(name).AddComponent<Gauge>(writes);
  }

  Writes writes;  // before the game: its gauges write here until they go
  test_support::HeadlessGame game;
  // Members are initialised in declaration order, so this must stay below `game`, which it refers
  // into.
  TweenManager& manager = game.assembly().tweens().manager();
};

TEST_F(PropertyTweenTest, EveryValueTypeIsWrittenThroughItsSetter) {
  Gauge& g = MakeGauge();
  // Linear replaces the default ease so that half the time gives half the change: 10 becomes 5,
  // 0.8 becomes 0.4.
  Tweens::To(g, &Gauge::count, &Gauge::SetCount, 10, 1).SetEase(Ease::Linear);
  Tweens::To(g, &Gauge::level, &Gauge::SetLevel, 0.8f, 1).SetEase(Ease::Linear);
  Tweens::To(g, &Gauge::offset, &Gauge::SetOffset, Vector2(4, -2), 1).SetEase(Ease::Linear);
  Tweens::To(g, &Gauge::place, &Gauge::SetPlace, Vector3(2, 4, 6), 1).SetEase(Ease::Linear);
  Tweens::To(g, &Gauge::tint, &Gauge::SetTint, Color(1, 0.5f, 0, 1), 1).SetEase(Ease::Linear);
  Tweens::To(g, &Gauge::shown, 2.0f, 1).SetEase(Ease::Linear);
  manager.Advance(0.5f);
  EXPECT_EQ(g.count(), 5);
  EXPECT_FLOAT_EQ(g.level(), 0.4f);
  EXPECT_EQ(g.offset(), Vector2(2, -1));
  EXPECT_EQ(g.place(), Vector3(1, 2, 3));
  EXPECT_EQ(g.tint(), Color(0.5f, 0.25f, 0, 0.5f));
  EXPECT_FLOAT_EQ(g.shown, 1.0f);
  EXPECT_EQ(writes.count, 5);  // the field is written directly
  manager.Advance(0.5f);
  EXPECT_EQ(g.count(), 10);
  EXPECT_FLOAT_EQ(g.level(), 0.8f);
  EXPECT_EQ(g.offset(), Vector2(4, -2));
  EXPECT_EQ(g.place(), Vector3(2, 4, 6));
  EXPECT_EQ(g.tint(), Color(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(g.shown, 2.0f);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(PropertyTweenTest, TheTargetIsTiedSoTheTweenDiesQuietlyWithIt) {
  Gauge& g = MakeGauge();
  // No SetTarget call is made: passing the gauge itself is what ties the tween to it.
  Tween fill = Tweens::To(g, &Gauge::level, &Gauge::SetLevel, 1.0f, 1).OnComplete([] {
    ADD_FAILURE() << "completed after its target was destroyed";
  });
  manager.Advance(0.5f);
  EXPECT_TRUE(fill.IsActive());
  // Taken after the half-time write, so any later difference means the dead gauge was written to.
  const int before = writes.count;
  LogCapture log;
  // Takes effect at once, so `g` must not be used below; the handle reports inactive before the
  // manager advances again.
  DestroyImmediate(g.gameObject());
  EXPECT_FALSE(fill.IsActive());
  manager.Advance(0.25f);
  manager.Advance(1.0f);
  EXPECT_EQ(writes.count, before);
  EXPECT_EQ(manager.ActiveCount(), 0u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PropertyTweenTest, TheAccessorsCheckTheObjectEvenWhenTheTweenIsRetargeted) {
  Gauge& g = MakeGauge();
  GameObject& other = GameObject::Create("other");
  // SetTarget replaces the tie to the gauge, so the gauge's death no longer ends the tween. Only
  // the accessors' own check then stands between the tween and a destroyed object.
  Tween t = Tweens::To(g, &Gauge::level, &Gauge::SetLevel, 1.0f, 1).SetTarget(other);
  manager.Advance(0.25f);
  const int before = writes.count;
  DestroyImmediate(g.gameObject());
  manager.Advance(0.25f);  // still alive (its target is `other`), but writes nothing
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(writes.count, before);
}

TEST_F(PropertyTweenTest, TakesTheTargetByReferencePointerOrRefAndAnyEngineObject) {
  Gauge& g = MakeGauge();
  Gauge* pointer = &g;
  const Ref<Gauge> ref(g);
  Tweens::To(pointer, &Gauge::count, &Gauge::SetCount, 4, 1).SetEase(Ease::Linear);
  Tweens::To(ref, &Gauge::level, &Gauge::SetLevel, 2.0f, 1).SetEase(Ease::Linear);
  // A local object that no GameObject owns, which shows that the target need not be a component.
  // At half time its angle is 90 * 0.5 = 45.
  Dial dial;
  Tween turn = Tweens::To(dial, &Dial::angle, &Dial::SetAngle, 90.0f, 1).SetEase(Ease::Linear);
  manager.Advance(0.5f);
  EXPECT_EQ(g.count(), 2);
  EXPECT_FLOAT_EQ(g.level(), 1.0f);
  EXPECT_FLOAT_EQ(dial.angle(), 45.0f);
  EXPECT_TRUE(turn.IsActive());
}

TEST_F(PropertyTweenTest, NoTargetLogsOneLineAndMakesNoTween) {
  Gauge& g = MakeGauge();
  // Made while the gauge is alive, so after the destruction it is a reference to something gone,
  // not one that was empty from the start.
  Ref<Gauge> gone(g);
  DestroyImmediate(g.gameObject());
  LogCapture log;
  const Tween fromRef = Tweens::To(gone, &Gauge::level, &Gauge::SetLevel, 1.0f, 1);
  Gauge* none = nullptr;
  // Null is refused by the field form and the blendable form too, with the same message as the
  // dead Ref above.
  const Tween fromPointer = Tweens::BlendableBy(none, &Gauge::shown, 1.0f, 1);
  EXPECT_FALSE(fromRef.IsActive());
  EXPECT_FALSE(fromPointer.IsActive());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Tweens: the target is gone; no tween created",
                                                    "Tweens: the target is gone; no tween created"}));
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(PropertyTweenTest, BlendableAndEulerFormsFollowTheirValueTweenRules) {
  Gauge& g = MakeGauge();
  g.SetPlace({0, 350, 0});
  // Each blendable tween adds its own share: at half time 1 + 2 = 3, at the end 2 + 4 = 6. Two
  // plain tweens would overwrite each other instead.
  Tweens::BlendableBy(g, &Gauge::level, &Gauge::SetLevel, 2.0f, 1).SetEase(Ease::Linear);
  Tweens::BlendableBy(g, &Gauge::level, &Gauge::SetLevel, 4.0f, 1).SetEase(Ease::Linear);
  // From 350 to 10 the shorter turn is +20, so the path runs to 370 and passes 360 at half time.
  // The last write is the requested 10, not 370.
  Tweens::EulerTo(g, &Gauge::place, &Gauge::SetPlace, Vector3(0, 10, 0), 1).SetEase(Ease::Linear);
  manager.Advance(0.5f);
  EXPECT_FLOAT_EQ(g.level(), 3.0f);                 // both changes add up
  EXPECT_NEAR(g.place().y, 360.0f, 1e-4f);          // the shorter way, through 360
  manager.Advance(0.5f);
  EXPECT_FLOAT_EQ(g.level(), 6.0f);
  EXPECT_EQ(g.place(), Vector3(0, 10, 0));
}

TEST_F(PropertyTweenTest, ABoundCompletionRunsOnlyWhileItsComponentLives) {
  Gauge& shown = MakeGauge("shown");
  Gauge& listener = MakeGauge("listener");
  Gauge& doomed = MakeGauge("doomed");
  // Bind ties the callback to the listener, while the tween stays tied to `shown`; the two
  // lifetimes are separate.
  Tweens::To(shown, &Gauge::level, &Gauge::SetLevel, 1.0f, 1).OnComplete(Bind(listener, &Gauge::Filled));
  Tweens::To(shown, &Gauge::count, &Gauge::SetCount, 3, 1).OnComplete(Bind(doomed, &Gauge::Filled));
  // Destroyed before the tween completes, so its callback must be dropped. The tween that carries
  // it still takes count to 3.
  DestroyImmediate(doomed.gameObject());
  manager.Advance(1.0f);
  EXPECT_EQ(listener.completions, std::vector<std::string>{"filled"});
  EXPECT_EQ(shown.count(), 3) << "the tween itself is tied to its own target, not to the listener";
}

}  // namespace
}  // namespace engine
