/*
 * Loads a content folder's sounds and cues into a mixer, follows the player's sound settings, and
 * collects the mixed output as samples. Loading problems become warnings, so the game can go on
 * with fewer sounds.
 */
#include "app/feedback/game_sound.h"

#include <cmath>

#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "game/ui/settings_window.h"

namespace app {

GameSound::GameSound(const std::filesystem::path& contentRoot) {
  for (const engine::ContentError& e : engine::LoadSoundBank(SoundBankFolder(contentRoot), mixer_))
    engine::Log::Warning("Sound left out: " + e.ToString());
  std::error_code ec;
  // Having no cue file is allowed and logs nothing; `cues_` stays as default-constructed.
  if (!std::filesystem::exists(SoundCuesFile(contentRoot), ec)) return;
  try {
    cues_ = SoundCues::Load(SoundCuesFile(contentRoot));
  } catch (const engine::ContentLoadError& e) {
    for (const engine::ContentError& error : e.Errors())
      engine::Log::Warning("Sound cues left out: " + error.ToString());
  }
}

void GameSound::FollowSwitch() {
  using Window = Framework::UI::SettingsWindow;
  engine::KeyValueStore& store = engine::Services::Store();
  mixer_.SetMuted(!Window::SoundOn(store));
  auto share = [&store](Window::Volume volume) {
    return static_cast<float>(Window::VolumePercent(store, volume)) / 100.0f;
  };
  // Scales from `full_`, not from the mixer's present level, so repeated calls do not compound: a
  // full level of 0.8 at 50 percent gives 0.4 each time.
  mixer_.SetMasterVolume(full_.master * share(Window::Volume::Master));
  mixer_.SetMusicVolume(full_.music * share(Window::Volume::Music));
  mixer_.SetEffectsVolume(full_.effects * share(Window::Volume::Effects));
}

void OfflineSound::Advance(double seconds) {
  owed_ += seconds * GameSound::kSampleRate;
  // The small addition keeps rounding from losing a frame: 799.9999999999 owed counts as 800.
  const auto frames = static_cast<long long>(std::floor(owed_ + 1e-9));
  if (frames <= 0) return;
  owed_ -= static_cast<double>(frames);
  const size_t start = samples_.size();
  samples_.resize(start + static_cast<size_t>(frames) * 2);
  sound_.Mixer().Mix(samples_.data() + start, static_cast<int>(frames));
}

}  // namespace app
