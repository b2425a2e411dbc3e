// The render system on an offscreen target: what Draw collects, queue order
// and blending, per-renderer materials, the sprite layer's mask, the canvas
// (fills, tints, text, sibling order), labels and particles.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine::test {
namespace {

// Side of the square target in pixels. The pixel positions written out in the tests below, such as
// 64 for the centre, depend on this value.
constexpr int kSize = 128;
const Color kBackground(0.0f, 0.0f, 0.0f, 1.0f);
const Color32 kBlack{0, 0, 0, 255};

Color32 Rgb(int r, int g, int b) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

// The device comes first so it outlives the engine and the render system.
struct DeviceFirst {
  // A constructor cannot use the ASSERT macros, which return from the function, so a failed
  // creation is recorded and construction goes on.
  DeviceFirst() { EXPECT_TRUE(device.CreateOffscreen(kSize, kSize)) << "no offscreen OpenGL context"; }
  RenderDevice device;
};

// Base classes are constructed in the order listed and destroyed in reverse. DeviceFirst has to
// stay first: SceneTest is handed the address of its device.
class RenderSystemTest : public DeviceFirst, public SceneTest {
 protected:
  RenderSystemTest() : SceneTest(&device), render(*game.assembly().render()) {
    // The camera sits at z = -5 and looks towards positive z, so a smaller z is nearer: a box at 0
    // hides one at 3.
    camera = &MakeCamera("Camera", {0, 0, -5});
    camera->SetBackgroundColor(kBackground);
  }
  // The capture has to be requested before the frame runs. A full engine frame is used, so
  // components are updated as well as drawn.
  Image Draw() {
    render.CaptureNextFrame();
    engine.Frame();
    return render.CapturedFrame();
  }
  // Each call runs another engine frame, so two calls can give different colours once the scene
  // has changed between them.
  Color32 Centre() { return PixelAt(Draw(), kSize / 2, kSize / 2); }

