/*
 * Plays the game's clicks, cues and music behind one stored switch. Awake loads the takes of each
 * cue and subscribes to the game's events; Hear then turns an event into a cue name, volume and
 * take by way of the feedback table and passes them to PlayCue. Screens reach PlayCue by name,
 * directly or through the static Cue, so the limit of one start per cue and frame covers both
 * routes. Play draws from the two clip sets and stands outside that limit.
 */
#include "game/menus/M_Audio.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "game/base/PrefKeys.h"
#include "game/menus/Feedback.h"
#include "game/menus/MusicLoop.h"

namespace game {

bool M_Audio::IsActive() { return kAudio.IsOn(); }
// Leaves the button and the music alone; AudioToogle and Awake update both right after calling it.
void M_Audio::SetActive(bool on) { kAudio.SetOn(on); }

// The stored switch is written back at once, so a first launch stores 1
// and any value but 1 becomes 0.
void M_Audio::Awake() {
  SetActive(IsActive());
  UIRefresh();
  FollowTheSwitchWithTheMusic();
  // Filled before the subscription below, so the first event heard already finds its takes.
  for (std::string_view name : SoundCues::Names()) m_cues.emplace(std::string(name), SoundCues::Takes(name));
  // The callback holds a Ref instead of a bare `this` and looks it up at each event, so an event
  // that arrives after the manager is gone does nothing.
  m_subscription = GameEvents::Subscribe([self = engine::Ref<M_Audio>(this)](const GameEvent& event) {
    if (M_Audio* audio = self.Get()) audio->Hear(event);
  });
}

// The loop runs on the shared output, not on this component, so it has to be stopped by hand here.
void M_Audio::OnDestroy() { engine::Audio::Current().StopLoop(); }

void M_Audio::AudioToogle() {
  SetActive(!IsActive());
  UIRefresh();
  FollowTheSwitchWithTheMusic();
}

void M_Audio::FollowTheSwitchWithTheMusic() {
  engine::AudioOutput& output = engine::Audio::Current();
  if (IsActive()) {
    output.PlayLoop(MusicLoop::Shared(), kMusicVolume);
  } else {
    output.StopLoop();
  }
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
  // The upper bound is left out of the draw, which the indexing below relies on: three clips give
  // 0, 1 or 2.
  const int index = engine::Random::Range(0, static_cast<int>(set->size()));
  const Clip& clip = (*set)[static_cast<std::size_t>(index)];
  engine::AudioSource* source = AudioSource.Get();
  if (clip && source) source->PlayOneShot(*clip);
}

void M_Audio::ButtonClick() { Play(AC::A); }

void M_Audio::PlayCue(std::string_view name, float volume, int take) {
  // Looked up before the switch is checked, so a misspelt name is logged even while sound is off.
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
  // Matched by name alone: the first request in a frame wins, and a later one is dropped even if
  // it asks for another take or a higher volume.
  if (std::find(m_cuesThisFrame.begin(), m_cuesThisFrame.end(), cue->first) != m_cuesThisFrame.end()) return;
  m_cuesThisFrame.push_back(cue->first);
  const std::vector<engine::AudioClip>& takes = cue->second;
  if (takes.empty()) return;
  // With five takes, a request for 9 plays index 4 and a negative one index 0. The empty check
  // above must come first, since clamp needs its upper bound to be no less than its lower.
  const std::size_t k = static_cast<std::size_t>(std::clamp(take, 0, static_cast<int>(takes.size()) - 1));
  if (engine::AudioSource* source = AudioSource.Get()) source->PlayOneShot(takes[k], volume);
}

// Falls off in a straight line after the full-volume share. With a reach of 30 the cue is full up
// to 9 m, and at 19.5 m it gets 1 - 10.5 / 21 = 0.5. A distance that is not finite counts as out
// of reach.
float M_Audio::ReachVolume(float distance, float reach) {
  if (!(reach > 0.0f)) return 1.0f;
  if (!std::isfinite(distance) || distance >= reach) return 0.0f;
  const float full = kFullVolumeShare * reach;
  if (distance <= full) return 1.0f;
  return 1.0f - (distance - full) / (reach - full);
}

// xorshift32 on its own state; a step of 1 to takes-1 from the last take
// never repeats it.
int M_Audio::NextVariedTake(int takes) {
  // Also keeps the modulo below from dividing by zero when there is a single take.
  if (takes <= 1) return 0;
  // The state must never be set to 0: these shifts would leave it at 0 for good.
  m_variety ^= m_variety << 13;
  m_variety ^= m_variety >> 17;
  m_variety ^= m_variety << 5;
  const int step = 1 + static_cast<int>(m_variety % static_cast<std::uint32_t>(takes - 1));
  // With four takes and 2 played last, a step of 3 gives 5 % 4 = 1. The first draw has no last
  // take to avoid and uses step - 1, which is 0 to 2 here.
  m_lastVaried = m_lastVaried < 0 ? step - 1 : (m_lastVaried + step) % takes;
  return m_lastVaried;
}

void M_Audio::Cue(std::string_view name) {
  M_Audio* audio = II.Get();
  if (!audio) {
    // The search by name runs when II is empty, and its result is kept there for the next call.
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

// What the chains and the level do is heard as the feedback table says:
// the row's take, at its volume, fainter with distance when it has a reach.
void M_Audio::Hear(const GameEvent& event) {
  const FeedbackRule* rule = Feedback::For(event);
  if (!rule || rule->cue.empty() || !IsActive()) return;
  float volume = rule->volume;
  if (rule->reach > 0.0f) {
    const std::optional<Vector3> at = Feedback::PlaceOf(event);
    const engine::Camera* camera = engine::Camera::main();
    // An event without a place, or a scene without a main camera, keeps the row's volume undimmed.
    if (at && camera) volume *= ReachVolume(glm::length(*at - camera->transform().position()), rule->reach);
    // Leaving here, before PlayCue notes the cue for this frame, lets a near shot still sound when
    // one out of reach came first.
    if (volume <= 0.0f) return;
  }
  int take = 0;
  if (rule->take == CueTake::Climbing) take = Feedback::StepOf(event);
  if (rule->take == CueTake::Varied) {
    const auto cue = m_cues.find(rule->cue);
    // An unknown cue counts as one take, which gives take 0 and leaves the logging to PlayCue.
    take = NextVariedTake(cue == m_cues.end() ? 1 : static_cast<int>(cue->second.size()));
  }
  PlayCue(rule->cue, volume, take);
}

void M_Audio::UIRefresh() {
  engine::Transform* button = AudioButtonTransform.Get();
  if (!button || button->childCount() < 2) return;
  const bool on = IsActive();
  button->GetChild(0)->gameObject().SetActive(on);
  button->GetChild(1)->gameObject().SetActive(!on);
}

}  // namespace game
