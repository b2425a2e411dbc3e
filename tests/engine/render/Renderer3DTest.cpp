/*
 * Draws small scenes into an offscreen target and checks Renderer3D by the pixels, draw counters
 * and log lines that result. A test builds meshes and materials, then hands Frame a callback that
 * submits them between the renderer's Begin and End; Frame returns the finished picture, and Stats
 * then tells about that latest frame. Expected colours are mostly measured, not computed: a
 * surface is first drawn alone, and its pixel is fed into the blend formula under test. The
 * parameterized suites reuse the same fixture, so each of their cases gets its own renderer, while
 * the last test runs without a usable device.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SpriteFactory.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::test {
namespace {

// The same colour in both forms: 0.1 * 255 is 25.5, which is stored as 26. Change them together,
// because background pixels are compared for exact equality.
const Color kClear(0.1f, 0.1f, 0.1f, 1.0f);
const Color32 kClear32{26, 26, 26, 255};

// The rotation is applied first and the translation second, so an object turns about its own
// origin and still ends up at the given position.
Matrix4 At(const Vector3& position, const Quaternion& rotation = IdentityRotation()) {
  return glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
}

// Leaves blending, depth writing and queue at the material's defaults. The material is submitted
// by reference and draws are sorted by queue, so the returned owner has to stay alive until the
// frame has ended.
std::unique_ptr<Material> Opaque(const Color& color) {
  auto m = std::make_unique<Material>("opaque");
  m->SetMainColor(color);
  return m;
}

// The defaults give ordinary alpha blending without depth writes, in queue 3000. Tests override
// one setting at a time to see its effect.
std::unique_ptr<Material> Blended(const Color& color, BlendFactor src = BlendFactor::SrcAlpha,
                                  BlendFactor dst = BlendFactor::OneMinusSrcAlpha, int queue = 3000, int zWrite = 0) {
  auto m = std::make_unique<Material>("blended");
  m->SetMainColor(color);
  m->SetInt("_SrcBlend", static_cast<int>(src));
  m->SetInt("_DstBlend", static_cast<int>(dst));
  m->SetInt("_ZWrite", zWrite);
  m->SetRenderQueue(queue);
  return m;
}

// Holds one renderer and one camera per test. The camera can be changed between frames, because
// Frame passes it to Begin anew each time.
class Renderer3DTest : public OffscreenTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since the renderer is built on the device it prepares.
    OffscreenTest::SetUp();
    renderer = std::make_unique<Renderer3D>(device);
    ASSERT_TRUE(renderer->IsReady());
    // From 5 m away a 60 degree view is 5 * tan(30) = 2.89 m high on each side of the middle. The
    // 2 m quad at the origin therefore reaches about a third of the way to the edges, which covers
    // the centre pixel and leaves the corners clear.
    camera.position = {0, 0, -5};
    camera.aspect = 1.0f;
  }
  void TearDown() override { renderer.reset(); }

  // The pixels are read after End, when sorted draws have been issued too, and before EndFrame
  // closes the device's frame. Everything the callback submits must outlive this call, not just
  // the callback.
  Image Frame(const std::function<void(Renderer3D&)>& submit) {
    device.BeginFrame(kClear);
    renderer->Begin(camera);
    submit(*renderer);
    renderer->End();
    Image image = device.ReadPixels();
    device.EndFrame();
    return image;
  }
  Color32 Centre(const Image& image) const { return PixelAt(image, kWidth / 2, kHeight / 2); }

  std::unique_ptr<Renderer3D> renderer;
  CameraParams camera;
  const Mesh quad = MeshFactory::Quad({2, 2});
};

TEST_F(Renderer3DTest, OpaqueRedBoxCoversTheCentreWithShadedRed) {
  const Mesh box = MeshFactory::Box(Vector3(1.5f));
  auto red = Opaque({1, 0, 0, 1});
  const Image image = Frame([&](Renderer3D& r) { r.Submit(box, *red, At({0, 0, 0}, Euler(25, 35, 0))); });
  // Three spots near the middle, all within the turned box. Green and blue are bounded relative to
  // red, so the check holds whatever the light level of the face that is hit.
  for (auto [x, y] : {std::pair{64, 64}, {60, 70}, {70, 58}}) {
    const Color32 c = PixelAt(image, x, y);
    EXPECT_GT(c.r, 90) << Describe(c);
    EXPECT_LT(c.g, c.r / 3) << Describe(c);
    EXPECT_LT(c.b, c.r / 3) << Describe(c);
  }
  EXPECT_EQ(PixelAt(image, 2, 2), kClear32);
  EXPECT_EQ(PixelAt(image, 125, 125), kClear32);
  // Shaded, not flat: the visible faces get different amounts of light.
  int darkest = 255, brightest = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Color32 c = PixelAt(image, x, y);
      // Skips the background, whose red is 26, and anything not clearly red. Should no pixel pass,
      // the difference below becomes 0 - 255 and the test fails instead of passing on an empty
      // picture.
      if (c.r < 60 || c.g > 40) continue;
      darkest = std::min<int>(darkest, c.r);
      brightest = std::max<int>(brightest, c.r);
    }
  }
  EXPECT_GT(brightest - darkest, 40) << darkest << " .. " << brightest;
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  // Six faces of two triangles each.
  EXPECT_EQ(renderer->Stats().triangles, 12);
}

// The transparent quad sits in front (z = 0) of an opaque red one (z = 2).
struct BlendCase {
  const char* name;
  BlendFactor src;
  BlendFactor dst;
  float alpha;
  // Submission order only. The expected pixel is the same either way, because the renderer has to
  // draw the opaque quad before the blended one.
  bool transparentFirst;
  // Expected pixel from the background alone and the front surface alone.
  std::function<Color32(Color32 back, Color32 front)> expect;
};

class BlendTest : public Renderer3DTest, public ::testing::WithParamInterface<BlendCase> {};

// Takes three pictures: the red quad alone, the front quad alone without blending, and both
// together. The first two supply the shaded inputs for the expected formula, so the test needs no
// knowledge of the lighting.
TEST_P(BlendTest, FrontSurfaceBlendsOverWhatWasDrawnBehindIt) {
  const BlendCase& c = GetParam();
  auto red = Opaque({1, 0, 0, 1});
  auto front = Blended({0.1f, 0.3f, 1.0f, c.alpha}, c.src, c.dst);
  auto frontAlone = Opaque({0.1f, 0.3f, 1.0f, c.alpha});  // One / Zero: the shaded colour as it is
  const Color32 back = Centre(Frame([&](Renderer3D& r) { r.Submit(quad, *red, At({0, 0, 2})); }));
  const Color32 surface = Centre(Frame([&](Renderer3D& r) { r.Submit(quad, *frontAlone, At({0, 0, 0})); }));
  const Color32 mixed = Centre(Frame([&](Renderer3D& r) {
    if (c.transparentFirst) r.Submit(quad, *front, At({0, 0, 0}));
    r.Submit(quad, *red, At({0, 0, 2}));
    if (!c.transparentFirst) r.Submit(quad, *front, At({0, 0, 0}));
  }));
  const Color32 expected = c.expect(back, surface);
  // Two steps per channel are allowed because the inputs were already rounded to 8 bits before the
  // formula was applied to them.
  EXPECT_LE(ChannelDistance(mixed, expected), 2)
      << "got " << Describe(mixed) << " expected " << Describe(expected) << " back " << Describe(back) << " front "
      << Describe(surface);
  EXPECT_EQ(renderer->Stats().drawCalls, 2);
}

Color32 Add(Color32 a, Color32 b) {
  // The sum is made in int and capped, as the render target does: 200 + 100 gives 255, where 8-bit
  // arithmetic would wrap to 44.
  auto s = [](int x, int y) { return static_cast<std::uint8_t>(std::min(255, x + y)); };
  return {s(a.r, b.r), s(a.g, b.g), s(a.b, b.b), 255};
}
Color32 Invert(Color32 a) {
  return {static_cast<std::uint8_t>(255 - a.r), static_cast<std::uint8_t>(255 - a.g), static_cast<std::uint8_t>(255 - a.b), 255};
}
Color32 Multiply(Color32 a, Color32 b) {
  // Adding 127 rounds to the nearest value instead of down: 5 * 130 = 650 is 2.55 in 255ths, and
  // (650 + 127) / 255 gives 3 where plain division gives 2.
  auto m = [](int x, int y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// Each formula is source * source factor + destination * destination factor. The cases that use
// destination alpha rely on the opaque red quad having left an alpha of 1: DstAlpha then keeps the
// front whole, and SrcAlphaSaturate, min(source alpha, 1 - destination alpha), becomes 0. In Mix
// the last argument is the weight of the first colour, so 0.25 means a quarter of the front.
INSTANTIATE_TEST_SUITE_P(
    Factors, BlendTest,
    ::testing::Values(
        BlendCase{"alpha_submitted_first", BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0.5f, true,
                  [](Color32 back, Color32 front) { return Mix(front, back, 0.5f); }},
        BlendCase{"alpha_submitted_last", BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0.5f, false,
                  [](Color32 back, Color32 front) { return Mix(front, back, 0.5f); }},
        BlendCase{"alpha_quarter", BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0.25f, true,
                  [](Color32 back, Color32 front) { return Mix(front, back, 0.25f); }},
        BlendCase{"additive", BlendFactor::One, BlendFactor::One, 1.0f, true, Add},
        BlendCase{"multiply", BlendFactor::DstColor, BlendFactor::Zero, 1.0f, true, Multiply},
        BlendCase{"keep_destination", BlendFactor::Zero, BlendFactor::One, 1.0f, true,
                  [](Color32 back, Color32) { return back; }},
        BlendCase{"multiply_by_source", BlendFactor::Zero, BlendFactor::SrcColor, 1.0f, true, Multiply},
        BlendCase{"screen", BlendFactor::OneMinusDstColor, BlendFactor::One, 1.0f, true,
                  [](Color32 back, Color32 front) { return Add(back, Multiply(front, Invert(back))); }},
        BlendCase{"keep_source_by_destination_alpha", BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha, 1.0f, true,
                  [](Color32, Color32 front) { return front; }},
        BlendCase{"saturated_alpha_over_opaque_adds_nothing", BlendFactor::SrcAlphaSaturate, BlendFactor::One, 1.0f,
                  true, [](Color32 back, Color32) { return back; }},
        BlendCase{"inverse_source_colour", BlendFactor::One, BlendFactor::OneMinusSrcColor, 1.0f, true,
                  [](Color32 back, Color32 front) { return Add(front, Multiply(back, Invert(front))); }}),
    [](const auto& named) { return std::string(named.param.name); });

// Two half-transparent quads: red near (z = 0), green far (z = 2), both in
// front of the clear colour and submitted near first.
struct OrderCase {
  const char* name;
  int nearQueue;
  int farQueue;
  // Tells which quad ends up on top in the mix, and so which of the two expected colours applies.
  bool nearDrawnLast;
};

class TransparentOrderTest : public Renderer3DTest, public ::testing::WithParamInterface<OrderCase> {};

// The quad drawn last keeps half its colour and the first only a quarter, so the pixel reveals the
// order. With a shaded red of 200 over a clear red of 26 and no red in the green quad, near last
// gives a red of about 107 and far last about 57.
TEST_P(TransparentOrderTest, QueueFirstThenFarToNear) {
  auto nearMaterial = Blended({1, 0, 0, 0.5f}, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, GetParam().nearQueue);
  auto farMaterial = Blended({0, 1, 0, 0.5f}, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, GetParam().farQueue);
  auto nearAlone = Opaque({1, 0, 0, 1});
  auto farAlone = Opaque({0, 1, 0, 1});
  const Color32 red = Centre(Frame([&](Renderer3D& r) { r.Submit(quad, *nearAlone, At({0, 0, 0})); }));
  const Color32 green = Centre(Frame([&](Renderer3D& r) { r.Submit(quad, *farAlone, At({0, 0, 2})); }));
  const Color32 result = Centre(Frame([&](Renderer3D& r) {
    r.Submit(quad, *nearMaterial, At({0, 0, 0}));
    r.Submit(quad, *farMaterial, At({0, 0, 2}));
  }));
  const Color32 nearLast = Mix(red, Mix(green, kClear32, 0.5f), 0.5f);
  const Color32 farLast = Mix(green, Mix(red, kClear32, 0.5f), 0.5f);
  // Guards the test itself: if light made the two mixtures nearly alike, the comparison below
  // would pass for either order.
  ASSERT_GT(ChannelDistance(nearLast, farLast), 20) << "the two orders must be told apart";
  const Color32 expected = GetParam().nearDrawnLast ? nearLast : farLast;
  EXPECT_LE(ChannelDistance(result, expected), 2) << Describe(result) << " expected " << Describe(expected);
}

// With equal queues distance decides and the far quad goes first. With different queues the lower
// number goes first whatever the distance, which the middle case shows by putting the far quad on
// top.
INSTANTIATE_TEST_SUITE_P(Queues, TransparentOrderTest,
                         ::testing::Values(OrderCase{"same_queue_far_to_near", 3000, 3000, true},
                                           OrderCase{"higher_queue_draws_later_even_if_far", 3000, 3100, false},
                                           OrderCase{"higher_queue_near", 3100, 3000, true}),
                         [](const auto& named) { return std::string(named.param.name); });

// The queues force the near blended quad to be drawn before the far opaque one. Without a depth
// write the far quad passes the depth test and, being opaque, replaces the blended pixel
// completely, so the result is plain green and not a mixture.
TEST_F(Renderer3DTest, ZWriteDecidesWhetherALaterSurfaceBehindShowsThrough) {
  auto farOpaqueLater = Opaque({0, 1, 0, 1});
  farOpaqueLater->SetRenderQueue(3100);  // drawn after the near one, though farther away
  const Color32 green = Centre(Frame([&](Renderer3D& r) { r.Submit(quad, *farOpaqueLater, At({0, 0, 2})); }));
  auto redAlone = Opaque({1, 0, 0, 1});
  const Color32 red = Centre(Frame([&](Renderer3D& r) { r.Submit(quad, *redAlone, At({0, 0, 0})); }));
  for (int zWrite : {0, 1}) {
    auto nearMaterial = Blended({1, 0, 0, 0.5f}, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 3000, zWrite);
    const Color32 result = Centre(Frame([&](Renderer3D& r) {
      r.Submit(quad, *farOpaqueLater, At({0, 0, 2}));
      r.Submit(quad, *nearMaterial, At({0, 0, 0}));
    }));
    if (zWrite == 0) {
      EXPECT_LE(ChannelDistance(result, green), 2) << Describe(result);
    } else {
      // The far quad fails the depth test: only the near one over the clear colour.
      EXPECT_LE(ChannelDistance(result, Mix(red, kClear32, 0.5f)), 2) << Describe(result);
    }
  }
}

struct CullCase {
  const char* name;
  float yaw;  // the quad faces -z (the camera) at 0
  CullMode cull;
  bool visible;
};

class CullTest : public Renderer3DTest, public ::testing::WithParamInterface<CullCase> {};

// Any colour other than the clear one counts as visible, so the light on a face seen from behind
// does not matter here.
TEST_P(CullTest, WindingAndCullingAgree) {
  auto m = Opaque({1, 1, 0, 1});
  m->SetInt("_Cull", static_cast<int>(GetParam().cull));
  const Color32 c = Centre(Frame([&](Renderer3D& r) { r.Submit(quad, *m, At({0, 0, 0}, Euler(0, GetParam().yaw, 0))); }));
  EXPECT_EQ(c != kClear32, GetParam().visible) << Describe(c);
}

// Turning the quad by 180 degrees and swapping the culled side must each flip the result. A
// reversed winding would make all four culled cases fail, while the one with culling off would
// still pass.
INSTANTIATE_TEST_SUITE_P(Faces, CullTest,
                         ::testing::Values(CullCase{"front_back_culled", 0, CullMode::Back, true},
                                           CullCase{"back_back_culled", 180, CullMode::Back, false},
                                           CullCase{"back_front_culled", 180, CullMode::Front, true},
                                           CullCase{"front_front_culled", 0, CullMode::Front, false},
                                           CullCase{"back_no_culling", 180, CullMode::Off, true}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(Renderer3DTest, GeneratedMeshesAreSeenFromOutside) {
  // Correct winding with back-face culling shows the near faces: the middle of
  // a sphere is lit from the front, so it is brighter than its rim.
  const Mesh sphere = MeshFactory::Sphere(1.5f, 32, 16);
  auto white = Opaque({1, 1, 1, 1});
  // Only the camera moves between the two frames; mesh and material stay the same, so the
  // difference comes from which side of the faces is seen.
  camera.position = {0, 0, -6};
  const Image image = Frame([&](Renderer3D& r) { r.Submit(sphere, *white, Matrix4(1.0f)); });
  const Color32 centre = Centre(image);
  EXPECT_NE(centre, kClear32);
  camera.position = {0, 0, 0};  // inside the sphere: its faces point away, so nothing is drawn
  const Image inside = Frame([&](Renderer3D& r) { r.Submit(sphere, *white, Matrix4(1.0f)); });
  EXPECT_EQ(Centre(inside), kClear32);
}

TEST_F(Renderer3DTest, CountsOneDrawCallPerItemAndSkipsUnfitMeshesWithOneLine) {
  auto m = Opaque({0, 0, 1, 1});
  Mesh broken = MeshFactory::Quad();
  // Three more indices keep the list a whole number of triangles, 9 in all, so the only thing
  // wrong is 99 in a mesh of 4 positions. It stands at place 6, right after the quad's own six
  // indices, and the log line must name that place.
  broken.indices.push_back(99);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  LogCapture log;
  for (int frame = 0; frame < 2; ++frame) {
    Frame([&](Renderer3D& r) {
      for (int i = 0; i < 5; ++i) r.Submit(quad, *m, At({static_cast<float>(i) - 2.0f, 0, 0}));
      r.Submit(broken, *m, At({0, 1, 0}));
      r.DrawBillboards({{{0, 0, -1}, 0.5f, Color::White()}, {{1, 0, -1}, 0.5f, Color::White()}});
    });
    // The broken mesh adds nothing to the count, and the two billboards passed in one call share
    // one draw.
    EXPECT_EQ(renderer->Stats().drawCalls, 6);  // five quads + one billboard batch
  }
  ASSERT_EQ(log.Lines().size(), 1u) << "reported once, not every frame";
  EXPECT_NE(log.Lines()[0].find("index 99 at 6 is past the 4 positions; not drawn"), std::string::npos) << log.Lines()[0];
}

// The material is white so that the vertex colours alone decide the pixel. The same mesh object is
// drawn three times: as first uploaded, after an edit without MarkChanged, and after MarkChanged.
TEST_F(Renderer3DTest, ChangedMeshIsUploadedAgainOnlyWhenMarked) {
  Mesh painted = MeshFactory::Quad({2, 2});
  painted.colors.assign(painted.positions.size(), Color(0, 1, 0, 1));
  auto white = Opaque({1, 1, 1, 1});
  const Color32 green = Centre(Frame([&](Renderer3D& r) { r.Submit(painted, *white, Matrix4(1.0f)); }));
  EXPECT_GT(green.g, 100);
  EXPECT_LT(green.r, 40);
  painted.colors.assign(painted.positions.size(), Color(1, 0, 0, 1));
  const Color32 stale = Centre(Frame([&](Renderer3D& r) { r.Submit(painted, *white, Matrix4(1.0f)); }));
  EXPECT_EQ(stale, green) << "unmarked edits keep the cached copy";
  painted.MarkChanged();
  const Color32 red = Centre(Frame([&](Renderer3D& r) { r.Submit(painted, *white, Matrix4(1.0f)); }));
  EXPECT_GT(red.r, 100);
  EXPECT_LT(red.g, 40);
}

TEST_F(Renderer3DTest, BillboardsFaceTheCameraAndTakeTheirColour) {
  const Texture dot = SpriteFactory::Circle(32);
  camera.rotation = Euler(0, 30, 0);  // turned: squares must still face it
  // Steps back 5 m along the camera's own view direction, so the billboard at the origin stays in
  // the middle of the picture however the camera is turned.
  camera.position = Vector3(0, 0, 0) - Forward(camera.rotation) * 5.0f;
  const Image image = Frame([&](Renderer3D& r) { r.DrawBillboards({{{0, 0, 0}, 1.5f, Color(1, 0.8f, 0, 1)}}, &dot); });
  const Color32 c = Centre(image);
  // The limits lie close to the given colour, 255 and 0.8 * 255 = 204, so a billboard darkened by
  // shading would fail.
  EXPECT_GT(c.r, 240);
  EXPECT_GT(c.g, 190);
  EXPECT_LT(c.b, 40);
  // The circle's texture shapes the square: its corners stay clear.
  const int reach = static_cast<int>(0.75f / (5.0f * 0.57735f) * 64.0f);  // half size in pixels
  // The half size comes to 16 pixels. The point 14 across and 14 along is about 20 from the
  // centre: inside the square but outside the circle. The next point, 12 straight to the side, is
  // inside both.
  EXPECT_EQ(PixelAt(image, 64 + reach - 2, 64 + reach - 2), kClear32);
  EXPECT_NE(PixelAt(image, 64 + reach - 4, 64), kClear32);
}

// Counts lit pixels on each side of the middle. The dot must light a few on the left and the M
// more than three times as many on the right; mirrored text would reverse that.
TEST_F(Renderer3DTest, LabelReadsLeftToRightFromBehindItsForward) {
  FontAtlas font;
  ASSERT_TRUE(font.LoadDefault());
  TextStyle style;
  style.size = 0.9f;
  style.align = HorizontalAlign::Centre;
  style.verticalAlign = VerticalAlign::Middle;
  // A small dot first, a big letter last: mirrored text would swap their sides.
  const Image image = Frame([&](Renderer3D& r) { r.DrawLabel(font, ".    M", At({0, 0, 0}), style); });
  int left = 0, right = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (PixelAt(image, x, y).r < 128) continue;
      // A band of 8 pixels on either side of the middle is ignored, so that only what lies clearly
      // to one side is counted.
      if (x < kWidth / 2 - 8) ++left;
      if (x > kWidth / 2 + 8) ++right;
    }
  }
  EXPECT_GT(right, 3 * left) << left << " lit on the left, " << right << " on the right";
  EXPECT_GT(left, 0) << "the dot is drawn";
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
}

// A sky is drawn with its colours as they are: no light bands, no fog.
TEST_F(Renderer3DTest, AnUnlitMaterialDrawsItsColourAsItIsThroughTheFog) {
  // Fog belongs to the renderer, not to a frame, so it holds for both pictures below.
  renderer->SetFog({Color(1, 0, 0, 1), 0.0f, 5.5f});  // anything lit at 5 m is mostly red
  Mesh painted = MeshFactory::Quad({2, 2});
  painted.colors.assign(painted.positions.size(), Color(0.5f, 1.0f, 1.0f, 1.0f));
  auto sky = Opaque({0.4f, 0.6f, 0.8f, 1.0f});
  sky->SetInt("_Unlit", 1);
  auto lit = Opaque({0.4f, 0.6f, 0.8f, 1.0f});
  const Color32 unlitPixel = Centre(Frame([&](Renderer3D& r) { r.Submit(painted, *sky, Matrix4(1.0f)); }));
  // Vertex colour times material colour, with nothing added: 0.5 * 0.4 * 255 = 51, 0.6 * 255 = 153
  // and 0.8 * 255 = 204.
  EXPECT_LE(ChannelDistance(unlitPixel, Color32{51, 153, 204, 255}), 1) << Describe(unlitPixel);
  const Color32 litPixel = Centre(Frame([&](Renderer3D& r) { r.Submit(painted, *lit, Matrix4(1.0f)); }));
  EXPECT_GT(litPixel.r, 200) << Describe(litPixel);
  EXPECT_LT(litPixel.b, 80) << Describe(litPixel);
  renderer->SetFog({});
}

struct ViewCullCase {
  const char* name;
  Vector3 position;
  float scale;
  bool fog;    // fog from 2 m to 20 m
  bool unlit;
  // The one expectation that decides both counters, since a single quad is either drawn or culled.
  bool drawn;
};

class FrustumCullTest : public Renderer3DTest, public ::testing::WithParamInterface<ViewCullCase> {};

// The camera stands at z = -5 looking along +z with a 60 degree view; the
// quad is 2 m wide, so its bounding sphere reaches 1.41 m times its scale.
TEST_P(FrustumCullTest, WhatCannotShowIsLeftOutAndWhatMayShowIsDrawn) {
  const ViewCullCase& c = GetParam();
  // The fog has the clear colour, so a surface wholly in it looks like background. That is what
  // makes leaving it out invisible.
  if (c.fog) renderer->SetFog({kClear, 2.0f, 20.0f});
  auto m = Opaque({0, 0, 1, 1});
  m->SetInt("_Unlit", c.unlit ? 1 : 0);
  const Image image = Frame([&](Renderer3D& r) {
    // Scaling comes before the translation, so the quad grows about its own centre and the
    // position stays as given.
    r.Submit(quad, *m, glm::translate(Matrix4(1.0f), c.position) * glm::scale(Matrix4(1.0f), Vector3(c.scale)));
  });
  renderer->SetFog({});
  EXPECT_EQ(renderer->Stats().drawCalls, c.drawn ? 1 : 0);
  EXPECT_EQ(renderer->Stats().culled, c.drawn ? 0 : 1);
  if (!c.drawn) {
    // Left out or not, a frame cleared to the fog's colour shows nothing of it.
    for (int y = 0; y < kHeight; y += 8) {
      for (int x = 0; x < kWidth; x += 8) ASSERT_EQ(PixelAt(image, x, y), kClear32) << x << ", " << y;
    }
  }
}

// At x = -10 the centre lies 10 * cos(30) - 5 * sin(30) = 6.16 m outside the left plane: more than
// the radius of 1.41, so it is culled, but less than 1.41 * 8 = 11.3, so the scaled one is drawn.
// At z = 16 the centre is 21 m away and the sphere reaches back to 19.6, just inside the fog's end
// at 20. At z = 40 it is wholly past that end, yet the unlit quad takes no fog and must still be
// drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrustumCullTest,
    ::testing::Values(ViewCullCase{"InView", {0, 0, 0}, 1.0f, false, false, true},
                      ViewCullCase{"BehindTheCamera", {0, 0, -8}, 1.0f, false, false, false},
                      ViewCullCase{"FarToTheLeft", {-10, 0, 0}, 1.0f, false, false, false},
                      ViewCullCase{"AboveTheView", {0, 8, 0}, 1.0f, false, false, false},
                      ViewCullCase{"PastTheFarPlane", {0, 0, 1200}, 1.0f, false, false, false},
                      ViewCullCase{"OffToTheSideButScaledIntoView", {-10, 0, 0}, 8.0f, false, false, true},
                      ViewCullCase{"WhollyPastTheFog", {0, 0, 40}, 1.0f, true, false, false},
                      ViewCullCase{"ReachingBackIntoTheFog", {0, 0, 16.0f}, 1.0f, true, false, true},
                      ViewCullCase{"UnlitPastTheFog", {0, 0, 40}, 1.0f, true, true, true}),
    [](const ::testing::TestParamInfo<ViewCullCase>& param) { return std::string(param.param.name); });

// The same bad value is passed in three frames but may be reported only once, and each frame must
// still show the red quad through the default angle.
TEST_F(Renderer3DTest, BadCameraLogsOnceAndStillDraws) {
  LogCapture log;
  camera.fieldOfView = -10.0f;
  auto m = Opaque({1, 0, 0, 1});
  for (int i = 0; i < 3; ++i) {
    const Image image = Frame([&](Renderer3D& r) { r.Submit(quad, *m, Matrix4(1.0f)); });
    EXPECT_GT(Centre(image).r, 90);
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Renderer3D: field of view -10 is outside (0, 180); using the default");
}

// Uses no fixture, because that one insists on a ready renderer. With a device of zero size, the
// calls must simply return and count no draws.
TEST(Renderer3DWithoutDevice, EveryCallIsHarmless) {
  LogCapture log;
  RenderDevice device;
  device.CreateOffscreen(0, 0);
  Renderer3D renderer(device);
  EXPECT_FALSE(renderer.IsReady());
  const Mesh quad = MeshFactory::Quad();
  Material m;
  renderer.Begin({});
  renderer.Submit(quad, m, Matrix4(1.0f));
  renderer.DrawBillboards({{}});
  renderer.End();
  EXPECT_EQ(renderer.Stats().drawCalls, 0);
}

}  // namespace
}  // namespace engine::test
