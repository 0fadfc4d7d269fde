#pragma once
// SoundDescription and MusicDescription: what a sound is made of, authored as small JSON files
// instead of recordings. A sound is layers of an oscillator (sine, square, saw, triangle or
// noise) whose pitch may glide from one frequency to another, shaped by an envelope (attack,
// decay to a sustain level, hold, release) and an optional one-pole low- or high-pass filter.
// A music loop is a sequencer: tracks of notes (step, MIDI note, length in steps) played by one
// instrument layer each, at a tempo, over a number of sixteenth-note steps.
//
//   {"sound": {"gain": 0.8, "layers": [{"wave": "square", "frequency": 880,
//     "frequencyEnd": 220, "attack": 0.002, "decay": 0.15, "sustain": 0, "release": 0.05}]}}
//   {"music": {"tempo": 110, "steps": 32, "tracks": [{"instrument": {...layer...},
//     "notes": [[0, 45, 2], [8, 52, 2]]}]}}

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterKind { None, LowPass, HighPass };

struct SoundLayer {
  Wave wave = Wave::Sine;
  /// Hz at the start and at the end of the layer's sound (the glide is exponential).
  float frequency = 440.0f;
  float frequencyEnd = 0.0f;  // 0: no glide
  /// Seconds after the sound starts that the layer begins.
  float delay = 0.0f;
  float attack = 0.005f;
  float decay = 0.1f;
  /// Level held after the decay, 0..1.
  float sustain = 0.0f;
  /// Seconds at the sustain level before the release (a note's length replaces it).
  float hold = 0.0f;
  float release = 0.05f;
  float gain = 1.0f;
  FilterKind filter = FilterKind::None;
  float cutoff = 1000.0f;
  /// Seed of the noise (layers with the same seed make the same noise).
  unsigned seed = 1;
};

struct SoundDescription {
  float gain = 1.0f;
  std::vector<SoundLayer> layers;
};

struct MusicNote {
  int step = 0;
  int note = 60;
  int length = 1;
};

struct MusicTrack {
  SoundLayer instrument;
  float gain = 1.0f;
  std::vector<MusicNote> notes;
};

struct MusicDescription {
  float tempo = 120.0f;
  int steps = 16;
  float gain = 1.0f;
  std::vector<MusicTrack> tracks;
};

/// One authored audio file: a sound or a music loop.
struct AudioDescription {
  bool isMusic = false;
  SoundDescription sound;
  MusicDescription music;
};

/// Reads an audio description; false with "JSON path: what was expected" in `error` when the
/// document is not one (unknown keys, values out of their range, a music loop longer than 64 s
/// or with more than four notes sounding at a time on average in a track).
bool ReadAudioDescription(const nlohmann::json& document, AudioDescription& out,
                          std::string& error);

}  // namespace engine