  RenderSystem& render;
  Camera* camera = nullptr;
};

// These two judge the hue with wide margins, since shading alters the exact value: (180, 20, 20)
// counts as red, while white does not.
bool Reddish(Color32 c) { return c.r > 100 && c.g < 60 && c.b < 60; }
bool Greenish(Color32 c) { return c.g > 100 && c.r < 60 && c.b < 60; }

TEST_F(RenderSystemTest, DrawCollectsOnlyEnabledRenderersOnActiveObjects) {
  auto red = SolidPaint({1, 0, 0, 1});
  MakeBox("Left", {-1.5f, 0, 0}, red, Vector3(0.8f));
  MeshRenderer& middle = MakeBox("Middle", {0, 0, 0}, red, Vector3(0.8f));
  MeshRenderer& right = MakeBox("Right", {1.5f, 0, 0}, red, Vector3(0.8f));
  Image all = Draw();
  EXPECT_EQ(render.Stats().meshRenderers, 3);
  // The count is kept as a baseline, so the later checks need just the difference and do not
  // depend on what else costs a draw call.
  const int drawCalls = render.Stats().drawCalls;
  EXPECT_TRUE(Reddish(PixelAt(all, kSize / 2, kSize / 2)));
  // One box is hidden through its component and the other through its object. Both ways have to
  // remove a renderer from the collection, hence two draw calls fewer.
  middle.SetEnabled(false);
  right.gameObject().SetActive(false);
  Image one = Draw();
  EXPECT_EQ(render.Stats().meshRenderers, 1);
  EXPECT_EQ(render.Stats().drawCalls, drawCalls - 2);
  EXPECT_EQ(PixelAt(one, kSize / 2, kSize / 2), kBlack) << "a disabled renderer is not drawn";
  // A thousand inactive objects with renderers cost no draw call.
  for (int i = 0; i < 1000; ++i) {
    GameObject& go = GameObject::Create("Hidden");
    // The object is switched off before it gets its renderer, so the renderer is added to an
    // object that is already inactive.
    go.SetActive(false);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(middle.mesh());
    r.SetSharedMaterial(red);
  }
  Draw();
  EXPECT_EQ(render.Stats().meshRenderers, 1);
  EXPECT_EQ(render.Stats().drawCalls, drawCalls - 2);
  middle.SetEnabled(true);
  Draw();
  // Left and Middle are counted; Right is still on an inactive object.
  EXPECT_EQ(render.Stats().meshRenderers, 2);
}

TEST_F(RenderSystemTest, AMaterialSwitchedToFadingReallyBlendsOverWhatLiesBehind) {
  MakeBox("Back", {0, 0, 3}, SolidPaint({1, 0, 0, 1}), Vector3(3.0f));
  // Both input colours are measured from real frames, the back box alone and then the front box
  // hiding it. The expected blend can thus be computed without knowing the lighting.
  const Color32 behind = Centre();
  MeshRenderer& front = MakeBox("Front", {0, 0, 0}, SolidPaint({1, 1, 1, 0.5f}));
  const Color32 opaque = Centre();
  EXPECT_GT(opaque.g, 150) << "with One/Zero blending alpha plays no part";
  MakeFading(front.material());
  // At alpha 0.5 the result is the average of the two: (200, 200, 200) over (180, 0, 0) would give
  // (190, 100, 100).
  const Color32 blended = Centre();
  EXPECT_LE(ChannelDistance(blended, Mix(opaque, behind, 0.5f)), 3)
      << Describe(blended) << " vs " << Describe(Mix(opaque, behind, 0.5f));
}

TEST_F(RenderSystemTest, TransparentQueueDrawsFarToNearWhateverTheOrderOfEnabling) {
  auto paint = [](const Color& c) {
    auto m = SolidPaint(c);
    MakeFading(*m);
    return m;
  };
  Color32 results[2];
  // Both passes build the same picture, red near and blue far, but the first creates the near box
  // first and the second the far one. A queue that followed creation order would give two
  // different colours.
  for (int order = 0; order < 2; ++order) {
    const Vector3 nearAt{0, 0, 0}, farAt{0, 0, 2};
    MeshRenderer& first = MakeBox("First", order == 0 ? nearAt : farAt,
                                  paint(order == 0 ? Color(1, 0, 0, 0.5f) : Color(0, 0, 1, 0.5f)));
    MeshRenderer& second = MakeBox("Second", order == 0 ? farAt : nearAt,
                                   paint(order == 0 ? Color(0, 0, 1, 0.5f) : Color(1, 0, 0, 0.5f)));
    results[order] = Centre();
    // Both boxes are destroyed at once, not at some later point, so the next pass starts without
    // them.
    DestroyImmediate(first.gameObject());
    DestroyImmediate(second.gameObject());
  }
  EXPECT_EQ(results[0], results[1]);
  // With alpha 0.5 the top layer weighs 0.5 and the one beneath 0.5 x 0.5 = 0.25, so the larger
  // channel tells which was drawn last.
  EXPECT_GT(results[0].r, results[0].b) << "the near red one lies on top";
}

TEST_F(RenderSystemTest, EachRendererDrawsWithItsOwnMaterialInstance) {
  auto red = SolidPaint({1, 0, 0, 1});
  MeshRenderer& left = MakeBox("Left", {-1, 0, 0}, red, Vector3(0.8f));
  MakeBox("Right", {1, 0, 0}, red, Vector3(0.8f));
  // Asking for material() gives this renderer an instance of its own. Changing the colour there
  // must leave the shared paint, and so the right box, red.
  left.material().SetMainColor({0, 1, 0, 1});
  const Image image = Draw();
  // The box is scaled to 0.8, so its front face lies 0.4 nearer to the camera than its centre.
  // That point is projected to find the pixel column to probe.
  const int leftX = static_cast<int>(camera->WorldToScreenPoint({-1, 0, -0.4f}).x);
  const int rightX = static_cast<int>(camera->WorldToScreenPoint({1, 0, -0.4f}).x);
  EXPECT_TRUE(Greenish(PixelAt(image, leftX, kSize / 2))) << Describe(PixelAt(image, leftX, kSize / 2));
  EXPECT_TRUE(Reddish(PixelAt(image, rightX, kSize / 2))) << Describe(PixelAt(image, rightX, kSize / 2));
}

TEST_F(RenderSystemTest, TheSplashCoverDrawsEverywhereButInsideTheMask) {
  MakeBox("Scene", {0, 0, 2}, SolidPaint({0, 1, 0, 1}), Vector3(20.0f, 20.0f, 1.0f));
  GameObject& splash = GameObject::Create("Splash");
  SpriteRenderer& cover = splash.AddComponent<SpriteRenderer>();
  cover.SetSize({40, 40});
  cover.SetColor({0.2f, 0.1f, 0.4f, 1});
  cover.SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
  GameObject& hole = GameObject::Create("Hole");
  SpriteMask& mask = hole.AddComponent<SpriteMask>();
  mask.SetSize({4, 4});  // a circle of radius 2 units: 25.6 pixels on a 128-pixel screen
  const Color32 coverColour = ToColor32(cover.color());
  // One world unit is 12.8 pixels here. Scale 1 gives a hole of radius 25.6, which includes the
  // probe 20 pixels out; scale 0.2 gives 5.12, which opens the centre but not the probe; scale 0
  // opens nothing.
  const struct {
    float scale;
    bool centreOpen;
    bool ringOpen;  // 20 pixels right of the centre
  } table[] = {{1.0f, true, true}, {0.2f, true, false}, {0.0f, false, false}};
  for (const auto& row : table) {
    hole.transform().SetLocalScale(Vector3(row.scale));
    const Image image = Draw();
    EXPECT_EQ(PixelAt(image, 2, 2), coverColour) << "corners stay covered";
    EXPECT_EQ(Greenish(PixelAt(image, kSize / 2, kSize / 2)), row.centreOpen) << "scale " << row.scale;
    EXPECT_EQ(Greenish(PixelAt(image, kSize / 2 + 20, kSize / 2)), row.ringOpen) << "scale " << row.scale;
    if (!row.ringOpen) {
      // The cover is compared exactly because its colour arrives unchanged, whereas the scene
      // behind it is judged by hue.
      EXPECT_EQ(PixelAt(image, kSize / 2 + 20, kSize / 2), coverColour);
    }
  }
  // The mask is not counted as a sprite.
  EXPECT_EQ(render.Stats().sprites, 1);
  // Inside-only sprites show only through the hole; plain ones everywhere.
  hole.transform().SetLocalScale(Vector3(1.0f));
  // The same hole with the rule turned round: the cover now fills the centre and the green scene
  // shows in the corner.
  cover.SetMaskInteraction(MaskInteraction::VisibleInsideMask);
  Image inside = Draw();
  EXPECT_EQ(PixelAt(inside, kSize / 2, kSize / 2), coverColour);
  EXPECT_TRUE(Greenish(PixelAt(inside, 2, 2)));
  cover.SetMaskInteraction(MaskInteraction::None);
  Image plain = Draw();
  EXPECT_EQ(PixelAt(plain, kSize / 2, kSize / 2), coverColour);
  EXPECT_EQ(PixelAt(plain, 2, 2), coverColour);
}

class CanvasDrawingTest : public RenderSystemTest {
 protected:
  CanvasDrawingTest() {
    Canvas& c = Canvas::Create("Canvas");
    c.SetReferenceResolution({kSize, kSize});  // one canvas unit is one pixel
    canvas = c.rectTransform();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
  }
  // Positions are offsets from the canvas centre to the centre of the box, so {0, 30} places it
  // around pixel (64, 94).
  UiImage& Box(const std::string& name, const Vector2& position, const Vector2& size, const Color& color) {
    RectTransform& rt = RectTransform::Create(name, *canvas);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    UiImage& image = rt.gameObject().AddComponent<UiImage>();
    image.SetColor(color);
    return image;
  }
  UiEventSystem& ui = game.assembly().ui();
  RectTransform* canvas = nullptr;
};

TEST_F(CanvasDrawingTest, ImagesDrawTheirFillAmountInSiblingOrder) {
  UiImage& bar = Box("Bar", {0, 0}, {100, 20}, {1, 0, 0, 1});
  bar.SetFillMethod(UiImage::FillMethod::Horizontal);
  // The bar is 100 wide and centred, so it spans x from 14 to 114, and a quarter fill ends at 39.
  // The probe at 24 is inside it and the one at 54 is past it.
  bar.SetFillAmount(0.25f);
  Image image = Draw();
  EXPECT_EQ(PixelAt(image, 14 + 10, 64), Rgb(255, 0, 0)) << "inside the first quarter";
  EXPECT_EQ(PixelAt(image, 14 + 40, 64), kBlack) << "past the fill";
  EXPECT_EQ(render.Stats().graphics, 1);
  // A later sibling draws on top; moving it first puts it under.
  UiImage& cover = Box("Cover", {0, 0}, {20, 20}, {0, 0, 1, 1});
  EXPECT_EQ(PixelAt(Draw(), 64, 64), Rgb(0, 0, 255));
  // The bar has to be full before the order is tested again, since at a quarter it ends at 39 and
  // would not reach the probe at 64.
  bar.SetFillAmount(1.0f);
  cover.transform().SetAsFirstSibling();
  EXPECT_EQ(PixelAt(Draw(), 64, 64), Rgb(255, 0, 0));
}

TEST_F(CanvasDrawingTest, AButtonsPressedTintShowsAndTextDraws) {
  UiImage& face = Box("Button", {0, 30}, {60, 30}, {1, 1, 1, 1});
  face.gameObject().AddComponent<Button>();
  RectTransform& label = RectTransform::Create("Label", *canvas);
  label.SetAnchoredPosition({0, -30});
  label.SetSizeDelta({120, 40});
  Text& text = label.gameObject().AddComponent<Text>();
  text.SetText("Hello");
  text.SetFontSize(30);
  text.SetAlignment(TextAnchor::MiddleCenter);
  Image before = Draw();
  EXPECT_EQ(PixelAt(before, 64, 94), Rgb(255, 255, 255));
  // The press is injected at the centre of the button, in screen pixels counted from the bottom.
  // Its tint is looked for in the frame drawn afterwards.
  ui.InjectPointerDown(0, {64, 94});
  Image pressed = Draw();
  EXPECT_EQ(PixelAt(pressed, 64, 94), Rgb(200, 200, 200)) << "the pressed tint, 0.784";
  // The label is centred at y = 64 - 30 = 34, so rows 24 to 43 cross the middle of the text.
  // Bright pixels are counted because exact glyph shapes depend on the font.
  int lit = 0;
  for (int x = 4; x < 124; ++x)
    for (int y = 24; y < 44; ++y) lit += PixelAt(pressed, x, y).r > 128 ? 1 : 0;
  EXPECT_GT(lit, 100) << "the text's glyphs reach the image";
  EXPECT_EQ(render.Stats().graphics, 2);
  ui.InjectPointerUp(0, {64, 94});
  // The tint is gone in the first frame after the release.
  EXPECT_EQ(PixelAt(Draw(), 64, 94), Rgb(255, 255, 255));
}

TEST_F(RenderSystemTest, LabelsAndParticlesReachTheImage) {
  GameObject& label = GameObject::Create("Label");
  TextMesh& text = label.AddComponent<TextMesh>();
  text.SetText("+5");
  TextStyle style = text.style();
  style.size = 2.0f;
  text.SetStyle(style);
  // On the black background each bright pixel has to come from the label or the particles, so a
  // plain count is enough.
  auto lit = [](const Image& image) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) n += image.At(x, y).r > 128 ? 1 : 0;
    return n;
  };
  EXPECT_GT(lit(Draw()), 150);
  text.SetEnabled(false);
  // A count of zero with the label off makes sure that the later count comes from the particles
  // alone.
  EXPECT_EQ(lit(Draw()), 0);
  GameObject& effect = GameObject::Create("Effect");
  ParticleSystem& particles = effect.AddComponent<ParticleSystem>();
  ParticleSettings s;
  s.burst = 40;
  // Equal limits leave no spread in the speed, and zero speed keeps the particles near the centre;
  // the size is pinned in the same way further down.
  s.speedMin = s.speedMax = 0.0f;
  s.radius = 1.0f;
  s.sizeMin = s.sizeMax = 0.3f;
  s.colors = {{1, 1, 1, 1}};
  s.fadeOut = 0.0f;
  particles.SetSettings(s);
  particles.Play();
  EXPECT_GT(lit(Draw()), 100);
  // The number matches the burst exactly, so none has expired or been added in the first frame.
  EXPECT_EQ(render.Stats().particles, 40);
}

TEST_F(RenderSystemTest, WithoutACameraOnlyTheOverlayIsDrawnAndThatIsSaidOnce) {
  camera->SetEnabled(false);
  GameObject& go = GameObject::Create("Cover");
  go.AddComponent<SpriteRenderer>().SetColor({0, 1, 0, 1});
  // Two frames are drawn without a camera while the log is expected to hold a single line, which
  // shows that the notice is not repeated per frame.
  Draw();
  const Image image = Draw();
  EXPECT_EQ(PixelAt(image, kSize / 2, kSize / 2), Rgb(0, 255, 0));
  // The sprite keeps its default size, which covers the centre but not this corner, so the corner
  // shows the cleared background.
  EXPECT_EQ(PixelAt(image, 2, 2), kBlack);
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"RenderSystem: no enabled camera; drawing only sprites and the user interface"});
  EXPECT_EQ(image.Width(), kSize);
  EXPECT_EQ(Screen::width(), kSize) << "the screen follows the drawn target";
}

}  // namespace
}  // namespace engine::test
