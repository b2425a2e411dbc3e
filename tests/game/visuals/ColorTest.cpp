// Palettes, colour tweens (one per material) and the blend-mode helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/visuals/M_Color.h"
#include "game/visuals/MaterialExtensions.h"
#include "tests/support/HeadlessGame.h"

namespace {

using namespace engine;
using namespace game;
using Name = M_Color::ColorName;

// All three colours have alpha 1, so recolouring between them never exercises the alpha channel.
const Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};
const Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
const Color kStart{1.0f, 1.0f, 1.0f, 1.0f};

// The name tells which palette entry a lookup returned, even where two entries share a colour, as
// "toon blue" and "lower case" do.
std::shared_ptr<Material> Paint(const Color& c, std::string name) {
  auto m = std::make_shared<Material>(std::move(name));
  m->SetMainColor(c);
  return m;
}

// For colours caught in mid-tween, where summed frame times leave small float errors. End colours
// are compared exactly instead.
void ExpectColorNear(const Color& a, const Color& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.r, b.r, tolerance);
  EXPECT_NEAR(a.g, b.g, tolerance);
  EXPECT_NEAR(a.b, b.b, tolerance);
  EXPECT_NEAR(a.a, b.a, tolerance);
}

// The colour a linear tween should show at fraction t, computed apart from the tween code. From
// kStart to kRed at 0.5 the red channel is 1 + (0.9 - 1) * 0.5 = 0.95, and green and blue are
// 0.55.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Gives each test its own running game, an M_Color with a small set of palettes, and a white
// material to recolour. Tests start a recolour through M_Color, step frames, then read the
// material's colour and the list of running tweens.
class ColorTest : public ::testing::Test {
 protected:
  ColorTest() {
    game.assembly().LoadScene([this] {
      colors = &GameObject::Create("M_Color").AddComponent<M_Color>();
      // The repeats are deliberate: a second Blue inside "Toon", a second "Toon" palette and a
      // "toon" that differs only in case. Each has its own material name, so a lookup that picks
      // the wrong one is caught.
      colors->colors = {
          {"Toon", {{Name::Blue, Paint(kBlue, "toon blue")}, {Name::Red, Paint(kRed, "toon red")},
                    {Name::Blue, Paint(Color::Black(), "second blue")}}},
          {"Toon", {{Name::Red, Paint(Color::Black(), "second palette red")}}},
          {"toon", {{Name::Red, Paint(kBlue, "lower case")}}},
      };
    });
    target->SetMainColor(kStart);
  }

  // Whole frames at 120 per second.
  void Frames(int n) { game.Step(n); }

  // Declared first, so it is constructed before the other members and destroyed after them; the
  // target material is gone before the engine is.
  test_support::HeadlessGame game;
  M_Color* colors = nullptr;
  std::shared_ptr<Material> target = std::make_shared<Material>("target");
};

TEST_F(ColorTest, ThePaletteLookupTakesTheFirstExactMatchAtBothLevels) {
  EXPECT_EQ(colors->GetColorMaterial(Name::Blue, "Toon")->Name(), "toon blue");
  EXPECT_EQ(colors->GetColorMaterial(Name::Red, "Toon")->Name(), "toon red");
  EXPECT_EQ(colors->GetColorMaterial(Name::Red, "toon")->Name(), "lower case");
  EXPECT_EQ(M_Color::I(), colors);
}

// Lost links fade to a colour that lets the road show through.
TEST_F(ColorTest, TheDeathColourIsSeeThroughAndTakesSixTenthsOfASecond) {
  EXPECT_LT(colors->deathColor.a, 0.5f);
  EXPECT_GT(colors->deathColor.a, 0.0f);
  EXPECT_GT(colors->deathColor.b, colors->deathColor.r) << "grey-blue";
  EXPECT_EQ(colors->deathColorTime, 0.6f);
}

TEST_F(ColorTest, AnInstantRecolourSetsTheColourAtOnce) {
  colors->ChangeMaterialColor(*target, Name::Red, "Toon", false);
  EXPECT_EQ(target->MainColor(), kRed);
  EXPECT_TRUE(colors->materialAndTweens.empty());
  // This call is handed no M_Color, so the helper has to reach the palettes by itself.
  MaterialExtensions::ChangeColor(*target, Name::Blue, "Toon", false);
  EXPECT_EQ(target->MainColor(), kBlue);
}

