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

// The sound switch, the button clicks, the game's sound cues and its music.
//
// Cues, each a synthesised clip (SoundCues) played only while sound is on:
//   "click"  a button (PlayCue from a screen)
//   "coin"   money counted or collected (PlayCue from the economy)
//   "whoosh" the screens in view change (M_Menu), or a splash (PlayCue)
// and those the feedback table gives the game's events (Feedback.h), with
// the take and the reach its row says: "pop", "cut", "star", "step", "gong"
// and "hit" for the player's chain, "enemy_cut" and "gong" for the enemy's,
// "shot" for a thrower, "chime" and "fail" for a level's end.
//
// The music (MusicLoop) loops under everything while sound is on, from the
// manager's creation on, and stops with the switch or the manager.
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
  // `volume` (0 to 1): its take `take` (SoundCues::Takes, clamped to the
  // ones it has). An unknown name logs one line.
  void PlayCue(std::string_view name, float volume = 1.0f, int take = 0);
  // PlayCue on the scene's M_Audio, when it has one (silently nothing otherwise).
  static void Cue(std::string_view name);

  static std::vector<std::string_view> CueNames();
  // Ready-made sets for the scene: three clicks and three pops at nearby pitches.
  static std::vector<Clip> ClickVariants();
  static std::vector<Clip> PopVariants();

  // The music's level, under the cues (which play at up to 1).
  static constexpr float kMusicVolume = 0.35f;
  // A cue with a reach is heard at full volume up to this share of it from
  // the camera, then fainter, and not at all beyond it.
  static constexpr float kFullVolumeShare = 0.3f;
  // The volume a cue with `reach` metres is heard at from `distance` metres,
  // as a share of its own: 1 when it has no reach (0).
  static float ReachVolume(float distance, float reach);

  void Awake() override;
  void OnDestroy() override;

 private:
  void UIRefresh();
  void Hear(const GameEvent& event);
  void FollowTheSwitchWithTheMusic();
  int NextVariedTake(int takes);

  std::map<std::string, std::vector<engine::AudioClip>, std::less<>> m_cues;  // each cue's takes
  std::uint32_t m_variety = 0x2F6B4A1Du;  // its own sequence: drawing from the shared one would change the play
  int m_lastVaried = -1;
  // The cues started in frame m_cueFrame: each plays at most once a frame.
  std::vector<std::string> m_cuesThisFrame;
  std::uint64_t m_cueFrame = 0;
  GameEvents::Subscription m_subscription;
};

}  // namespace game
