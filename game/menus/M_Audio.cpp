#include "game/menus/M_Audio.h"

#include <algorithm>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/time/Random.h"
#include "game/base/PrefKeys.h"
#include "game/menus/Feedback.h"

namespace game {

bool M_Audio::IsActive() { return kAudio.IsOn(); }
void M_Audio::SetActive(bool on) { kAudio.SetOn(on); }

// The stored switch is written back at once, so a first launch stores 1
// and any value but 1 becomes 0.
void M_Audio::Awake() {
  SetActive(IsActive());
  UIRefresh();
  for (std::string_view name : SoundCues::Names()) m_cues.emplace(std::string(name), SoundCues::ByName(name));
  m_subscription = GameEvents::Subscribe([self = engine::Ref<M_Audio>(this)](const GameEvent& event) {
    if (M_Audio* audio = self.Get()) audio->Hear(event);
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

void M_Audio::PlayCue(std::string_view name, float volume) {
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
  if (engine::AudioSource* source = AudioSource.Get()) source->PlayOneShot(cue->second, volume);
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

std::vector<std::string_view> M_Audio::CueNames() {
  const std::span<const std::string_view> names = SoundCues::Names();
  return {names.begin(), names.end()};
}
std::vector<M_Audio::Clip> M_Audio::ClickVariants() { return SoundCues::Variants(SoundCues::Click()); }
std::vector<M_Audio::Clip> M_Audio::PopVariants() { return SoundCues::Variants(SoundCues::Pop()); }

// What the chains and the level do is heard as the feedback table says.
void M_Audio::Hear(const GameEvent& event) {
  const FeedbackRule* rule = Feedback::For(event);
  if (rule && !rule->cue.empty()) PlayCue(rule->cue, rule->volume);
}

void M_Audio::UIRefresh() {
  engine::Transform* button = AudioButtonTransform.Get();
  if (!button || button->childCount() < 2) return;
  const bool on = IsActive();
  button->GetChild(0)->gameObject().SetActive(on);
  button->GetChild(1)->gameObject().SetActive(!on);
}

}  // namespace game
