#pragma once
// Transcript: what happened in a run, one line per event, as text for people or as JSON Lines
// for tools. An entry is the game time it happened at, an event name and its figures in order:
//
//   text:  "   12.35 s  level 1 \"Dockside\" won in 13 s, progress 100%"
//   json:  {"at":12.35,"event":"level_finish","level_number":1,...,"result":"win","time":13}
//
// Events and their figures (the analytics events keep the game's own parameters):
//   run            seed, skill, consent, autoplay
//   level_start    the "level_start" parameters
//   level_finish   the "level_finish" parameters
//   shot           target (hierarchy path of the shot's target; absent for a shot into nothing)
//   hit            target (hierarchy path of the shoot target a shot reached)
//   player_hit     (none)
//   death          enemy (hierarchy path)
//   coins          coins (the wallet now), change
//   purchase       ability, price, coins
//   equip          ability
//   consent        (none): the player has accepted the privacy policy
//   stop           reason, level_ends
// Nothing in a line depends on the machine, the paths given or the wall clock, so two runs of the
// same content, save and seed write the same bytes.

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace app {

/// One event of a run.
struct TranscriptEntry {
  /// Game seconds (real time of the virtual clock) since the run started.
  double at = 0;
  std::string event;
  /// The figures, in order (a JSON object).
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
};

class Transcript {
 public:
  enum class Format { Text, Json };

  /// Writes to `out`, which must outlive the transcript.
  Transcript(std::ostream& out, Format format) : out_(out), format_(format) {}

  /// Writes the entry as one line.
  void Write(const TranscriptEntry& entry);

  /// The line for `entry`, without the line break.
  static std::string Line(const TranscriptEntry& entry, Format format);
  static std::string TextLine(const TranscriptEntry& entry);
  static std::string JsonLine(const TranscriptEntry& entry);

 private:
  std::ostream& out_;
  Format format_;
};

}  // namespace app
