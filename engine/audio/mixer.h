#pragma once
// Mixer: plays rendered sounds on two buses, effects (one-shot voices) and music (one loop at a
// time), into interleaved stereo floats. Volumes: master, music and effects, each 0..1, and a
// mute switch. The sum goes through a limiter that keeps every sample strictly inside full scale
// and turns anything not finite into silence, so no authored sound can clip or poison the output.
//
// Mixing is a pure function of what was played and when: the same calls give the same samples.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Mixer {
 public:
  /// At most this many effect voices sound at once; a new one replaces the oldest.
  static constexpr int kMaxVoices = 24;

  explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

  int SampleRate() const { return sampleRate_; }

  /// Keeps `samples` (mono) under `name`, replacing a sound of that name.
  void AddSound(const std::string& name, std::vector<float> samples);
  bool HasSound(const std::string& name) const { return sounds_.contains(name); }

  /// Starts `name` on the effects bus at `gain`; false (and nothing plays) for an unknown name.
  bool Play(const std::string& name, float gain = 1.0f);
  /// Loops `name` on the music bus from its start (an empty name stops the music); the loop
  /// already playing goes on undisturbed. False for an unknown name.
  bool PlayMusic(const std::string& name);
  const std::string& Music() const { return musicName_; }

  void SetMasterVolume(float volume) { master_ = Clamp(volume); }
  void SetMusicVolume(float volume) { music_ = Clamp(volume); }
  void SetEffectsVolume(float volume) { effects_ = Clamp(volume); }
  float MasterVolume() const { return master_; }
  float MusicVolume() const { return music_; }
  float EffectsVolume() const { return effects_; }
  /// A muted mixer still advances its voices and loop, in silence.
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }

  /// Mixes the next `frames` stereo frames into `out` (2 * frames floats, overwritten).
  void Mix(float* out, int frames);
  /// Effect voices sounding now.
  int Voices() const { return static_cast<int>(voices_.size()); }

 private:
  using Samples = std::shared_ptr<const std::vector<float>>;
  struct Voice {
    Samples samples;
    size_t position = 0;
    float gain = 1.0f;
  };
  static float Clamp(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

  int sampleRate_;
  std::unordered_map<std::string, Samples> sounds_;
  std::vector<Voice> voices_;
  Samples musicLoop_;
  std::string musicName_;
  size_t musicPosition_ = 0;
  float master_ = 0.7f, music_ = 0.6f, effects_ = 1.0f;
  bool muted_ = false;
};

/// The limiter: the identity up to 0.8, then a smooth bend that never reaches 1; 0 for what is
/// not a finite number.
float Limit(float x);

}  // namespace engine
