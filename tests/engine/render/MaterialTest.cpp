/*
 * Checks a material as a store of named values with guarded setters. Reads of a missing property
 * give zero, and names the material knows are range-checked on writing: a bad value leaves the old
 * one in place and logs one line. Clones copy the values but are separate objects, and handles to
 * them notice when they are deleted. Where log lines are counted, the capture is created before
 * the call that should write them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine::test {
namespace {

TEST(Material, StartsOpaqueWhiteInTheGeometryQueue) {
  const Material m("Link");
  EXPECT_EQ(m.MainColor(), Color::White());
  EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
  EXPECT_EQ(m.GetInt("_DstBlend"), 0);
  EXPECT_EQ(m.GetInt("_ZWrite"), 1);
  EXPECT_EQ(m.RenderQueue(), 2000);
  EXPECT_TRUE(m.Keywords().empty());
  EXPECT_EQ(m.GetTag("RenderType"), "");
  // The second argument is returned when the tag is not set, so it does not show that the material
  // holds "Opaque".
  EXPECT_EQ(m.GetTag("RenderType", "Opaque"), "Opaque");
}

TEST(Material, MissingPropertiesReadAsZero) {
  const Material m;
  // The Has call is how a missing property is told from one that was set to zero.
  EXPECT_FALSE(m.HasColor("_EmissionColor"));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Clear());
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
  EXPECT_EQ(m.GetInt("_Mode"), 0);
}

TEST(Material, FadeSettingsRoundTrip) {
  Material m;
  m.SetOverrideTag("RenderType", "Transparent");
  m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
  m.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
  m.SetInt("_ZWrite", 0);
  // Disabling a keyword that was never enabled is allowed and leaves it off.
  m.DisableKeyword("_ALPHATEST_ON");
  m.EnableKeyword("_ALPHABLEND_ON");
  m.SetRenderQueue(3000);
  m.SetFloat("_Glossiness", 0.25f);
  // "_Color" and the main colour are one value: MainColor() reads back what is written here.
  m.SetColor("_Color", {1, 0, 0, 0.5f});
  EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
  EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
  EXPECT_EQ(m.GetInt("_DstBlend"), 10);
  EXPECT_EQ(m.GetInt("_ZWrite"), 0);
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_EQ(m.RenderQueue(), 3000);
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(m.MainColor(), Color(1, 0, 0, 0.5f));
  m.DisableKeyword("_ALPHABLEND_ON");
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
}

TEST(Material, CloneIsASeparateObjectWithEqualValues) {
  Material original("Chain");
  original.SetMainColor({0.2f, 0.4f, 0.6f, 1});
  original.SetRenderQueue(2450);
  original.EnableKeyword("_RIM");
  original.SetOverrideTag("RenderType", "Opaque");
  std::unique_ptr<Material> clone = original.Clone();
  EXPECT_EQ(clone->Name(), "Chain (Instance)");
  EXPECT_EQ(clone->MainColor(), original.MainColor());
  EXPECT_EQ(clone->RenderQueue(), 2450);
  EXPECT_TRUE(clone->IsKeywordEnabled("_RIM"));
  EXPECT_EQ(clone->GetTag("RenderType"), "Opaque");

  const Ref<Material> a(original);
  // The handle is built from the raw pointer and does not keep the material alive; the unique_ptr
  // remains the owner.
  const Ref<Material> b(clone.get());
  EXPECT_FALSE(a == b) << "handles compare by identity, not by value";
  EXPECT_TRUE(a == Ref<Material>(original));

  clone->SetMainColor({1, 1, 0, 1});
  EXPECT_EQ(original.MainColor(), Color(0.2f, 0.4f, 0.6f, 1)) << "the instance does not write through";
  // The clone is destroyed while b still refers to it, which is the case the handle has to detect.
  clone.reset();
  EXPECT_TRUE(b == nullptr) << "a deleted instance's handle reads empty";
}

struct Refused {
  const char* property;
  int value;
  // The value a new material starts with, which must survive the refused write.
  int kept;
  const char* line;
};

class RefusedIntTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedIntTest, LogsOneLineAndKeepsTheOldValue) {
  Material m("Road");
  LogCapture log;
  m.SetInt(GetParam().property, GetParam().value);
  EXPECT_EQ(m.GetInt(GetParam().property), GetParam().kept);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], GetParam().line);
}

// The values lie one step outside their ranges where the limits matter most: 11 and -1 for the
// factors 0..10, 2 for a 0 or 1 switch, 3 for 0..2.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedIntTest,
    ::testing::Values(
        Refused{"_SrcBlend", 11, 1, "Material 'Road': _SrcBlend 11 is not a blend factor (0..10); kept the old value"},
        Refused{"_DstBlend", -1, 0, "Material 'Road': _DstBlend -1 is not a blend factor (0..10); kept the old value"},
        Refused{"_ZWrite", 2, 1, "Material 'Road': _ZWrite 2 is not 0 or 1; kept the old value"},
        Refused{"_Cull", 3, 2, "Material 'Road': _Cull 3 is not a cull mode (0..2); kept the old value"}));

// Counterpart of the refused cases: both ends of the range, 0 and 10, must be accepted without a
// log line.
TEST(Material, EveryBlendFactorNumberIsAccepted) {
  Material m;
  LogCapture log;
  for (int factor = 0; factor <= 10; ++factor) {
    m.SetInt("_SrcBlend", factor);
    EXPECT_EQ(m.GetInt("_SrcBlend"), factor);
  }
  m.SetInt("_SomethingElse", 12345);  // unknown names take any value
  EXPECT_EQ(m.GetInt("_SomethingElse"), 12345);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Material, NonFiniteNumbersAndOddQueuesAreRefused) {
  Material m("Gong");
  LogCapture log;
  // One NaN channel refuses the whole colour; the three good channels are not stored either.
  m.SetColor("_Color", {std::nanf(""), 0, 0, 1});
  m.SetFloat("_Glossiness", INFINITY);
  m.SetRenderQueue(-1);
  m.SetRenderQueue(6000);
  EXPECT_EQ(m.MainColor(), Color::White());
  // The refused write must not create the property, not even with the value zero.
  EXPECT_FALSE(m.HasFloat("_Glossiness"));
  EXPECT_EQ(m.RenderQueue(), 2000);
  ASSERT_EQ(log.Lines().size(), 4u);
  // Index 2 is the line for the -1 queue, the third refused call.
  EXPECT_EQ(log.Lines()[2], "Material 'Gong': render queue -1 is outside 0..5000; kept 2000");
}

}  // namespace
}  // namespace engine::test
