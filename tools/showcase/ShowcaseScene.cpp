/*
 * Builds the showcase scene in code: a road, a swaying chain with a skin, obstacles, particle
 * effects, an opening splash and a user interface. BuildShowcaseScene makes one road spline and
 * hands it to the builders that place things by distance along it; the camera, splash and
 * interface do not need it. Small helpers turn meshes, materials and rectangles into objects, and
 * the builders join these into groups. After building, movement comes from what was attached:
 * animators, tweens, particle systems, ChainSkin and FadeLoop. The splash starts closed over the
 * view and opens through a growing mask.
 */
#include "tools/showcase/ShowcaseScene.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Bind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/spline/RoadSpline.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tools/showcase/ChainSkin.h"
#include "tools/showcase/FadeLoop.h"

namespace showcase {
namespace {

using namespace engine;

// Used both as the camera's clear colour and as the fog colour, so that fogged ground blends into
// the background; change it here and the two stay matched.
const Color kSky(0.56f, 0.80f, 0.98f, 1.0f);

std::shared_ptr<Material> Paint(const std::string& name, const Color& color) {
  auto m = std::make_shared<Material>(name);
  m->SetMainColor(color);
  return m;
}

// Takes the mesh by value: a temporary is moved in, while a named mesh is copied and stays as it
// was. BuildChain relies on that copy.
std::shared_ptr<Mesh> Share(Mesh mesh) { return std::make_shared<Mesh>(std::move(mesh)); }

// A tone gliding from `fromHz` to `toHz` as it dies away, made with the
// engine's synthesis pieces: the showcase's own sounds (the game has its own).
std::shared_ptr<AudioClip> Blip(const char* name, double seconds, double fromHz, double toHz) {
  std::vector<double> s(ClipSynth::Frames(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The decay has a time constant of 0.3 of the length, so at the end the tone is still at
    // exp(-1/0.3), about 3.6 percent. The edge fade below deals with that remainder.
    const double t = static_cast<double>(i) / ClipSynth::kRate;
    const double fade = std::exp(-t / (0.3 * seconds));
    // The pitch follows the same decay as the loudness: from 900 to 250 Hz it starts at 900 and
    // ends near 273. The phase is summed frame by frame because the frequency changes; multiplying
    // the current frequency by t would bend the pitch wrongly.
    phase += 2.0 * std::numbers::pi * (toHz + (fromHz - toHz) * fade) / ClipSynth::kRate;
    s[i] = fade * ClipSynth::Bell(phase);
  }
  ClipSynth::FadeEdges(s, 0.001, 0.2 * seconds);
  return std::make_shared<AudioClip>(ClipSynth::Finish(name, s, 0.7));
}

// The position and rotation are local to `parent`, or to the world when it is null. The parent is
// set first, so that the local values written afterwards are measured in its frame.
GameObject& Drawn(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                  const Vector3& position, const Quaternion& rotation = IdentityRotation(),
                  Transform* parent = nullptr) {
  GameObject& go = GameObject::Create(name);
  if (parent != nullptr) go.transform().SetParent(parent, false);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalRotation(rotation);
  MeshRenderer& r = go.AddComponent<MeshRenderer>();
  r.SetMesh(std::move(mesh));
  r.SetSharedMaterial(std::move(material));
  return go;
}

// --- the road ---

RoadSpline MakeRoad() {
  return RoadSpline(std::vector<Vector3>{
      {0.0f, 0.0f, -8.0f}, {0.0f, 0.0f, 4.0f}, {2.2f, 0.0f, 18.0f}, {-1.6f, 0.0f, 34.0f}, {1.2f, 0.0f, 52.0f},
      {0.0f, 0.0f, 72.0f}});
}

// Cross-sections `offset` metres right of the centre line, from..to metres along.
std::vector<RibbonFrame> RoadFrames(const RoadSpline& road, float from, float to, float offset, float width,
                                    float lift) {
  std::vector<RibbonFrame> frames;
  // Sections stand 0.5 m apart, so a dash from 10 to 12 m gets five. The small tolerance keeps the
  // last one when `to` falls a hair short of a step; a length that is not a multiple of 0.5 ends
  // up to half a metre early.
  for (float d = from; d <= to + 1e-3f; d += 0.5f) {
    const RoadSample s = road.Sample(d);
    // With up along +y and the road running along +z this gives +x, so a positive offset lies to
    // the right for someone travelling along the road.
    const Vector3 right = glm::normalize(glm::cross(s.up, s.tangent));
    frames.push_back({s.position + right * offset + s.up * lift, right, width});
  }
  return frames;
}

void BuildRoad(const RoadSpline& road) {
  const float length = road.Length();
  GameObject& root = GameObject::Create("Road");
  Transform* parent = &root.transform();
  auto asphalt = Paint("Asphalt", {0.36f, 0.40f, 0.55f});
  auto paint = Paint("Road Paint", {0.97f, 0.97f, 1.0f});
  Drawn("Ground", Share(MeshFactory::Plane({220.0f, 220.0f})), Paint("Grass", {0.48f, 0.80f, 0.40f}),
        {0.0f, -0.6f, 40.0f}, IdentityRotation(), parent);
  Drawn("Asphalt", Share(MeshFactory::Ribbon(RoadFrames(road, 0.0f, length, 0.0f, 7.0f, 0.0f), 0.6f)), asphalt,
        Vector3(0.0f), IdentityRotation(), parent);
  // The edge lines are lifted 0.01 m and the dashes 0.015 m off the asphalt. At equal heights the
  // surfaces would fight for the same depth and flicker.
  for (float side : {-3.15f, 3.15f}) {
    Drawn(side < 0 ? "Edge Left" : "Edge Right",
          Share(MeshFactory::Ribbon(RoadFrames(road, 0.0f, length, side, 0.3f, 0.01f))), paint, Vector3(0.0f),
          IdentityRotation(), parent);
  }
  // Two metres of paint, then two metres of gap, starting at 10 m. The test looks at the dash's
  // far end, so none runs past the end of the road.
  for (float d = 10.0f; d + 2.0f < length; d += 4.0f) {
    Drawn("Dash", Share(MeshFactory::Ribbon(RoadFrames(road, d, d + 2.0f, 0.0f, 0.32f, 0.015f))), paint,
          Vector3(0.0f), IdentityRotation(), parent);
  }
}

// --- the chain and its skin ---

void BuildChain(const RoadSpline& road) {
  GameObject& chain = GameObject::Create("Chain");
  chain.transform().SetPosition(road.Position(15.0f) + Vector3(0.6f, 0.5f, 0.0f));
  const auto link = Share(MeshFactory::Capsule(0.34f, 0.92f, 28, 8));
  const std::shared_ptr<Material> paints[2] = {Paint("Link A", {1.0f, 0.42f, 0.30f}),
                                               Paint("Link B", {1.0f, 0.78f, 0.22f})};
  constexpr float kSpacing = 1.02f;
  std::vector<Transform*> links;
  Transform* parent = &chain.transform();
  for (int k = 0; k < kChainLinks; ++k) {
    // Each link is the child of the one before it, so its offset is one spacing and not k
    // spacings, and a turn low in the chain carries everything above it. Unturned, link 3 stands
    // 3.06 m above link 0.
    GameObject& go = Drawn("Link " + std::to_string(k), link, paints[k % 2],
                           Vector3(0.0f, k == 0 ? 0.0f : kSpacing, 0.0f), IdentityRotation(), parent);
    // Each link sways a little against the one below, a bit later than it, so
    // the turns add up into a bend that travels up the chain.
    Animator& animator = go.AddComponent<Animator>();
    // Link 0 gets 1.0 and link 5 gets 0.7. The motions find these parameters by name, so the
    // strings here and in the phase and speed fields below must agree.
    animator.AddFloat("offset", 1.0f - 0.06f * static_cast<float>(k));
    animator.AddFloat("speed", 1.0f);
    AnimatorMotion roll;
    roll.kind = MotionKind::Sway;
    roll.axis = {0.0f, 0.0f, 1.0f};
    // The first link has no amplitude here or in the pitch, which keeps the foot of the chain
    // still.
    roll.amplitude = k == 0 ? 0.0f : 4.0f;
    roll.period = 2.4f;
    roll.phaseParameter = "offset";
    roll.speedParameter = "speed";
    animator.AddMotion(roll);
    // Copying keeps the kind and the parameter names; the axis, amplitude and period are replaced.
    // With periods of 2.4 and 3.1 s the two sways line up again after 74.4 s, so the movement does
    // not look like a short loop.
    AnimatorMotion pitch = roll;
    pitch.axis = {1.0f, 0.0f, 0.0f};
    pitch.amplitude = k == 0 ? 0.0f : 2.5f;
    pitch.period = 3.1f;
    animator.AddMotion(pitch);
    links.push_back(&go.transform());
    parent = &go.transform();
  }
  // Measured from the first link's centre to the last one's, so there is one gap fewer than there
  // are links: five links would give 4.08 m. At least two links are needed, because with one the
  // length and the step below would be zero and the loop would not end.
  const float restLength = kSpacing * static_cast<float>(kChainLinks - 1);
  std::vector<Vector3> spine;
  // 48 steps make 49 points. The tolerance saves the last one, which summed rounding could push
  // just past the end.
  for (float y = 0.0f; y <= restLength + 1e-3f; y += restLength / 48.0f) spine.push_back({0.0f, y, 0.0f});
  const Mesh rest = MeshFactory::Tube(spine, 0.16f, 16, true);
  // A separate copy to be drawn and bent, while `rest` keeps the straight shape that the bending
  // starts from.
  auto skinMesh = Share(rest);
  GameObject& skin = Drawn("Skin", skinMesh, Paint("Skin", {0.95f, 0.30f, 0.42f}), Vector3(0.0f));
  // The renderer and the skin component must share this same mesh, or the bending would not show.
  // The skin object is not a child of the chain: it follows through the link transforms passed
  // here.
  skin.AddComponent<ChainSkin>().Setup(links, rest, restLength, skinMesh);
}

// --- obstacles, the fading sphere and the label ---

void BuildObstacles(const RoadSpline& road) {
  GameObject& root = GameObject::Create("Obstacles");
  Transform* parent = &root.transform();
  const auto box = Share(MeshFactory::Box({1.6f, 1.2f, 1.2f}));
  const auto pillar = Share(MeshFactory::Cylinder(0.35f, 2.6f, 28));
  const auto violet = Paint("Obstacle", {0.52f, 0.38f, 0.95f});
  const auto blue = Paint("Pillar", {0.30f, 0.75f, 0.95f});
  int n = 0;
  for (float d : {26.0f, 40.0f, 54.0f}) {
    const RoadSample s = road.Sample(d);
    // Half the box's height of 1.2 m is added, so it rests on the road; the pillar's 1.3 m is
    // likewise half of 2.6. These offsets run along the world's axes and do not turn with the
    // road.
    GameObject& b = Drawn("Box " + std::to_string(n), box, violet, s.position + Vector3(-1.5f, 0.6f, 0.0f),
                          Euler(0.0f, 12.0f, 0.0f), parent);
    GameObject& p = Drawn("Pillar " + std::to_string(n), pillar, blue,
                          road.Position(d + 6.0f) + Vector3(2.2f, 1.3f, 0.0f), IdentityRotation(), parent);
    // The first box bobs, the second spins while its pillar pulses, and the third pair stands
    // still.
    if (n == 0) {
      AnimatorMotion bob;
      bob.kind = MotionKind::Bob;
      bob.amplitude = 0.35f;
      bob.period = 1.6f;
      b.AddComponent<Animator>().AddMotion(bob);
    }
    if (n == 1) {
      AnimatorMotion spin;
      spin.kind = MotionKind::Spin;
      spin.period = 4.0f;
      b.AddComponent<Animator>().AddMotion(spin);
      AnimatorMotion pulse;
      pulse.kind = MotionKind::Pulse;
      pulse.amplitude = 0.12f;
      pulse.period = 1.2f;
      p.AddComponent<Animator>().AddMotion(pulse);
    }
    ++n;
  }
  // The gong with its label; the label faces the camera (which looks along +z).
  const Vector3 gongAt = road.Position(33.0f) + Vector3(-2.6f, 2.3f, 0.0f);
  // The quarter turn about x points the cylinder's flat face along the view instead of upwards.
  Drawn("Gong", Share(MeshFactory::Cylinder(1.1f, 0.25f, 40)), Paint("Gong", {1.0f, 0.74f, 0.18f}), gongAt,
        Euler(90.0f, 0.0f, 0.0f), parent);
  // Reuses the pillar mesh, scaled to 2.34 m tall and 0.14 m in radius. Set 0.3 m back, it clears
  // the gong, which is 0.125 m deep on either side of its centre.
  Drawn("Gong Stand", pillar, blue, gongAt + Vector3(0.0f, -1.2f, 0.3f), IdentityRotation(), parent)
      .transform()
      .SetLocalScale({0.4f, 0.9f, 0.4f});
  GameObject& label = GameObject::Create("Label");
  // 0.2 m towards the camera puts the text 0.075 m in front of the gong's face; any offset under
  // 0.125 m would bury it.
  label.transform().SetPosition(gongAt + Vector3(0.0f, 0.0f, -0.2f));
  TextMesh& text = label.AddComponent<TextMesh>();
  text.SetText("+5");
  TextStyle style = text.style();
  style.size = 1.1f;
  style.outline = 0.08f;
  style.outlineColor = Color(0.55f, 0.25f, 0.05f, 1.0f);
  text.SetStyle(style);

  // A sphere switched to the fading blend mode, its alpha breathing.
  GameObject& ghost = Drawn("Ghost", Share(MeshFactory::Sphere(0.5f, 28, 14)), Paint("Ghost", {0.6f, 0.9f, 1.0f}),
                            road.Position(20.0f) + Vector3(1.7f, 1.0f, 0.0f));
  ghost.transform().SetLocalScale(Vector3(1.8f));
  Material& fade = ghost.GetComponent<MeshRenderer>()->material();
  fade.SetOverrideTag("RenderType", "Transparent");
  // The two factors mix the sphere with what is already drawn: at alpha 0.25 a quarter of the
  // colour is the sphere's and three quarters the background's. That is why it goes in the
  // transparent queue, after the solid things, and why it writes no depth that would hide later
  // drawing behind it.
  fade.SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
  fade.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
  fade.SetInt("_ZWrite", 0);
  fade.EnableKeyword("_ALPHABLEND_ON");
  fade.SetRenderQueue(kRenderQueueTransparent);
  // FadeLoop shares ownership of the material and changes its alpha over time; its default range
  // and period are used here.
  ghost.AddComponent<FadeLoop>().material = ghost.GetComponent<MeshRenderer>()->materialHandle();
}

// --- particles ---

void Effect(const std::string& name, ParticleSettings settings, const Vector3& position) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPosition(position);
  // `settings` is this function's own copy, so the presets can be made to loop without touching
  // the caller's values.
  settings.looping = true;
  settings.playOnAwake = true;
  go.AddComponent<ParticleSystem>().SetSettings(settings);
}

void BuildEffects(const RoadSpline& road) {
  Effect("Confetti", ParticleSettings::Confetti(), road.Position(15.0f) + Vector3(0.6f, 6.5f, 0.0f));
  Effect("Coins", ParticleSettings::Coins(), road.Position(19.0f) + Vector3(-1.6f, 0.5f, 0.0f));
  Effect("Sparkle", ParticleSettings::Sparkle(), road.Position(33.0f) + Vector3(-2.6f, 2.3f, -0.4f));
}

// --- camera, light, splash ---

void BuildCameraAndLight() {
  GameObject& cam = GameObject::Create("Main Camera");
  const Vector3 eye(0.0f, 6.5f, -6.0f);
  cam.transform().SetPosition(eye);
  // The rotation takes a direction, hence target minus eye: (0.8, -4.1, 20), which looks along the
  // road and about 12 degrees down.
  cam.transform().SetRotation(LookRotation(Vector3(0.8f, 2.4f, 14.0f) - eye));
  Camera& camera = cam.AddComponent<Camera>();
  camera.SetTaggedMain(true);
  camera.SetBackgroundColor(kSky);
  camera.SetFieldOfView(60.0f);
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetRotation(LookRotation(Vector3(0.45f, -1.0f, 0.55f)));
  sun.AddComponent<Light>();
  // Fog belongs to the render system; where there is none, the scene is built without it.
  if (RenderSystem* render = RenderSystem::Current()) render->SetFog({kSky, 38.0f, 100.0f});
}

void BuildSplash() {
  GameObject& splash = GameObject::Create("Splash");
  SpriteRenderer& cover = splash.AddComponent<SpriteRenderer>();
  cover.SetSize({40.0f, 40.0f});  // past the edges of any screen shape
  cover.SetColor({0.16f, 0.12f, 0.32f, 1.0f});
  // The cover is drawn where the mask is not, so the growing circle cuts a hole through which the
  // scene appears.
  cover.SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
  AudioSource& audio = splash.AddComponent<AudioSource>();
  GameObject& hole = GameObject::Create("Splash Mask");
  hole.transform().SetParent(&splash.transform(), false);
  SpriteMask& mask = hole.AddComponent<SpriteMask>();
  mask.SetSprite("circle");
  mask.SetSize(Vector2(kMaskDiameter));
  // A zero scale means no hole yet: the cover hides the scene through the delay, until the tween
  // starts to open it.
  hole.transform().SetLocalScale(Vector3(0.0f));
  const float open = static_cast<float>(SplashOpenScale());
  audio.clip = Blip("pop", 0.09, 900.0, 250.0);
  // The pop plays when the hole is fully open, after the delay plus the opening time. The end
  // scale is worked out once, at build time, so a later change of screen size does not alter it.
  TweenScale(hole.transform(), Vector3(open), kSplashOpenSeconds)
      .SetEase(Ease::Linear)
      .SetDelay(kSplashDelay)
      .SetTarget(hole)
      .OnComplete(Bind(audio, &AudioSource::Play));
}

// --- the user interface ---

RectTransform& Box(const std::string& name, RectTransform& parent, const Vector2& anchorMin, const Vector2& anchorMax,
                   const Vector2& pivot, const Vector2& position, const Vector2& size) {
  RectTransform& rt = RectTransform::Create(name, parent);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  // What the size means depends on the anchors. Where they coincide it is the size itself; where
  // they stretch it is added to the stretched length, so -72 across a 1080 wide parent gives 1008.
  rt.SetSizeDelta(size);
  return rt;
}

UiImage& Picture(RectTransform& rt, const std::string& sprite, const Color& color, bool sliced = false) {
  UiImage& image = rt.gameObject().AddComponent<UiImage>();
  image.SetSprite(sprite);
  image.SetColor(color);
  image.SetSliced(sliced);
  return image;
}

Text& Label(RectTransform& parent, const std::string& name, const std::string& text, float size, TextAnchor anchor) {
  // Stretched over the whole parent with nothing added, so the alignment alone decides where the
  // text sits.
  RectTransform& rt = Box(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& t = rt.gameObject().AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(anchor);
  return t;
}

void BuildTopBar(RectTransform& root) {
  // With the pivot on the top edge, the bar reaches from 36 to 186 below the top. The progress
  // track begins at 215, which leaves a gap of 29.
  RectTransform& bar = Box("Top Bar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -36}, {-72, 150});
  Picture(bar, "panel", {0.10f, 0.12f, 0.30f, 0.45f}, true);
  Label(bar, "Title", "Engine showcase", 64, TextAnchor::MiddleCenter);
  RectTransform& track = Box("Progress", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -215}, {820, 48});
  Picture(track, "panel", {0.10f, 0.10f, 0.25f, 0.5f}, true);
  RectTransform& fillRect = Box("Progress Fill", track, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UiImage& fill = Picture(fillRect, "panel", {1.0f, 0.82f, 0.2f, 1.0f}, true);
  fill.SetFillMethod(UiImage::FillMethod::Horizontal);
  fill.SetFillAmount(0.0f);
  // Runs from the current fill to 0.8 in two seconds, which is why the amount is set to zero
  // first.
  Tweens::To(fill, &UiImage::fillAmount, &UiImage::SetFillAmount, 0.8f, 2.0f);
}

void BuildControls(RectTransform& root) {
  // The joystick: a touch area over the lower screen, its base and handle.
  // First, so the controls placed over its area lie on top and take their touches.
  RectTransform& area = Box("Joystick", root, {0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Picture(area, "", Color::Clear());
  // Centred 300 above the area's bottom, the base spans 130 to 470. The handle is its child, so a
  // handle position of zero is the base's middle.
  RectTransform& base = Box("Joystick Base", area, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 300}, {340, 340});
  Picture(base, "circle", {1, 1, 1, 0.25f});
  RectTransform& knob = Box("Joystick Handle", base, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 140});
  Picture(knob, "circle", {1, 1, 1, 0.85f});
  Joystick& joystick = area.gameObject().AddComponent<Joystick>();
  joystick.SetBackground(&base);
  joystick.SetHandle(&knob);

  // A radial timer, bottom left.
  RectTransform& timer = Box("Timer", root, {0, 0}, {0, 0}, {0, 0}, {50, 60}, {170, 170});
  Picture(timer, "ring", {1, 1, 1, 0.3f});
  // Stretched over the timer, so the bright arc lies exactly on the faint ring. The fill is fixed
  // at 0.7, or 252 degrees; no tween moves it.
  RectTransform& sweepRect = Box("Timer Sweep", timer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UiImage& sweep = Picture(sweepRect, "ring", {0.35f, 1.0f, 0.55f, 1.0f});
  sweep.SetFillMethod(UiImage::FillMethod::Radial360);
  sweep.SetFillOrigin(2);
  sweep.SetFillAmount(0.7f);

  // A button, right, above the joystick, that clicks.
  RectTransform& buttonRect = Box("Button", root, {1, 0}, {1, 0}, {1, 0}, {-60, 620}, {300, 120});
  Picture(buttonRect, "panel", {1.0f, 0.55f, 0.25f, 1.0f}, true);
  Button& button = buttonRect.gameObject().AddComponent<Button>();
  Label(buttonRect, "Button Text", "Tap", 56, TextAnchor::MiddleCenter);
  AudioSource& audio = buttonRect.gameObject().AddComponent<AudioSource>();
  // Equal start and end frequencies cancel the glide, leaving a steady 3000 Hz tick that dies away
  // in 15 ms.
  audio.clip = Blip("click", 0.015, 3000.0, 3000.0);
  button.onClick.AddListener(Bind(audio, &AudioSource::Play));

  // A slider, left, above the joystick.
  RectTransform& sliderRect = Box("Slider", root, {0, 0}, {0, 0}, {0, 0}, {60, 660}, {400, 36});
  Picture(sliderRect, "panel", {0.1f, 0.1f, 0.25f, 0.5f}, true);
  RectTransform& sliderFill = Box("Slider Fill", sliderRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Picture(sliderFill, "panel", {0.4f, 0.85f, 1.0f, 1.0f}, true);
  // The handle takes the slider's full height plus 40, so 36 becomes 76, equal to its width, and
  // the circle stays round. A change to the slider's height needs a matching change here.
  RectTransform& handle = Box("Slider Handle", sliderRect, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {76, 40});
  Picture(handle, "circle", Color::White());
  Slider& slider = sliderRect.gameObject().AddComponent<Slider>();
  slider.SetFillRect(&sliderFill);
  slider.SetHandleRect(&handle);
  // Set after the fill and handle are attached, so that the slider already knows both when it
  // takes its value.
  slider.SetValue(0.4f);

  // Spans 500 to 580 from the bottom, between the top of the joystick's base at 470 and the button
  // at 620.
  RectTransform& hint = Box("Hint", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 500}, {0, 80});
  Label(hint, "Hint Text", "Drag the joystick!", 50, TextAnchor::MiddleCenter);
}

void BuildInterface() {
  Canvas& canvas = Canvas::Create("Canvas");
  RectTransform& root = *canvas.rectTransform();
  BuildTopBar(root);
  BuildControls(root);
  GameObject::Create("EventSystem").AddComponent<EventSystem>();
}

}  // namespace

int SplashOpenScale() {
  // Converted before dividing, since whole numbers would give 0 on a portrait screen. The height
  // must not be zero.
  const float ratio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  // Scales with the screen's shape, taking 9:16 as 1000. A 3:4 screen gives 1333.33, cut to 1333
  // by the conversion to int.
  return static_cast<int>(ratio * 16.0f / 9.0f * 1000.0f);
}

void BuildShowcaseScene() {
  Time::SetTargetFrameRate(kTargetFrameRate);
  // The road lives only while the scene is being built; the builders read positions from it and
  // hand no reference to it to a component.
  const RoadSpline road = MakeRoad();
  BuildCameraAndLight();
  BuildRoad(road);
  BuildChain(road);
  BuildObstacles(road);
  BuildEffects(road);
  BuildSplash();
  BuildInterface();
}

void BuildShowcaseSceneWithInactiveObjects(std::size_t count) {
  BuildShowcaseScene();
  const auto mesh = Share(MeshFactory::Box(Vector3(0.5f)));
  const auto paint = Paint("Hidden", {1.0f, 0.0f, 1.0f});
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& go = GameObject::Create("Hidden " + std::to_string(i));
    // Switched off before the renderer is added, so the renderer is not attached to an active
    // object even for a moment.
    go.SetActive(false);
    // Placed in front of the camera, from z = 10 to 49, in bright magenta, so one drawn by mistake
    // could be seen. After 40 the places repeat: object 40 stands where object 0 does.
    go.transform().SetPosition({0.0f, 1.0f, 10.0f + static_cast<float>(i % 40)});
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(mesh);
    r.SetSharedMaterial(paint);
  }
}

}  // namespace showcase
