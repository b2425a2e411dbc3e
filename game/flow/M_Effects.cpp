#include "game/flow/M_Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/base/M_Ease.h"
#include "game/base/M_Level.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/economy/LevelBar.h"
#include "game/menus/Feedback.h"
#include "game/visuals/CameraShake.h"
#include "game/visuals/M_Camera.h"

namespace game {

namespace {

constexpr float kPopSeconds = 0.18f;  // a label's swell on each gain
constexpr float kFadeFrom = 0.6f;     // of its life, when a label starts to fade

// A quick, soft burst of gold where a star was taken: its own generator, so
// showing it changes nothing the shared one decides.
engine::ParticleSettings StarBurst() {
  engine::ParticleSettings s = engine::ParticleSettings::Sparkle();
  s.duration = 0.05f;
  s.burst = 18;
  s.rate = 0.0f;
  s.lifetimeMin = 0.35f;
  s.lifetimeMax = 0.6f;
  s.speedMin = 1.5f;
  s.speedMax = 3.5f;
  s.sizeMin = 0.18f;
  s.sizeMax = 0.38f;
  s.radius = 0.2f;
  s.drag = 2.5f;
  s.colors = {{1.0f, 0.86f, 0.3f, 1.0f}, {1.0f, 0.97f, 0.75f, 1.0f}};
  s.ownSeed = 0x5EA15EEDu;
  return s;
}

// The label swells past its size and settles, in the first kPopSeconds.
float PopScale(float age) {
  if (age >= kPopSeconds) return 1.0f;
  const float a = std::max(0.0f, age) / kPopSeconds;
  return 0.6f + 0.4f * a + 0.35f * std::sin(std::numbers::pi_v<float> * a);
}

const LinkContainer* PlayersChain() {
  const M_Level* levels = M_Level::I();
  const Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
  return player ? player->linkContainer.Get() : nullptr;
}

CameraShake* Shake() {
  M_Camera* cameras = M_Camera::I();
  engine::Camera* camera = cameras ? cameras->mainCamera.Get() : nullptr;
  return camera ? camera->GetComponent<CameraShake>() : nullptr;
}

}  // namespace

void M_Effects::SetUp() {
  for (std::size_t i = 0; i < m_labels.size(); ++i) {
    engine::GameObject& go = engine::GameObject::Create("GainLabel" + std::to_string(i));
    go.transform().SetParent(&transform(), false);
    engine::TextMesh& text = go.AddComponent<engine::TextMesh>();
    engine::TextStyle style = text.style();
    style.size = 0.6f;
    style.color = labelColor;
    style.outline = 0.08f;
    style.outlineColor = labelOutline;
    style.align = engine::HorizontalAlign::Centre;
    style.verticalAlign = engine::VerticalAlign::Middle;
    text.SetStyle(style);
    go.SetActive(false);
    m_labels[i].text = text;
  }
  engine::GameObject& sparkle = engine::GameObject::Create("StarSparkle");
  sparkle.transform().SetParent(&transform(), false);
  engine::ParticleSystem& particles = sparkle.AddComponent<engine::ParticleSystem>();
  particles.SetSettings(StarBurst());
  m_sparkle = particles;
  m_subscription = GameEvents::Subscribe([self = engine::Ref<M_Effects>(this)](const GameEvent& event) {
    if (M_Effects* effects = self.Get()) effects->See(event);
  });
}

void M_Effects::See(const GameEvent& event) {
  const FeedbackRule* rule = Feedback::For(event);
  if (!rule) return;
  if (rule->shake > 0.0f) {
    if (CameraShake* shake = Shake()) shake->Kick(rule->shake);
  }
  switch (rule->look) {
    case FeedbackLook::None: break;
    case FeedbackLook::CountUp:
      if (const auto* gained = std::get_if<LinksGained>(&event); gained && gained->count > 0) CountUp(gained->count);
      break;
    case FeedbackLook::StarPop: StarPop(event); break;
  }
}

// The label of the last gain takes this one too while it is fresh;
// otherwise a free label, or the one that has shown longest.
void M_Effects::CountUp(long long count) {
  Label* label = nullptr;
  for (Label& l : m_labels) {
    if (l.Live() && l.since < kAddUpSeconds && (!label || l.since < label->since)) label = &l;
  }
  if (label) {
    label->count += static_cast<int>(count);
  } else {
    const auto free = std::find_if(m_labels.begin(), m_labels.end(), [](const Label& l) { return !l.Live(); });
    label = free != m_labels.end()
                ? &*free
                : &*std::max_element(m_labels.begin(), m_labels.end(),
                                     [](const Label& a, const Label& b) { return a.age < b.age; });
    label->count = static_cast<int>(count);
  }
  label->age = 0.0f;
  label->since = 0.0f;
  engine::TextMesh* text = label->text.Get();
  if (!text) return;
  text->SetText("+" + std::to_string(label->count));
  text->gameObject().SetActive(true);
  Place(*label);
}

void M_Effects::StarPop(const GameEvent& event) {
  const std::optional<Vector3> at = Feedback::PlaceOf(event);
  if (engine::ParticleSystem* sparkle = m_sparkle.Get(); sparkle && at) {
    sparkle->transform().SetPosition(*at);
    sparkle->Play();
  }
  const LevelBar* bar = LevelBar::I();
  if (!bar) return;
  const M_Ease* ease = M_Ease::I();
  float delay = 0.0f;
  for (const engine::Ref<StarBar>& ref : bar->stars) {
    const StarBar* star = ref.Get();
    engine::RectTransform* marker = star ? star->rectTransform.Get() : nullptr;
    if (!marker || !marker->gameObject().activeInHierarchy()) continue;
    // Blendable, and back to where it was: it adds to a marker's own pulse.
    engine::Tween pop = engine::TweenBlendableScaleBy(marker->transform(), Vector3(kMarkerPop, kMarkerPop, 0.0f), kMarkerPopSeconds)
                            .SetDelay(delay);
    if (ease && !ease->easeReturn.IsEmpty()) pop.SetEase(ease->easeReturn);
    delay += kRipple;
  }
}

void M_Effects::LateUpdate() {
  const float dt = std::max(0.0f, engine::Time::unscaledDeltaTime());
  for (Label& label : m_labels) {
    if (!label.Live()) continue;
    label.age += dt;
    label.since += dt;
    engine::TextMesh* text = label.text.Get();
    if (!text) continue;
    if (!label.Live()) {
      text->gameObject().SetActive(false);
      continue;
    }
    Place(label);
  }
}

// Above the chain's top, risen by its age, turned to the camera and sized
// for it; it fades over the last part of its life. The rise and the bounds
// are reckoned on the screen, then turned back into the world at the
// anchor's depth, so the text stays where it can be read.
void M_Effects::Place(Label& label) {
  engine::TextMesh* text = label.text.Get();
  const LinkContainer* chain = PlayersChain();
  const engine::Camera* camera = engine::Camera::main();
  if (!text || !chain || !camera || chain->size < 1 || chain->links.size() < static_cast<std::size_t>(chain->size)) {
    if (text) text->gameObject().SetActive(false);
    label.age = kLabelSeconds;
    return;
  }
  const Link* top = chain->links[static_cast<std::size_t>(chain->size - 1)].Get();
  if (!top) return;
  const float life = std::clamp(label.age / kLabelSeconds, 0.0f, 1.0f);
  const engine::Transform& view = camera->transform();
  const Vector3 anchor = top->transform().position() + Vector3(0.0f, kLabelAbove, 0.0f);
  const Vector3 onScreen = camera->WorldToScreenPoint(anchor);
  Vector3 at = anchor;
  if (onScreen.z > camera->nearClipPlane()) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const engine::Rect safe = engine::Screen::safeArea();
    const float units = std::min(width / 1080.0f, height / 1920.0f);  // pixels a canvas unit
    const float riseRoom = kLabelRise * height;
    const float highest = safe.y + safe.height - kClearOfTheBar * units;
    // Beside the top, toward the middle of the screen, so it never sits on the chain.
    const float side = (onScreen.x < 0.6f * width ? 1.0f : -1.0f) * kBeside * width;
    const float x = std::clamp(onScreen.x + side, kClearOfTheSides * width, (1.0f - kClearOfTheSides) * width);
    const float y = std::min(onScreen.y, highest - riseRoom) + riseRoom * (1.0f - (1.0f - life) * (1.0f - life));
    // Back into the world, nearer than the chain (the same on screen, since
    // the size follows the distance): the links never cover it.
    const float depth = std::max(camera->nearClipPlane() + 0.5f, kNearer * onScreen.z);
    const engine::Ray ray = camera->ScreenPointToRay({x, y});
    const Vector3 forward = view.forward();
    const float along = glm::dot(ray.direction, forward);
    if (along > 1e-4f) at = ray.origin + ray.direction * ((depth - glm::dot(ray.origin - view.position(), forward)) / along);
  }
  text->transform().SetPositionAndRotation(at, view.rotation());
  engine::TextStyle style = text->style();
  style.size = std::max(0.05f, glm::length(at - view.position()) * kLabelSizePerMetre * PopScale(label.age));
  const float alpha = life < kFadeFrom ? 1.0f : std::max(0.0f, 1.0f - (life - kFadeFrom) / (1.0f - kFadeFrom));
  style.color = labelColor;
  style.color.a *= alpha;
  style.outlineColor = labelOutline;
  style.outlineColor.a *= alpha;
  text->SetStyle(style);
}

}  // namespace game
