#pragma once
// The game's sounds, made by code from the engine's synthesis pieces
// (engine/audio/ClipSynth.h): no sound files ship with the game. Every cue
// is mono at 44100 Hz, peaks below full scale, starts and ends at silence,
// and is the same, sample for sample, on every call.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class SoundCues {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  // A short tick for buttons, 15 ms.
  static engine::AudioClip Click();
  // A round blip falling in pitch, 90 ms: something appears or is collected.
  static engine::AudioClip Pop();
  // Two rising chime notes, 0.5 s: money and rewards.
  static engine::AudioClip Coin();
  // A swell of filtered noise, 0.55 s: something sweeps past.
  static engine::AudioClip Whoosh();
  // A bright snip of noise over a falling tone, 0.12 s: something is cut off.
  static engine::AudioClip Cut();
  // The cut a fourth lower and a third longer, 0.16 s: the enemy's chain is
  // cut, told apart from the player's own.
  static engine::AudioClip EnemyCut();
  // A rising major arpeggio that rings on, 0.9 s: a success.
  static engine::AudioClip Chime();
  // Two soft notes falling a minor third, 0.6 s: a failure, gently told.
  static engine::AudioClip Fail();
  // A bright upward sweep that rings on a high bell with a shimmer, 0.35 s:
  // a star taken, brighter than the coin and shorter than the chime.
  static engine::AudioClip Star();
  // A wooden mallet note on `degree` of a major scale from G4 (0 the foot of
  // the stairs, higher degrees higher notes; clamped to 0..kStepDegrees-1),
  // 0.3 s: each stair step climbed, a rising tone.
  static constexpr int kStepDegrees = 21;
  static engine::AudioClip Step(int degree = 0);
  // A low metal disc struck, inharmonic partials ringing out, 1.6 s.
  static engine::AudioClip Gong();
  // A soft low thump with a puff of air, 0.2 s: a bullet thrown.
  static engine::AudioClip Shot();
  // A hard knock with a short crack over it, 0.15 s: a bullet strikes a
  // chain (the cut it makes is heard with it).
  static engine::AudioClip Hit();
  // The cut in four takes, each a little apart in pitch, brightness and grain
  // (take 0 is Cut itself), named cut_0 to cut_3: cut after cut never
  // sounds like a machine.
  static constexpr int kCutTakes = 4;
  static engine::AudioClip CutTake(int take);

  // The cue of that name (Names()); an unknown name logs one line and gives
  // an empty clip, which plays nothing.
  static engine::AudioClip ByName(std::string_view name);
  static std::span<const std::string_view> Names();
  // Every clip a cue may play, in order: the cut's takes, the step's notes
  // from the lowest up, and for every other cue ByName alone.
  static std::vector<engine::AudioClip> Takes(std::string_view name);

  // Three copies of `clip`, a little lower, the same and a little higher,
  // named after it with _0, _1 and _2: repeated taps do not drone.
  static std::vector<Clip> Variants(const engine::AudioClip& clip);
};

}  // namespace game
