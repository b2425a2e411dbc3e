// Draws one frame of everything the layer offers (a road ribbon, a toon
// capsule chain with its skin, obstacles, a 3D label, particles, UI and the
// splash hole) and writes it as render-demo.png in the build folder, for a
// person to look at. The checks only confirm that each part reached the image.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/FontAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SpriteFactory.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::test {
namespace {

constexpr int kW = 540;
constexpr int kH = 960;
// Used both to clear the frame and as the fog colour, so distant geometry fades into the
// background without a visible edge.
const Color kSky(0.56f, 0.80f, 0.98f, 1.0f);

Matrix4 Pose(const Vector3& position, const Quaternion& rotation = IdentityRotation(), const Vector3& scale = Vector3(1.0f)) {
  // Read from right to left: a point is scaled, then rotated, then moved. In another order the
  // scale would also stretch the position, or the rotation would swing the object around the
  // origin.
  return glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1.0f), scale);
}

std::unique_ptr<Material> Paint(const Color& color) {
  auto m = std::make_unique<Material>("demo");
  m->SetMainColor(color);
  return m;
}

// The road's centre line: a gentle S-bend.
Vector3 RoadPoint(float z) { return {3.0f * std::sin(z * 0.06f), 0.0f, z}; }

// Samples the centre line every 0.5 units of z, both ends included, and shifts each sample
// sideways by offset and upwards by lift. The small 1e-3 keeps the last frame if the summed z
// drifts slightly past the end.
std::vector<RibbonFrame> RoadFrames(float from, float to, float offset, float width, float lift) {
  std::vector<RibbonFrame> frames;
  for (float z = from; z <= to + 1e-3f; z += 0.5f) {
    // The direction of travel comes from two points 0.2 apart around z, so it follows the bend
    // without a separate derivative.
    const Vector3 forward = glm::normalize(RoadPoint(z + 0.1f) - RoadPoint(z - 0.1f));
    // Up cross forward points right: for forward (0, 0, 1) it gives (1, 0, 0). A negative offset
    // therefore lies on the left.
    const Vector3 right = glm::normalize(glm::cross(Vector3(0, 1, 0), forward));
    frames.push_back({RoadPoint(z) + right * offset + Vector3(0, lift, 0), right, width});
  }
  return frames;
}

// Owns the meshes, textures and materials for both frames. Members with initialisers are ready
// before the constructor body runs; the body fills in the dashes, the chain, the skin and the
// ghost material.
struct DemoScene {
  FontAtlas font;
  Texture circle = SpriteFactory::Circle(128);
  Texture ring = SpriteFactory::Ring(128, 0.22f);
  Texture star = SpriteFactory::Star(96);
  Texture coin = SpriteFactory::Coin(96);
  Texture hand = SpriteFactory::Hand(160);
  Texture panel = SpriteFactory::RoundedPanel(64, 64, 24);
  Texture bar = SpriteFactory::RoundedPanel(32, 32, 12);
  Mesh road = MeshFactory::Ribbon(RoadFrames(-6, 70, 0, 7, 0), 0.6f);
  // Lifted 0.01 above the road, and the dashes 0.015, because surfaces at the same height would
  // flicker against each other in the depth test.
  Mesh edgeLeft = MeshFactory::Ribbon(RoadFrames(-6, 70, -3.15f, 0.3f, 0.01f));
  Mesh edgeRight = MeshFactory::Ribbon(RoadFrames(-6, 70, 3.15f, 0.3f, 0.01f));
  std::vector<Mesh> dashes;
  Mesh ground = MeshFactory::Plane({200, 200}, 1);
  Mesh link = MeshFactory::Capsule(0.34f, 0.92f, 28, 8);
  Mesh skin;
  Mesh box = MeshFactory::Box({1.6f, 1.2f, 1.2f});
  Mesh pillar = MeshFactory::Cylinder(0.35f, 2.6f, 28);
  Mesh gong = MeshFactory::Cylinder(1.1f, 0.25f, 40);
  Mesh sphere = MeshFactory::Sphere(0.5f, 24, 12);
  std::vector<Vector3> chain;
  std::unique_ptr<Material> roadPaint = Paint({0.36f, 0.40f, 0.55f, 1});
  std::unique_ptr<Material> linePaint = Paint({0.97f, 0.97f, 1.0f, 1});
  std::unique_ptr<Material> grass = Paint({0.48f, 0.80f, 0.40f, 1});
  std::unique_ptr<Material> linkA = Paint({1.0f, 0.42f, 0.30f, 1});
  std::unique_ptr<Material> linkB = Paint({1.0f, 0.78f, 0.22f, 1});
  std::unique_ptr<Material> skinPaint = Paint({0.95f, 0.30f, 0.42f, 1});
  std::unique_ptr<Material> obstacle = Paint({0.52f, 0.38f, 0.95f, 1});
  std::unique_ptr<Material> pillarPaint = Paint({0.30f, 0.75f, 0.95f, 1});
  std::unique_ptr<Material> gongPaint = Paint({1.0f, 0.74f, 0.18f, 1});
  std::unique_ptr<Material> ghost;

