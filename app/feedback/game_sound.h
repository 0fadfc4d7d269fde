#pragma once
// GameSound: the game's sound, made from its content: the sound bank (content/audio) rendered
// into a mixer, the cue table that turns the run's transcript entries into sounds, and the sound
// switch and the three volumes of the settings window (integers in the save store beside the
// consent flag; a switch of 0 mutes, each volume scales its part of the mix).
// It only listens: feeding it entries or mixing its output changes nothing in the run.
//
// OfflineSound collects its output frame by frame for a WAV file: a pure function of the run.

#include <filesystem>
#include <string>
#include <vector>

#include "app/feedback/sound_cues.h"
#include "app/observer/transcript.h"
#include "engine/audio/mixer.h"

namespace app {

class GameSound {
 public:
  static constexpr int kSampleRate = 48000;

  /// Loads the bank and the cues of `contentRoot`. Files that cannot be read are logged as
  /// warnings (naming file, path and what was expected) and leave their sounds out.
  explicit GameSound(const std::filesystem::path& contentRoot);

  engine::Mixer& Mixer() { return mixer_; }
  /// Plays what the entry calls for (only the music follows while not live).
  void OnEntry(const TranscriptEntry& entry) { cues_.OnEntry(entry, mixer_, live_); }
  void SetLive(bool live) { live_ = live; }
  /// Mutes or unmutes after the sound switch in the installed save store, and sets the mixer's
  /// volumes to the store's shares (percent) of the mix's full volumes.
  void FollowSwitch();

 private:
  engine::Mixer mixer_{kSampleRate};
  /// The mix's balance at full volume: the mixer's own levels, which the player's volumes scale.
  struct Levels {
    float master, music, effects;
  };
  const Levels full_{mixer_.MasterVolume(), mixer_.MusicVolume(), mixer_.EffectsVolume()};
  SoundCues cues_;
  bool live_ = true;
};

class OfflineSound {
 public:
  explicit OfflineSound(GameSound& sound) : sound_(sound) {}
  /// Mixes the next `seconds` (whole samples; the fraction left carries to the next call).
  void Advance(double seconds);
  /// Interleaved stereo samples so far.
  const std::vector<float>& Samples() const { return samples_; }

 private:
  GameSound& sound_;
  std::vector<float> samples_;
  double owed_ = 0;
};

}  // namespace app
