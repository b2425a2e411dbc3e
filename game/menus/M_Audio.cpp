#include "game/menus/M_Audio.h"

#include <algorithm>
#include <array>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/time/Random.h"
#include "game/chain/Player.h"
#include "game/base/PrefKeys.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 7> kCueNames{"click", "pop", "cut", "coin", "whoosh", "chime", "fail"};

// Each variant a little higher or lower, so repeated taps do not drone.
constexpr std::array<double, 3> kVariantRatios{0.9, 1.0, 1.12};

std::vector<M_Audio::Clip> Variants(const engine::AudioClip& clip) {
  std::vector<M_Audio::Clip> out;
  for (std::size_t i = 0; i < kVariantRatios.size(); ++i) {
    out.push_back(std::make_shared<const engine::AudioClip>(
        engine::ClipSynth::Repitched(clip, kVariantRatios[i], clip.Name() + "_" + std::to_string(i))));
  }
  return out;
}

template <typename T>
const T* Field(const GameEventFields& fields, std::string_view key) {
  for (const GameEventField& f : fields) {
    if (f.key == key) return std::get_if<T>(&f.value);
  }
  return nullptr;
}

bool OfThePlayer(const GameEventFields& fields) {
  const long long* owner = Field<long long>(fields, "owner");
  return owner && *owner == static_cast<long long>(Player::Owner::Player_1);
}

}  // namespace

bool M_Audio::IsActive() { return kAudio.IsOn(); }
void M_Audio::SetActive(bool on) { kAudio.SetOn(on); }

// The stored switch is written back at once, so a first launch stores 1
// and any value but 1 becomes 0.
void M_Audio::Awake() {
  SetActive(IsActive());
  UIRefresh();
  for (std::string_view name : kCueNames) m_cues.emplace(std::string(name), engine::ClipSynth::ByName(name));
  m_subscription = GameEvents::Subscribe(
      [self = engine::Ref<M_Audio>(this)](std::string_view type, const GameEventFields& fields) {
        if (M_Audio* audio = self.Get()) audio->Hear(type, fields);
      });
}

void M_Audio::AudioToogle() {
  SetActive(!IsActive());
  UIRefresh();
}

void M_Audio::Play(AC aC) {
  if (!IsActive()) return;
  const std::vector<Clip>* set = aC == AC::A ? &A : aC == AC::B ? &B : nullptr;
  if (!set) return;
  if (set->empty()) {
    engine::Log(std::string("M_Audio.Play on \"") + gameObject().name() + "\": clip set " + (aC == AC::A ? "A" : "B") +
                " is empty; nothing played");
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(set->size()));
  const Clip& clip = (*set)[static_cast<std::size_t>(index)];
  engine::AudioSource* source = AudioSource.Get();
  if (clip && source) source->PlayOneShot(*clip);
}

void M_Audio::ButtonClick() { Play(AC::A); }

void M_Audio::PlayCue(std::string_view name) {
  const auto cue = m_cues.find(name);
  if (cue == m_cues.end()) {
    engine::Log("M_Audio.PlayCue on \"" + gameObject().name() + "\": no cue named '" + std::string(name) +
                "'; nothing played");
    return;
  }
  if (!IsActive()) return;
  // One cue heard twice in a frame (the splash and the screens changing
  // together) is one sound, not a louder one.
  const std::uint64_t frame = engine::Time::frameCount();
  if (frame != m_cueFrame) {
    m_cueFrame = frame;
    m_cuesThisFrame.clear();
  }
  if (std::find(m_cuesThisFrame.begin(), m_cuesThisFrame.end(), cue->first) != m_cuesThisFrame.end()) return;
  m_cuesThisFrame.push_back(cue->first);
  if (engine::AudioSource* source = AudioSource.Get()) source->PlayOneShot(cue->second);
}

void M_Audio::Cue(std::string_view name) {
  M_Audio* audio = II.Get();
  if (!audio) {
    engine::GameObject* holder = engine::Find(kSceneObjectName);
    audio = holder ? holder->GetComponent<M_Audio>() : nullptr;
    II = audio;
  }
  if (audio) audio->PlayCue(name);
}

std::vector<std::string_view> M_Audio::CueNames() { return {kCueNames.begin(), kCueNames.end()}; }
std::vector<M_Audio::Clip> M_Audio::ClickVariants() { return Variants(engine::ClipSynth::Click()); }
std::vector<M_Audio::Clip> M_Audio::PopVariants() { return Variants(engine::ClipSynth::Pop()); }

// The chain's gains and losses and the level's end, from the event feed.
// A stair taking links is the road's end, not a hit: it stays quiet.
void M_Audio::Hear(std::string_view type, const GameEventFields& fields) {
  if (type == "links_gained") {
    const long long* count = Field<long long>(fields, "count");
    if (OfThePlayer(fields) && count && *count > 0) PlayCue("pop");
  } else if (type == "links_lost") {
    const std::string* cause = Field<std::string>(fields, "cause");
    if (OfThePlayer(fields) && !(cause && *cause == "stair")) PlayCue("cut");
  } else if (type == "level_end") {
    const std::string* result = Field<std::string>(fields, "result");
    if (result) PlayCue(*result == "completed" ? "chime" : "fail");
  }
}

void M_Audio::UIRefresh() {
  engine::Transform* button = AudioButtonTransform.Get();
  if (!button || button->childCount() < 2) return;
  const bool on = IsActive();
  button->GetChild(0)->gameObject().SetActive(on);
  button->GetChild(1)->gameObject().SetActive(!on);
}

}  // namespace game