  DemoScene() {
    EXPECT_TRUE(font.LoadDefault());
    // Starts at 0, 4, ... 68 give 18 dashes, each 2 long with a gap of 2; the last ends at 70,
    // where the road does.
    for (float z = 0; z < 70; z += 4.0f) dashes.push_back(MeshFactory::Ribbon(RoadFrames(z, z + 2.0f, 0, 0.32f, 0.015f)));
    // The chain: links stacked up from the road at z = 6, bending to the right as they rise.
    for (int k = 0; k < 7; ++k) {
      const float h = static_cast<float>(k) * 1.02f;
      // The sideways shift grows with the square of the height, which makes the curve. For k = 6,
      // h is 6.12, so the top link sits about 1.12 to the right, 6.62 up and 0.56 forward of the
      // base point.
      chain.push_back(RoadPoint(7.0f) + Vector3(0.03f * h * h, 0.5f + h, 0.015f * h * h));
    }
    // Has to follow the loop, since the tube is swept along the finished chain points.
    skin = MeshFactory::Tube(chain, 0.16f, 16, true);
    ghost = Paint({0.6f, 0.9f, 1.0f, 0.45f});
    // Ordinary alpha blending: at alpha 0.45 the result is 0.45 of this colour plus 0.55 of what
    // is already there. Depth writes are off so that the see-through sphere does not hide things
    // drawn after it.
    ghost->SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
    ghost->SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    ghost->SetInt("_ZWrite", 0);
    ghost->SetRenderQueue(3000);
  }

