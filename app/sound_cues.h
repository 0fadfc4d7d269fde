#pragma once
// SoundCues: what the game sounds like, as the run's transcript entries happen (the same events
// the transcript writes, so sound can never change a run). An authored table
// (content/settings/sound_cues.json) maps entries to sounds of the sound bank, first match wins:
//
//   {"event": "shot", "ability": "Burn", "sound": "shot_burn"}       the equipped ability
//   {"event": "hit", "endsWith": {"target": "KillSwitch"}, "sound": "blast"}
//   {"event": "coins", "positive": "change", "sound": "coins"}       a figure above 0
//   {"event": "level_finish", "when": {"result": "win"}, "sound": "win"}
//
// and levels, by name, to a music loop that starts with the level.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/transcript.h"
#include "engine/audio/mixer.h"

namespace app {

class SoundCues {
 public:
  SoundCues() = default;
  /// Reads the table; throws engine::ContentLoadError naming the file and the JSON path.
  static SoundCues Load(const std::filesystem::path& file);

  /// Plays what `entry` calls for. While not `live`, one-shot sounds are skipped but the music
  /// and the equipped ability still follow the run.
  void OnEntry(const TranscriptEntry& entry, engine::Mixer& mixer, bool live = true);
  /// The ability the next shot sounds like ("Default" until an "equip").
  const std::string& Ability() const { return ability_; }

 private:
  struct Cue {
    std::string event;
    std::string sound;
    std::string ability;
    std::map<std::string, std::string> when;
    std::map<std::string, std::string> endsWith;
    std::string positive;
  };
  struct Music {
    std::vector<std::string> levels;
    std::string sound;
  };
  const Cue* Match(const TranscriptEntry& entry) const;

  std::vector<Cue> cues_;
  std::vector<Music> music_;
  std::string ability_ = "Default";
};

/// The cue table of a content folder.
std::filesystem::path SoundCuesFile(const std::filesystem::path& contentRoot);
/// The sound bank folder of a content folder.
std::filesystem::path SoundBankFolder(const std::filesystem::path& contentRoot);

}  // namespace app
