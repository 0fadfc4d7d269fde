/*
 * Mixes sounds by adding layers into one buffer. RenderSound and RenderMusic size a zeroed buffer,
 * then call AddLayer once per layer or note; it runs the oscillator, then the optional filter,
 * then the envelope, and adds the result to what is already there. The sum is not clamped, so
 * overlapping layers can go beyond -1..1. Oscillator, noise and filter state start afresh in each
 * AddLayer call.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

// `t` is rebased to the start of each phase in turn. The strict comparisons skip a phase of length
// 0, so its division by zero is not reached. With sustain 0.5 and decay 0.1, the level 0.05 s into
// the decay is 0.75.
float Envelope(const SoundLayer& l, float hold, float t) {
  if (t < 0) return 0;
  if (t < l.attack) return t / l.attack;
  t -= l.attack;
  if (t < l.decay) return 1.0f - (1.0f - l.sustain) * t / l.decay;
  t -= l.decay;
  if (t < hold) return l.sustain;
  t -= hold;
  if (t < l.release) return l.sustain * (1.0f - t / l.release);
  return 0;
}

// Adds `layer` held for `hold` seconds at `frequency` (gliding to `frequencyEnd` when set) to
// `out` from sample `start` on, wrapping at the end of `out` when `wrap`.
void AddLayer(const SoundLayer& layer, float frequency, float frequencyEnd, float hold, float gain,
              int sampleRate, long long start, bool wrap, std::vector<float>& out) {
  const float length = layer.attack + layer.decay + hold + layer.release;
  const long long count = static_cast<long long>(std::ceil(length * sampleRate));
  const double rate = static_cast<double>(sampleRate);
  // The glide is linear in the logarithm of the frequency and spans the whole length, release
  // included: 880 to 220 Hz passes 440 Hz halfway.
  const double glide = frequencyEnd > 0 ? std::log(frequencyEnd / frequency) : 0.0;
  // Share of the gap to the input that the filter closes per sample: about 0.123 for 1000 Hz at a
  // rate of 48000.
  const float cutoff = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * layer.cutoff /
                                       static_cast<float>(sampleRate));
  std::uint32_t noise = 0x9E3779B9u ^ (layer.seed * 2654435761u);
  // A zero state would stay zero through the shifts below and give a constant -1.
  if (noise == 0) noise = 1;
  double phase = 0;
  float low = 0;
  const long long size = static_cast<long long>(out.size());
  for (long long i = 0; i < count; ++i) {
    const float t = static_cast<float>(static_cast<double>(i) / rate);
    const double f =
        frequency *
        (glide != 0.0
             ? std::exp(glide * std::min(1.0, static_cast<double>(t / std::max(length, 1e-6f))))
             : 1.0);
    float x = 0;
    const float p = static_cast<float>(phase);
    switch (layer.wave) {
      case Wave::Sine:
        x = std::sin(2.0f * std::numbers::pi_v<float> * p);
        break;
      case Wave::Square:
        x = p < 0.5f ? 1.0f : -1.0f;
        break;
      case Wave::Saw:
        x = 2.0f * p - 1.0f;
        break;
      case Wave::Triangle:
        x = 1.0f - 4.0f * std::abs(p - 0.5f);
        break;
      case Wave::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        x = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        break;
    }
    // Phase is accumulated in cycles, not computed from `t`, so a changing frequency causes no
    // jump in the wave.
    phase += f / rate;
    phase -= std::floor(phase);
    if (layer.filter != FilterKind::None) {
      low += cutoff * (x - low);
      // High-pass is what remains once the low-pass part is taken away.
      x = layer.filter == FilterKind::LowPass ? low : x - low;
    }
    long long at = start + i;
    // When wrapping, sample 1005 of a 1000-sample loop lands on 5.
    if (at >= size) {
      if (!wrap || size == 0) break;
      at %= size;
    }
    out[static_cast<size_t>(at)] += x * Envelope(layer, hold, t) * layer.gain * gain;
  }
}

// Note 69 is 440 Hz and 12 notes double it, so note 45 gives 110 Hz.
float NoteFrequency(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

}  // namespace

float LayerLength(const SoundLayer& layer) {
  return layer.delay + layer.attack + layer.decay + layer.hold + layer.release;
}

std::vector<float> RenderSound(const SoundDescription& sound, int sampleRate) {
  float length = 0;
  for (const SoundLayer& layer : sound.layers) length = std::max(length, LayerLength(layer));
  std::vector<float> out(static_cast<size_t>(std::ceil(length * sampleRate)), 0.0f);
  for (const SoundLayer& layer : sound.layers)
    AddLayer(layer, layer.frequency, layer.frequencyEnd, layer.hold, sound.gain, sampleRate,
             std::lround(layer.delay * sampleRate), false, out);
  return out;
}

std::vector<float> RenderMusic(const MusicDescription& music, int sampleRate) {
  // Four steps to a beat: at tempo 120 a step lasts 0.125 s.
  const double stepSeconds = 60.0 / music.tempo / 4.0;
  const long long size = std::llround(stepSeconds * music.steps * sampleRate);
  std::vector<float> out(static_cast<size_t>(std::max(1LL, size)), 0.0f);
  for (const MusicTrack& track : music.tracks) {
    const SoundLayer& l = track.instrument;
    // The authored glide is kept as an interval, so an 880 to 220 instrument playing 440 Hz ends
    // at 110.
    const float ratio = l.frequencyEnd > 0 ? l.frequencyEnd / l.frequency : 0.0f;
    for (const MusicNote& note : track.notes) {
      const float f = NoteFrequency(note.note);
      // The note's length covers attack, decay and hold; the release rings after it. A note
      // shorter than attack plus decay still plays both in full.
      const float hold =
          std::max(0.0f, static_cast<float>(note.length * stepSeconds) - l.attack - l.decay);
      AddLayer(l, f, ratio > 0 ? f * ratio : 0.0f, hold, music.gain * track.gain, sampleRate,
               std::llround((note.step * stepSeconds + l.delay) * sampleRate), true, out);
    }
  }
  return out;
}

}  // namespace engine