  void Draw3D(Renderer3D& r, const CameraParams& camera) {
    r.SetFog({kSky, 30.0f, 95.0f});
    r.Begin(camera);
    r.Submit(ground, *grass, Pose({0, -0.6f, 40}));
    // Ribbons and the skin are built from world positions, so they take the identity matrix; the
    // other meshes are placed by Pose().
    r.Submit(road, *roadPaint, Matrix4(1.0f));
    r.Submit(edgeLeft, *linePaint, Matrix4(1.0f));
    r.Submit(edgeRight, *linePaint, Matrix4(1.0f));
    for (const Mesh& dash : dashes) r.Submit(dash, *linePaint, Matrix4(1.0f));
    r.Submit(skin, *skinPaint, Matrix4(1.0f));
    for (std::size_t k = 0; k < chain.size(); ++k) {
      // Each link leans towards the next one. The last has no successor and reuses the segment
      // below it, so the chain needs at least two points.
      const Vector3 up = k + 1 < chain.size() ? chain[k + 1] - chain[k] : chain[k] - chain[k - 1];
      // glm::rotation gives the shortest turn between two unit vectors, hence the normalize.
      const Quaternion tilt = glm::rotation(Vector3(0, 1, 0), glm::normalize(up));
      r.Submit(link, k % 2 == 0 ? *linkA : *linkB, Pose(chain[k], tilt));
    }
    for (float z : {16.0f, 30.0f, 44.0f}) {
      // Centre heights are half the object heights, 0.6 for the 1.2 box and 1.3 for the 2.6
      // pillar, so both stand on the road at y = 0.
      r.Submit(box, *obstacle, Pose(RoadPoint(z) + Vector3(-1.5f, 0.6f, 0), Euler(0, 12, 0)));
      r.Submit(pillar, *pillarPaint, Pose(RoadPoint(z + 6) + Vector3(2.2f, 1.3f, 0)));
    }
    const Vector3 gongAt = RoadPoint(22) + Vector3(-1.8f, 2.2f, 0);
    // The turn of 90 degrees about x points the cylinder's axis along z, so its round face looks
    // towards the camera.
    r.Submit(gong, *gongPaint, Pose(gongAt, Euler(90, 0, 0)));
    r.Submit(pillar, *pillarPaint, Pose(gongAt + Vector3(0, -1.2f, 0.3f), IdentityRotation(), Vector3(0.4f, 0.9f, 0.4f)));
    r.Submit(sphere, *ghost, Pose(RoadPoint(11) + Vector3(1.6f, 0.9f, 0), IdentityRotation(), Vector3(1.8f)));

    TextStyle label;
    label.size = 1.1f;
    label.align = HorizontalAlign::Centre;
    label.verticalAlign = VerticalAlign::Middle;
    label.color = Color(1, 1, 1, 1);
    label.outline = 0.08f;
    label.outlineColor = Color(0.55f, 0.25f, 0.05f, 1);
    // The gong is 0.25 thick, so its face lies 0.125 from the centre; moving the text 0.2 towards
    // the camera keeps it clear of the metal.
    r.DrawLabel(font, "+5", Pose(gongAt + Vector3(0, 0, -0.2f)), label);

    std::vector<Billboard> coins, sparkles, confetti;
    for (int i = 0; i < 6; ++i) {
      const float z = 9.0f + static_cast<float>(i) * 1.6f;
      coins.push_back({RoadPoint(z) + Vector3(-1.2f, 0.8f, 0), 0.75f, Color::White(), 0});
      sparkles.push_back({RoadPoint(z) + Vector3(-0.9f, 1.25f, -0.1f), 0.35f, Color(1, 0.95f, 0.6f, 0.9f),
                          static_cast<float>(i) * 17.0f});
    }
    const Color confettiColours[5] = {{1, 0.3f, 0.4f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.5f, 1, 0.4f, 1}, {0.8f, 0.4f, 1, 1}};
    for (int i = 0; i < 60; ++i) {
      const float a = static_cast<float>(i) * 2.399f;  // golden-angle scatter, same every run
      // The square root spreads the pieces evenly over the disc instead of crowding them in the
      // middle. Radii run from 0.6 at i = 0, through 1.9 at i = 15, to nearly 3.2.
      const float rr = 0.6f + 2.6f * std::sqrt(static_cast<float>(i) / 60.0f);
      confetti.push_back({chain.back() + Vector3(std::cos(a) * rr, 0.8f + std::sin(a * 1.7f) * 1.2f, std::sin(a) * rr * 0.6f),
                          0.16f, confettiColours[i % 5], static_cast<float>(i) * 37.0f});
    }
    r.DrawBillboards(coins, &coin);
    r.DrawBillboards(sparkles, &star, true);
    r.DrawBillboards(confetti);
    r.End();
  }

