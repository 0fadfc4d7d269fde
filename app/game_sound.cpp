/*
 * Fills a mixer from the content folder's sound bank and cue table, mutes it by the player's
 * setting, and gathers its output for a run without live playback. GameSound owns the mixer that
 * OfflineSound draws on.
 */
#include "app/game_sound.h"

#include <cmath>

#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "game/ui/settings_window.h"

namespace app {

GameSound::GameSound(const std::filesystem::path& contentRoot) {
  for (const engine::ContentError& e : engine::LoadSoundBank(SoundBankFolder(contentRoot), mixer_))
    engine::Log::Warning("Sound left out: " + e.ToString());
  std::error_code ec;
  if (!std::filesystem::exists(SoundCuesFile(contentRoot), ec)) return;
  try {
    cues_ = SoundCues::Load(SoundCuesFile(contentRoot));
  } catch (const engine::ContentLoadError& e) {
    for (const engine::ContentError& error : e.Errors())
      engine::Log::Warning("Sound cues left out: " + error.ToString());
  }
}

void GameSound::FollowSwitch() {
  // Reads the installed store at each call, so a changed setting takes effect at the next call.
  mixer_.SetMuted(!Framework::UI::SettingsWindow::SoundOn(engine::Services::Store()));
}

void OfflineSound::Advance(double seconds) {
  owed_ += seconds * GameSound::kSampleRate;
  const auto frames = static_cast<long long>(std::floor(owed_ + 1e-9));
  if (frames <= 0) return;
  // Keeps the fraction for the next call: of 800.5 frames owed, 800 are mixed and 0.5 remains.
  owed_ -= static_cast<double>(frames);
  const size_t start = samples_.size();
  // Two floats per frame, one for each stereo channel.
  samples_.resize(start + static_cast<size_t>(frames) * 2);
  sound_.Mixer().Mix(samples_.data() + start, static_cast<int>(frames));
}

}  // namespace app
