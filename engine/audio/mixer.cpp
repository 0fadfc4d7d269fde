/*
 * Adds up the playing voices and the music loop sample by sample, bends the sum with Limit and
 * writes it to both stereo channels. Voices and the loop share ownership of their samples with
 * sounds_, so replacing a sound by name leaves what is already playing intact.
 */
#include "engine/audio/mixer.h"

#include <cmath>

namespace engine {

float Limit(float x) {
  if (!std::isfinite(x)) return 0.0f;
  constexpr float knee = 0.8f, room = 1.0f - knee - 1e-4f;
  const float a = std::abs(x);
  if (a <= knee) return x;
  // The bend starts at the knee with slope 1, so there is no corner. An input of 1.0 gives about
  // 0.952, and even where tanh rounds to 1 the result stays near 0.9999.
  const float bent = knee + room * std::tanh((a - knee) / room);
  return x < 0 ? -bent : bent;
}

void Mixer::AddSound(const std::string& name, std::vector<float> samples) {
  sounds_[name] = std::make_shared<const std::vector<float>>(std::move(samples));
}

bool Mixer::Play(const std::string& name, float gain) {
  const auto it = sounds_.find(name);
  if (it == sounds_.end()) return false;
  // Voices are kept in the order they started, so the first is the oldest.
  if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({it->second, 0, std::isfinite(gain) ? gain : 0.0f});
  return true;
}

bool Mixer::PlayMusic(const std::string& name) {
  if (name.empty()) {
    musicLoop_.reset();
    musicName_.clear();
    return true;
  }
  if (name == musicName_) return true;
  const auto it = sounds_.find(name);
  if (it == sounds_.end()) return false;
  musicLoop_ = it->second;
  musicName_ = name;
  musicPosition_ = 0;
  return true;
}

void Mixer::Mix(float* out, int frames) {
  const float effects = muted_ ? 0.0f : master_ * effects_;
  const float music = muted_ ? 0.0f : master_ * music_;
  for (int i = 0; i < frames; ++i) {
    float sum = 0;
    if (musicLoop_ != nullptr && !musicLoop_->empty()) {
      sum += (*musicLoop_)[musicPosition_] * music;
      if (++musicPosition_ >= musicLoop_->size()) musicPosition_ = 0;
    }
    for (Voice& v : voices_)
      if (v.position < v.samples->size()) sum += (*v.samples)[v.position++] * v.gain * effects;
    const float s = Limit(sum);
    out[2 * i] = s;
    out[2 * i + 1] = s;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
}

}  // namespace engine