  // Draws in painter's order, each quad or text over the ones before it. Positions are pixels from
  // the bottom-left corner, so kH - n means n below the top. A negative splashRadius leaves out
  // the splash cover.
  void DrawUi(Renderer2D& r, float splashRadius) {
    r.Begin();
    // Top bar: level label between the stars and the money.
    Quad2D top;
    // The panel is 80 high and ends 18 below the top edge, matching its side margins. Its centre
    // is at kH - 58, the height at which the title and the money are drawn.
    top.position = {18, kH - 98};
    top.size = {kW - 36, 80};
    top.texture = &panel;
    top.sliced = true;
    top.color = Color(0.10f, 0.12f, 0.30f, 0.45f);
    r.DrawQuad(top);
    TextStyle title;
    title.size = 40;
    title.align = HorizontalAlign::Centre;
    title.verticalAlign = VerticalAlign::Middle;
    title.outline = 0.07f;
    title.outlineColor = Color(0.12f, 0.10f, 0.30f, 1);
    r.DrawText(font, "level 1", {kW * 0.5f, kH - 58}, title);
    Quad2D coinIcon;
    coinIcon.texture = &coin;
    coinIcon.position = {kW - 170, kH - 84};
    coinIcon.size = {52, 52};
    r.DrawQuad(coinIcon);
    // Copied from the title to keep its outline and vertical alignment; only size and horizontal
    // alignment differ.
    TextStyle money = title;
    money.size = 32;
    money.align = HorizontalAlign::Left;
    r.DrawText(font, "125", {kW - 110, kH - 58}, money);
    for (int i = 0; i < 3; ++i) {
      Quad2D s;
      s.texture = &star;
      s.position = {36.0f + static_cast<float>(i) * 46.0f, kH - 82};
      s.size = {44, 44};
      s.color = i < 2 ? Color(1, 0.85f, 0.2f, 1) : Color(1, 1, 1, 0.35f);
      r.DrawQuad(s);
    }
    // Progress bar with a horizontal fill.
    Quad2D track;
    track.texture = &bar;
    track.sliced = true;
    track.position = {70, kH - 140};
    track.size = {kW - 140, 26};
    track.color = Color(0.1f, 0.1f, 0.25f, 0.5f);
    r.DrawQuad(track);
    // Copying the track makes the fill cover it exactly; 0.62 of its 400 pixels leaves 248
    // coloured.
    Quad2D fill = track;
    fill.color = Color(1.0f, 0.82f, 0.2f, 1);
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.62f;
    r.DrawQuad(fill);
    // A radial timer and the joystick with the tutorial hand.
    Quad2D timer;
    timer.texture = &ring;
    timer.position = {30, 40};
    timer.size = {86, 86};
    timer.color = Color(1, 1, 1, 0.3f);
    r.DrawQuad(timer);
    // The same quad is drawn a second time over the faint full ring, now as a coloured arc of 0.7
    // * 360 = 252 degrees.
    timer.color = Color(0.35f, 1.0f, 0.55f, 1);
    timer.fillMethod = FillMethod::Radial360;
    timer.fillOrigin = 2;
    timer.fillAmount = 0.7f;
    r.DrawQuad(timer);
    Quad2D pad;
    pad.texture = &circle;
    pad.position = {kW * 0.5f - 90, 70};
    pad.size = {180, 180};
    pad.color = Color(1, 1, 1, 0.25f);
    r.DrawQuad(pad);
    // The knob shares the pad's centre at (270, 160): 232 + 38 and 122 + 38.
    pad.position = {kW * 0.5f - 38, 122};
    pad.size = {76, 76};
    pad.color = Color(1, 1, 1, 0.85f);
    r.DrawQuad(pad);
    Quad2D handIcon;
    handIcon.texture = &hand;
    handIcon.position = {kW * 0.5f - 12, 36};
    handIcon.size = {130, 130};
    r.DrawQuad(handIcon);
    TextStyle hint;
    hint.size = 30;
    hint.align = HorizontalAlign::Centre;
    hint.color = Color(1, 1, 1, 1);
    hint.outline = 0.08f;
    hint.outlineColor = Color(0.1f, 0.1f, 0.2f, 0.8f);
    r.DrawText(font, "Hold to sway the stack!", {kW * 0.5f, 268}, hint);

    if (splashRadius >= 0.0f) {
      Quad2D hole;
      hole.texture = &circle;
      hole.size = Vector2(splashRadius * 2.0f);
      // A quad is placed by its bottom-left corner, so the radius is taken off the centre. Radius
      // 250 puts the hole at (20, 230), 500 pixels across.
      hole.position = Vector2(kW * 0.5f, kH * 0.5f) - Vector2(splashRadius);
      // The mask has to be pushed before the cover, which is then painted only outside the circle
      // and leaves the scene visible inside it.
      r.PushMask(hole);
      Quad2D cover;
      cover.size = {kW, kH};
      cover.color = Color(0.16f, 0.12f, 0.32f, 1);
      cover.mask = MaskInteraction::VisibleOutsideMask;
      r.DrawQuad(cover);
      TextStyle brand;
      brand.size = 56;
      brand.align = HorizontalAlign::Centre;
      brand.color = Color(1, 0.85f, 0.3f, 1);
      // At y = 80 the text lies below the hole, whose lowest point is y = 230, so the outside-only
      // mask does not cut it.
      r.DrawText(font, "Swaystack", {kW * 0.5f, 80}, brand, Matrix4(1.0f), MaskInteraction::VisibleOutsideMask);
    }
    r.End();
  }
};