TEST_F(ColorTest, AMissingPaletteOrColourSaysSoOnceAndChangesNothing) {
  struct Case {
    Name name;
    const char* palette;
    std::string line;
  };
  // One case for an unknown palette, one for a colour the palette lacks, and one for a colour that
  // only the other spelling holds: "toon" has just Red, and the lookup must not fall back to
  // "Toon" for Blue.
  const std::vector<Case> cases{
      {Name::Red, "Night",
       "M_Color.colors on \"M_Color\": refused \"Night\" (needs the name of a palette); no colour changes"},
      {Name::Yellow, "Toon",
       "M_Color.colors on \"M_Color\": refused Yellow (needs a colour with a material in palette \"Toon\"); no colour "
       "changes"},
      {Name::Blue, "toon",
       "M_Color.colors on \"M_Color\": refused Blue (needs a colour with a material in palette \"toon\"); no colour "
       "changes"},
  };
  for (const Case& c : cases) {
    for (const bool tween : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.palette << " " << M_Color::NameOf(c.name) << (tween ? " tweened" : ""));
      // Each of the six runs compares the whole log with one line, so lines left by the run before
      // would fail it.
      game.log().Clear();
      colors->ChangeMaterialColor(*target, c.name, c.palette, tween);
      // 15 frames are 0.125 s, longer than the 0.1 s tween, so a tween started by mistake would
      // have changed the colour by now, and a message repeated each frame would show up in the
      // log.
      Frames(15);
      EXPECT_EQ(target->MainColor(), kStart);
      EXPECT_TRUE(colors->materialAndTweens.empty());
      EXPECT_EQ(game.logLines(), std::vector<std::string>{c.line});
    }
  }
}

TEST_F(ColorTest, ATweenedRecolourIsLinearOverATenthOfASecondAndThenForgotten) {
  colors->ChangeMaterialColor(*target, Name::Red, "Toon", true);
  ASSERT_EQ(colors->materialAndTweens.size(), 1u);
  EXPECT_EQ(colors->materialAndTweens[0].material.Get(), target.get());
  Frames(6);  // 0.05 s: half way, linear
  ExpectColorNear(target->MainColor(), Lerp(kStart, kRed, 0.5f));
  // 12 frames in all make 0.1 s: the colour is exactly the palette's and the entry has left the
  // list.
  Frames(6);
  EXPECT_EQ(target->MainColor(), kRed);
  EXPECT_TRUE(colors->materialAndTweens.empty());
}

// The first tween is killed where it stands; the second runs its whole 0.1 s from there.
TEST_F(ColorTest, TwoTweenedRecoloursTwentiethOfASecondApartLeaveOneTween) {
  colors->ChangeMaterialColor(*target, Name::Red, "Toon", true);
  Frames(6);
  const Color halfway = target->MainColor();
  ExpectColorNear(halfway, Lerp(kStart, kRed, 0.5f));
  // A copy of the handle, since the second recolour replaces this entry and the old tween must
  // still be open to query.
  const Tween first = colors->materialAndTweens.at(0).tween;
  colors->ChangeMaterialColor(*target, Name::Blue, "Toon", true);
  EXPECT_FALSE(first.IsActive());
  ASSERT_EQ(colors->materialAndTweens.size(), 1u);
  Frames(6);
  // Half way again, but measured from where the first tween stopped: red goes from 0.95 to 0.525
  // on its way to 0.1. A restart from white would give 0.55.
  ExpectColorNear(target->MainColor(), Lerp(halfway, kBlue, 0.5f));
  EXPECT_EQ(colors->materialAndTweens.size(), 1u);
  Frames(5);
  // 11 of the 12 frames have run since the second recolour, so its time was not shortened by what
  // the first had used.
  EXPECT_EQ(colors->materialAndTweens.size(), 1u) << "still running at 0.092 s";
  Frames(1);
  EXPECT_EQ(target->MainColor(), kBlue);
  EXPECT_TRUE(colors->materialAndTweens.empty());
}

TEST_F(ColorTest, AnInstantRecolourDuringATweenLetsTheTweenRunOn) {
  colors->ChangeMaterialColor(*target, Name::Red, "Toon", true);
  Frames(3);
  // The instant path writes the colour and leaves the tween list alone, so the running tween
  // overwrites blue from the next frame on. A caller who wants the instant colour to last must not
  // have a tween running on that material.
  colors->ChangeMaterialColor(*target, Name::Blue, "Toon", false);
  EXPECT_EQ(target->MainColor(), kBlue);
  EXPECT_EQ(colors->materialAndTweens.size(), 1u);
  Frames(9);
  EXPECT_EQ(target->MainColor(), kRed) << "the tween kept writing to its end";
  EXPECT_TRUE(colors->materialAndTweens.empty());
}

TEST_F(ColorTest, TweensOfTwoMaterialsRunSideBySide) {
  auto other = Paint(kStart, "other");
  colors->ChangeMaterialColor(*target, Name::Red, "Toon", true);
  colors->ChangeMaterialColor(*other, Name::Blue, "Toon", true);
  // Entries are kept per material: a second recolour replaces a tween only if it is for the same
  // material.
  EXPECT_EQ(colors->materialAndTweens.size(), 2u);
  Frames(12);
  EXPECT_EQ(target->MainColor(), kRed);
  EXPECT_EQ(other->MainColor(), kBlue);
  EXPECT_TRUE(colors->materialAndTweens.empty());
}

