#pragma once
// SoakRun: the game played for many levels as an erratic player plays it, with the save document
// checked after every level against the game's rules (SaveRules). The autoplay bot plays with a
// new random skill at every level and visits the shop by chance after wins and losses; random taps
// at random screen points land between its own. After a random number of levels the program
// "restarts" (a new session on the same data folder, whose store must hold what the last one
// saved), and now and then the player starts a fresh game (the data folder emptied). After every
// level the document in memory is compared with the one a new store reads from the disk.
//
// Everything random comes from the seed, so a fault found is found again with the same seed.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class SoakRun {
 public:
  struct Settings {
    std::filesystem::path content;
    /// Emptied and used as the data folder.
    std::filesystem::path dataDir;
    int levels = 30;
    std::uint64_t seed = 1;
    /// Random taps per game second, on average.
    double randomTapsPerSecond = 0.7;
    /// A session (one start of the program) plays 1 to this many levels, at random.
    int longestSession = 15;
    /// The chance that the player empties the data folder before a restart.
    double freshGameChance = 0.3;
    double shopAfterWin = 0.7;
    double shopAfterLoss = 0.3;
    /// Where the recording of a session stuck in a level is kept (empty: a folder in the
    /// system's temporary folder).
    std::filesystem::path recordingFolder;
  };

  struct Counters {
    int levels = 0;
    int wins = 0;
    int losses = 0;
    /// Levels reported both as won and as lost (the end screen closed first decides).
    int mixedReports = 0;
    int purchases = 0;
    int equips = 0;
    long long coinsPaid = 0;
    long long coinsSpent = 0;
    long long botTaps = 0;
    long long randomTaps = 0;
    int restarts = 0;
    int freshGames = 0;
    /// Documents checked against the rules, and compared with the disk's.
    int documentsChecked = 0;
    long long frames = 0;
    /// The process's peak resident memory in KiB once a tenth of the levels were played, and at
    /// the end (0 before then).
    long peakKiBAtTenth = 0;
    long peakKiBAtEnd = 0;
  };

  explicit SoakRun(Settings settings);

  /// Plays the levels; the counters and faults say what happened.
  void Play();

  const Counters& Count() const { return counters_; }
  /// Every fault found, with the level and seed it was found at.
  const std::vector<std::string>& Faults() const { return faults_; }
  /// The counters as one line of text.
  std::string Summary() const;

 private:
  void Fault(const std::string& text);
  /// Keeps the recording `text` of a session stuck after `level` levels as a file; says how to
  /// replay it.
  std::string KeepRecording(const std::string& text, int level) const;

  Settings settings_;
  Counters counters_;
  std::vector<std::string> faults_;
};

}  // namespace testing_support