TEST(RenderDemo, DrawsTheShowcaseAndWritesItAsPng) {
  RenderDevice device;
  ASSERT_TRUE(device.CreateOffscreen(kW, kH, 4));
  Renderer3D renderer3d(device);
  Renderer2D renderer2d(device);
  DemoScene scene;
  CameraParams camera;
  camera.position = {0.0f, 6.0f, -7.5f};
  // The rotation is built from a direction, so the camera position is subtracted from the point to
  // look at.
  camera.rotation = LookRotation(Vector3(0.8f, 2.2f, 10.0f) - camera.position);
  camera.aspect = static_cast<float>(kW) / static_cast<float>(kH);

  Image frames[2];
  for (int f = 0; f < 2; ++f) {
    device.BeginFrame(kSky);
    scene.Draw3D(renderer3d, camera);
    // The scene submits 39 meshes, besides the label and billboards, so 30 leaves some slack.
    EXPECT_GT(renderer3d.Stats().drawCalls, 30);
    scene.DrawUi(renderer2d, f == 0 ? -1.0f : 250.0f);
    // Read once both renderers have ended and before EndFrame(), so the picture holds the 3D scene
    // with the UI on top.
    frames[f] = device.ReadPixels();
    device.EndFrame();
  }
  Image both(kW * 2 + 12, kH, {255, 255, 255, 255});
  for (int f = 0; f < 2; ++f) {
    for (int y = 0; y < kH; ++y) {
      // The second frame is shifted by kW + 12 = 552, which leaves a white strip 12 pixels wide
      // between the two.
      for (int x = 0; x < kW; ++x) both.Set(x + f * (kW + 12), y, frames[f].At(x, y));
    }
  }
  const std::string path = std::string(SWAYSTACK_RENDER_DEMO_DIR) + "/render-demo.png";
  ASSERT_TRUE(WritePng(path, both)) << path;
  std::printf("demo picture: %s\n", path.c_str());

  // The splash frame is covered in the corners and open in the middle.
  const Color32 cover{41, 31, 82, 255};
  EXPECT_LE(ChannelDistance(PixelAt(frames[1], 5, 5), cover), 2);
  EXPECT_LE(ChannelDistance(PixelAt(frames[1], kW - 5, kH - 5), cover), 2);
  // Inside the hole the splash adds nothing, so the pixel must match the plain frame exactly. The
  // corner check after it shows that the two frames do differ elsewhere.
  EXPECT_EQ(PixelAt(frames[1], kW / 2, kH / 2), PixelAt(frames[0], kW / 2, kH / 2));
  EXPECT_NE(PixelAt(frames[0], 5, 5), PixelAt(frames[1], 5, 5));
}

}  // namespace
}  // namespace engine::test
