#pragma once
// The options of `sightline run`, as the command line gives them.

#include <cstdint>
#include <string>

namespace app {

struct RunOptions {
  /// Level ends to play; 0 plays every level of the catalogue once.
  int levels = 0;
  /// The save store's and the analytics file's folder; empty for the user's data folder.
  std::string dataDir;
  bool autoplay = false;
  /// The bot's skill, 0 to 1.
  double skill = 1.0;
  std::uint64_t seed = 1;
  /// "yes" or "no": whether the bot accepts the privacy policy.
  std::string consent = "yes";
  /// The transcript's file; empty for standard output.
  std::string transcript;
  /// "text" or "json" (JSON Lines).
  std::string transcriptFormat = "text";
  /// Game seconds one level may last before the run stops.
  double levelTimeLimit = 600;
  /// Write a recording of the run to this file; empty for none.
  std::string record;
  /// Play this recording's taps instead of the bot (its header gives the settings above).
  std::string replay;
  /// Write every frame's engine step time to this file; empty for none.
  std::string frameTimes;
};

}  // namespace app