// A material that goes mid-tween takes its tween with it; its entry goes at the next tween.
TEST_F(ColorTest, AMaterialThatGoesMidTweenLeavesNoTrace) {
  auto doomed = Paint(kStart, "doomed");
  colors->ChangeMaterialColor(*doomed, Name::Red, "Toon", true);
  Frames(3);
  // The test holds the material through this pointer alone, so the list of tweens must not keep it
  // alive.
  doomed.reset();
  game.log().Clear();
  // 3 + 12 frames run past the tween's normal end, so a late write or a complaint about the lost
  // material would have come by then.
  Frames(12);
  EXPECT_TRUE(game.logLines().empty()) << testing::PrintToString(game.logLines());
  colors->ChangeMaterialColor(*target, Name::Red, "Toon", true);
  // One entry and not two: the dead material's entry was dropped when this tween was added.
  ASSERT_EQ(colors->materialAndTweens.size(), 1u);
  EXPECT_EQ(colors->materialAndTweens[0].material.Get(), target.get());
}

// Filled by position both in StateOf and in the table of cases, so a field moved or added here
// must be moved or added there too.
struct BlendState {
  std::string renderType;
  int src;
  int dst;
  int zWrite;
  bool alphaTest;
  bool alphaBlend;
  bool premultiply;
  int queue;
};

BlendState StateOf(const Material& m) {
  // A tag that was never written reads as "(unset)", which no expected row holds, so each mode has
  // to write the tag itself.
  return {m.GetTag("RenderType", "(unset)"),    m.GetInt("_SrcBlend"),
          m.GetInt("_DstBlend"),                m.GetInt("_ZWrite"),
          m.IsKeywordEnabled("_ALPHATEST_ON"),  m.IsKeywordEnabled("_ALPHABLEND_ON"),
          m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), m.RenderQueue()};
}

// Compares field by field, so a failure names the setting that differs.
void ExpectState(const Material& m, const BlendState& e) {
  const BlendState s = StateOf(m);
  EXPECT_EQ(s.renderType, e.renderType);
  EXPECT_EQ(s.src, e.src);
  EXPECT_EQ(s.dst, e.dst);
  EXPECT_EQ(s.zWrite, e.zWrite);
  EXPECT_EQ(s.alphaTest, e.alphaTest);
  EXPECT_EQ(s.alphaBlend, e.alphaBlend);
  EXPECT_EQ(s.premultiply, e.premultiply);
  EXPECT_EQ(s.queue, e.queue);
}

TEST(MaterialExtensionsTest, TheBlendModesSetTheirTable) {
  const BlendState fade{"Transparent", 5, 10, 0, false, true, false, 3000};
  struct Case {
    const char* what;
    std::function<void(Material&)> steps;
    BlendState expected;
  };
  // The opaque rows show that ToOpaqueMode leaves the render queue alone: a new material stays at
  // 2000, one that was faded keeps 3000 and one set by hand keeps 2450. ToFadeMode does write it,
  // to 3000.
  const std::vector<Case> cases{
      {"opaque", [](Material& m) { MaterialExtensions::ToOpaqueMode(m); }, {"", 1, 0, 1, false, false, false, 2000}},
      {"fade", [](Material& m) { MaterialExtensions::ToFadeMode(m); }, fade},
      {"fade then opaque keeps queue 3000",
       [](Material& m) {
         MaterialExtensions::ToFadeMode(m);
         MaterialExtensions::ToOpaqueMode(m);
       },
       {"", 1, 0, 1, false, false, false, 3000}},
      {"opaque leaves another queue alone",
       [](Material& m) {
         m.SetRenderQueue(2450);
         MaterialExtensions::ToOpaqueMode(m);
       },
       {"", 1, 0, 1, false, false, false, 2450}},
      {"fade clears alpha test and premultiply",
       [](Material& m) {
         // Both keywords are switched on first, because on a new material they are already off and
         // clearing them could not be seen.
         m.EnableKeyword("_ALPHATEST_ON");
         m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
         MaterialExtensions::ToFadeMode(m);
       },
       fade},
      {"fade twice", [](Material& m) {
         MaterialExtensions::ToFadeMode(m);
         MaterialExtensions::ToFadeMode(m);
       },
       fade},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case and before the material, so it also hears the material's creation
    // and holds no lines from an earlier case.
    LogCapture log;
    Material m("m");
    c.steps(m);
    ExpectState(m, c.expected);
    EXPECT_TRUE(log.Lines().empty()) << "every value is one the draw takes";
  }
}

}  // namespace
