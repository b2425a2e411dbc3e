#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/base/Accessor.h"
#include "game/base/GameEvents.h"
#include "game/menus/SoundCues.h"

namespace game {

// The sound switch, the button clicks, and the game's sound cues.
//
// Cues, each a synthesised clip (SoundCues) played only while sound is on:
//   "click"  a button (PlayCue from a screen)
//   "coin"   money counted or collected (PlayCue from the economy)
//   "whoosh" the screens in view change (M_Menu), or a splash (PlayCue)
// and those the feedback table gives the game's events (Feedback.h): "pop"
// and "cut" for the player's chain, "enemy_cut" for the enemy's, "chime" and
// "fail" for a level's end.
class M_Audio : public FoundOnUseManager<M_Audio> {
 public:
  static constexpr const char* kSceneObjectName = "M_Audio";
  using Clip = SoundCues::Clip;

  enum class AC : std::int32_t { A = 0, B = 1 };

  engine::Ref<engine::AudioSource> AudioSource;  // plays every clip and cue
  std::vector<Clip> A;                           // set A: the click variants
  std::vector<Clip> B;                           // set B: the pop variants
  engine::Ref<engine::Transform> AudioButtonTransform;  // child 0 shown while on, child 1 while off

  // The switch, stored as "AUDIO": on only when it holds exactly 1.
  static bool IsActive();
  static void SetActive(bool on);

  void AudioToogle();
  void Play(AC aC);     // one clip of the set, drawn at random, over whatever plays
  void ButtonClick();   // Play(AC::A)
  // The cue of that name while sound is on, at most once a frame, at
  // `volume` (0 to 1); an unknown name logs one line.
  void PlayCue(std::string_view name, float volume = 1.0f);
  // PlayCue on the scene's M_Audio, when it has one (silently nothing otherwise).
  static void Cue(std::string_view name);

  static std::vector<std::string_view> CueNames();
  // Ready-made sets for the scene: three clicks and three pops at nearby pitches.
  static std::vector<Clip> ClickVariants();
  static std::vector<Clip> PopVariants();

  void Awake() override;

 private:
  void UIRefresh();
  void Hear(const GameEvent& event);

  std::map<std::string, engine::AudioClip, std::less<>> m_cues;
  // The cues started in frame m_cueFrame: each plays at most once a frame.
  std::vector<std::string> m_cuesThisFrame;
  std::uint64_t m_cueFrame = 0;
  GameEvents::Subscription m_subscription;
};

}  // namespace game
