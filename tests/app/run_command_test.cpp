// `sightline run` through the program itself, started as a separate process as a player starts
// it: the autoplay bot playing the test content (tests/app/content/run: a tutorial level with a
// squad, a squad level and a boss level with riders, a shop of three abilities, a consent
// window), the save document and the analytics file it leaves in the data folder, the transcript,
// and the messages for what a user can get wrong.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/file_key_value_store.h"
#include "engine/storage/store_slot.h"
#include "game/player_data/player.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_test.h"

namespace {

// Ordered, so that comparisons check the order of the parameters too.
using Json = nlohmann::ordered_json;
using storage_test::ReadText;
using storage_test::TempFolder;
using storage_test::WriteText;

using testing_support::Outcome;
using testing_support::Start;

std::vector<Json> JsonLines(const std::string& text) {
  std::vector<Json> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(Json::parse(text.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<Json> Named(const std::vector<Json>& entries, const std::string& event) {
  std::vector<Json> found;
  for (const Json& e : entries)
    if (e.value("event", "") == event) found.push_back(e);
  return found;
}

class RunCommandTest : public testing::Test {
 protected:
  static std::string Content() { return testing_support::SourceDir() + "/tests/app/content/run"; }
  /// Plays the test content with the autoplay bot into `data`; the transcript in JSON Lines.
  static Outcome Play(const std::filesystem::path& data, std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "run",        "--content",           Content(), "--data-dir", data.string(),
        "--autoplay", "--transcript-format", "json"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Start(SIGHTLINE_PROGRAM, args);
  }
  /// The save document the data folder's store holds ("{}" when none).
  static Json Save(const std::filesystem::path& data) {
    engine::FileKeyValueStore store(data);
    return Json::parse(store.GetString("p", "{}"));
  }
  /// The first level_finish of every level played, in order (a level the character is hit in
  /// twice reports twice).
  static std::vector<Json> LevelEnds(const std::vector<Json>& transcript) {
    std::vector<Json> ends;
    bool open = false;
    for (const Json& e : transcript) {
      if (e["event"] == "level_start") open = true;
      if (e["event"] == "level_finish" && open) {
        ends.push_back(e);
        open = false;
      }
    }
    return ends;
  }

  TempFolder folder;
};

TEST_F(RunCommandTest, AtFullSkillTheBotWinsEveryLevelInOrderAndTheSaveHoldsWhatItEarnedAndSpent) {
  const Outcome run = Play(folder.Path(), {"--skill", "1", "--consent", "yes"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<Json> transcript = JsonLines(run.out);
  ASSERT_FALSE(transcript.empty());
  EXPECT_EQ(transcript.front()["event"], "run");
  EXPECT_EQ(transcript.front()["levels"], 3);  // the catalogue, once
  EXPECT_EQ(transcript.back()["event"], "stop");

  const std::vector<Json> ends = LevelEnds(transcript);
  ASSERT_EQ(ends.size(), 3u);
  const std::vector<std::string> names = {"Yard", "Pier", "Quay"};
  for (std::size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(ends[i]["result"], "win") << i;
    EXPECT_EQ(ends[i]["level_number"], static_cast<int>(i) + 1);
    EXPECT_EQ(ends[i]["level_name"], names[i]);
  }
  EXPECT_EQ(ends[2]["level_type"], "boss");
  EXPECT_FALSE(Named(transcript, "death").empty());
  EXPECT_TRUE(Named(transcript, "player_hit").empty());

  // The shop after each win: the first win affords the cheapest offer; the bot equips it.
  int spent = 0;
  std::vector<int> owned = {0};
  for (const Json& purchase : Named(transcript, "purchase")) {
    spent += purchase["price"].get<int>();
    owned.push_back(purchase["ability"] == "Burn" ? 1 : purchase["ability"] == "Freeze" ? 2 : 3);
  }
  ASSERT_EQ(Named(transcript, "purchase").size(), 1u);
  EXPECT_EQ(Named(transcript, "purchase")[0]["ability"], "Burn");
  const Json save = Save(folder.Path());
  EXPECT_EQ(save["c"], 100 * 3 - spent);
  EXPECT_EQ(save["cl"], 3);
  EXPECT_EQ(save["gl"], 4);
  EXPECT_EQ(save["ownAbilities"], Json(owned));
  EXPECT_EQ(save["currAbility"], 1);

  // The analytics file holds exactly the two events of each level, as the game sent them.
  const std::vector<Json> analytics = JsonLines(ReadText(folder / "analytics.jsonl"));
  ASSERT_EQ(analytics.size(), 6u);
  std::vector<Json> sent;
  for (const Json& e : transcript)
    if (e["event"] == "level_start" || e["event"] == "level_finish") sent.push_back(e);
  ASSERT_EQ(sent.size(), analytics.size());
  for (std::size_t i = 0; i < analytics.size(); ++i) {
    EXPECT_EQ(analytics[i]["event"], i % 2 == 0 ? "level_start" : "level_finish") << i;
    Json parameters = sent[i];
    parameters.erase("at");
    parameters.erase("event");
    EXPECT_EQ(analytics[i]["parameters"], parameters) << i;
  }
  EXPECT_EQ(analytics[0]["parameters"], (Json{{"level_number", 1},
                                              {"level_count", 0},
                                              {"level_loop", 1},
                                              {"level_type", "normal"},
                                              {"level_name", "Yard"},
                                              {"level_random", false}}));
  const Json finish = analytics[5]["parameters"];
  EXPECT_EQ(finish["level_number"], 3);
  EXPECT_EQ(finish["level_type"], "boss");
  EXPECT_EQ(finish["result"], "win");
  EXPECT_TRUE(finish["time"].is_number_integer());
  EXPECT_GE(finish["time"].get<int>(), 1);
  EXPECT_EQ(finish["progress"], 100.0);
}

// The demo game under content/: every fight shows its enemies before they fire, so the bot at
// full skill wins the whole catalogue in one go and spends its coins in the shop on the way.
TEST_F(RunCommandTest, AtFullSkillTheBotWinsEveryLevelOfTheDemoGameInOrder) {
  const Outcome run =
      Start(SIGHTLINE_PROGRAM,
            {"run", "--content", testing_support::SourceDir() + "/content", "--data-dir",
             folder.Path().string(), "--autoplay", "--skill", "1", "--consent", "yes", "--levels",
             "8", "--seed", "1", "--transcript-format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Json> transcript = JsonLines(run.out);
  const std::vector<Json> ends = LevelEnds(transcript);
  const std::vector<std::string> names = {"Quay",          "Container Yard", "Crane Row",
                                          "Dry Dock",      "Slag Gate",      "Furnace Walk",
                                          "Crucible Hall", "Forge Heart"};
  ASSERT_EQ(ends.size(), names.size()) << run.out;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(ends[i]["result"], "win") << names[i];
    EXPECT_EQ(ends[i]["level_number"], static_cast<int>(i) + 1);
    EXPECT_EQ(ends[i]["level_name"], names[i]);
  }
  EXPECT_EQ(ends[3]["level_type"], "boss");
  EXPECT_EQ(ends[7]["level_type"], "boss");
  EXPECT_TRUE(Named(transcript, "player_hit").empty());

  int spent = 0;
  std::vector<int> owned = {0};
  for (const Json& purchase : Named(transcript, "purchase")) {
    spent += purchase["price"].get<int>();
    owned.push_back(purchase["ability"] == "Burn" ? 1 : purchase["ability"] == "Freeze" ? 2 : 3);
  }
  EXPECT_GT(spent, 0);
  const Json save = Save(folder.Path());
  EXPECT_EQ(save["c"], 100 * 8 - spent);
  EXPECT_EQ(save["cl"], 8);
  EXPECT_EQ(save["gl"], 9);
  EXPECT_EQ(save["ownAbilities"], Json(owned));
}

TEST_F(RunCommandTest, AtSkillZeroTheFirstFightIsLostAndTheCountersStay) {
  // A fresh game: the tutorial's tap breaks the crate, then the squad's bolts end the level.
  Outcome run = Play(folder.Path(), {"--skill", "0", "--levels", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Json> ends = LevelEnds(JsonLines(run.out));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["level_number"], 1);
  EXPECT_EQ(ends[0]["result"], "lose");
  EXPECT_TRUE(Named(JsonLines(run.out), "shot").empty());
  EXPECT_EQ(Save(folder.Path()), Json::object());

  // After a win, a lost second level leaves the document as the win left it, but for what the
  // bot bought with the coins won before the level started.
  ASSERT_EQ(Play(folder.Path(), {"--skill", "1", "--levels", "1"}).status, 0);
  Json expected = Save(folder.Path());
  EXPECT_EQ(expected["gl"], 2);
  run = Play(folder.Path(), {"--skill", "0", "--levels", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  ends = LevelEnds(JsonLines(run.out));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["level_number"], 2);
  EXPECT_EQ(ends[0]["result"], "lose");
  const std::vector<Json> purchases = Named(JsonLines(run.out), "purchase");
  ASSERT_EQ(purchases.size(), 1u);  // the 100 coins of the win buy the first offer
  expected["c"] = purchases[0]["coins"];
  expected["ownAbilities"] = Json::array({0, 1});
  expected["currAbility"] = 1;
  EXPECT_EQ(Save(folder.Path()), expected);
}

TEST_F(RunCommandTest, ASecondRunOnTheSameDataFolderGoesOnFromTheSavedLevel) {
  ASSERT_EQ(Play(folder.Path(), {"--levels", "2"}).status, 0);
  const Outcome second = Play(folder.Path(), {"--levels", "1"});
  ASSERT_EQ(second.status, 0) << second.err;
  const std::vector<Json> starts = Named(JsonLines(second.out), "level_start");
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts[0]["level_number"], 3);
  EXPECT_EQ(starts[0]["level_name"], "Quay");
  // Coins carried over: three wins paid, the shop's first offer bought after the first.
  const std::vector<Json> coins = Named(JsonLines(second.out), "coins");
  ASSERT_FALSE(coins.empty());
  EXPECT_EQ(coins.back()["coins"], 200);
  EXPECT_EQ(Save(folder.Path())["gl"], 4);
}

TEST_F(RunCommandTest,
       WithoutConsentNothingReachesTheAnalyticsFileAndTheTranscriptStillShowsTheLevels) {
  const Outcome run =
      Start(SIGHTLINE_PROGRAM, {"run", "--content", Content(), "--data-dir", folder.Path().string(),
                                "--autoplay", "--levels", "2", "--consent", "no"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
  engine::FileKeyValueStore store(folder.Path());
  EXPECT_FALSE(store.HasKey("GdprConsent"));
  // The text transcript, as people read it.
  EXPECT_NE(run.out.find("level 1 \"Yard\" starts (normal, loop 1)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("level 2 \"Pier\" won in "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("stopped: 2 level end(s)"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("consent given"), std::string::npos);
}

// The demo game asks for consent before its first level; declined with "Not now", it plays on
// with analytics off, records nothing, and asks again at the next start.
TEST_F(RunCommandTest, DecliningTheDemosConsentPlaysLevelOneAndRecordsNothing) {
  const std::string demo = std::string(SIGHTLINE_SOURCE_DIR) + "/content";
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    const Outcome run =
        Start(SIGHTLINE_PROGRAM, {"run", "--content", demo, "--data-dir", folder.Path().string(),
                                  "--autoplay", "--levels", "1", "--consent", "no"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("level " + std::to_string(start) + " \""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\" won in "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("consent given"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
    engine::FileKeyValueStore store(folder.Path());
    EXPECT_FALSE(store.HasKey("GdprConsent"));
  }
}

TEST_F(RunCommandTest, TheSameSeedGivesTheSameTranscriptAndSaveAndAnotherSeedAnotherRun) {
  // At a middling skill the bot's timing and misses are drawn from the seeded generator.
  auto play = [](const std::filesystem::path& data, const std::string& seed) {
    const std::filesystem::path transcript = data / "transcript.jsonl";
    const Outcome run = Play(data, {"--skill", "0.6", "--seed", seed, "--consent", "yes",
                                    "--transcript", transcript.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    return std::make_pair(ReadText(transcript), engine::FileKeyValueStore(data).GetString("p", ""));
  };
  TempFolder other, third;
  const auto first = play(folder.Path(), "7");
  const auto again = play(other.Path(), "7");
  ASSERT_FALSE(first.first.empty());
  EXPECT_EQ(first.first, again.first);
  EXPECT_EQ(first.second, again.second);
  EXPECT_EQ(ReadText(folder / "analytics.jsonl"), ReadText(other / "analytics.jsonl"));
  EXPECT_NE(play(third.Path(), "8").first, first.first);
}

TEST_F(RunCommandTest, ADamagedStoreIsKeptAsideAndTheGameStartsAfresh) {
  // A store file of an earlier build and a slot file, each damaged in its own data folder.
  for (const std::string name : {"store.json", "store-a.slot"}) {
    TempFolder data;
    const std::string damaged = "{\"p\": \"{\\\"c\\\": 5";
    std::ofstream(data / name) << damaged;
    const Outcome run = Play(data.Path(), {"--levels", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("could not be read; it was kept as"), std::string::npos) << run.err;
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
      if (entry.path().filename().string().rfind(name + ".corrupt-", 0) != 0) continue;
      ++setAside;
      EXPECT_EQ(ReadText(entry.path()), damaged);
    }
    EXPECT_EQ(setAside, 1) << name;
    const std::vector<Json> starts = Named(JsonLines(run.out), "level_start");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts[0]["level_number"], 1);
    EXPECT_EQ(Save(data.Path())["c"], 100);
  }
}

// Data folders as a hostile or unlucky user leaves them, each made by the test: what is in a
// slot's place is set aside (or never written through), the game goes on from what it could
// read, saves keep working, and every message says what the folder really holds.
TEST_F(RunCommandTest, NoSlotInTheDataFolderCanStopSavingOrMakeTheGameWriteElsewhere) {
  namespace fs = std::filesystem;
  using engine::FileKeyValueStore;
  const Json saved = {{"cl", 4},         {"gl", 5},   {"gameCount", 0},
                      {"c", 0},          {"subs", 0}, {"ownAbilities", {0}},
                      {"currAbility", 0}};
  const std::string slotText =
      FileKeyValueStore::Serialize({{"p", saved.dump()}, {"GdprConsent", 1}});
  const auto slotWith = [&](std::uint64_t number) {
    return engine::StoreSlot::Encode(number, slotText);
  };
  TempFolder elsewhere;
  const fs::path outside = elsewhere / "outside.slot";
  // What is found in the data folder afterwards, by name pattern.
  const auto asideOf = [](const fs::path& data, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename().string().starts_with(name + ".corrupt-"))
        found.push_back(entry.path());
    return found;
  };
  using Setup = std::function<void(const fs::path& data)>;
  using Kept = std::function<void(const fs::path& data, const Outcome& run)>;
  struct Case {
    const char* what;
    Setup setup;
    int status;
    std::vector<std::string> messages;
    Kept kept;
    std::optional<long> fileSizeLimit = {};
  };
  // A fresh game's first won level.
  const auto freshGameWon = [&](const fs::path& data) { EXPECT_EQ(Save(data)["gl"], 2); };
  const std::vector<Case> cases = {
      {"a slot with the largest save number there is",
       [&](const fs::path& data) { WriteText(data / "store-a.slot", slotWith(UINT64_MAX)); },
       0,
       {"store-a.slot: its save number 18446744073709551615 is larger than any saves reach",
        "it was kept as"},
       [&](const fs::path& data, const Outcome&) {
         const std::vector<fs::path> aside = asideOf(data, "store-a.slot");
         ASSERT_EQ(aside.size(), 1u);
         EXPECT_EQ(ReadText(aside[0]), slotWith(UINT64_MAX));
         freshGameWon(data);
       }},
      {"a slot at the largest save number the store uses numbers again from 1",
       [&](const fs::path& data) {
         WriteText(data / "store-b.slot", slotWith(FileKeyValueStore::kLargestSaveNumber));
       },
       0,
       {},
       [&](const fs::path& data, const Outcome& run) {
         EXPECT_TRUE(asideOf(data, "store-b.slot").empty());
         EXPECT_EQ(run.err.find("could not be saved"), std::string::npos) << run.err;
         const FileKeyValueStore store(data);
         EXPECT_EQ(Json::parse(store.GetString("p"))["gl"], 6);
         EXPECT_LT(store.SaveNumber(), 100u);
       }},
      {"a slot that is a symbolic link to nothing",
       [&](const fs::path& data) {
         fs::create_symlink(elsewhere / "nothing-here", data / "store-a.slot");
       },
       0,
       {"store-a.slot: is a symbolic link to \"" + (elsewhere / "nothing-here").string() +
            "\" (which leads nowhere), not a regular file",
        "it was kept as"},
       [&](const fs::path& data, const Outcome& run) {
         EXPECT_EQ(run.err.find("File exists"), std::string::npos) << run.err;
         const std::vector<fs::path> aside = asideOf(data, "store-a.slot");
         ASSERT_EQ(aside.size(), 1u);
         EXPECT_TRUE(fs::is_symlink(aside[0]));
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "store-a.slot")));
         freshGameWon(data);
       }},
      {"a slot that is a symbolic link to a save outside the folder",
       [&](const fs::path& data) {
         WriteText(outside, slotWith(7));
         fs::create_symlink(outside, data / "store-a.slot");
       },
       0,
       {"is a symbolic link to \"" + outside.string() + "\", not a regular file"},
       [&](const fs::path& data, const Outcome&) {
         // Neither read nor written through.
         EXPECT_EQ(ReadText(outside), slotWith(7));
         ASSERT_EQ(asideOf(data, "store-a.slot").size(), 1u);
         freshGameWon(data);
       }},
      {"a slot that is a folder",
       [&](const fs::path& data) { fs::create_directories(data / "store-b.slot" / "inside"); },
       0,
       {"store-b.slot: is a directory, not a regular file"},
       [&](const fs::path& data, const Outcome&) {
         const std::vector<fs::path> aside = asideOf(data, "store-b.slot");
         ASSERT_EQ(aside.size(), 1u);
         EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
         freshGameWon(data);
       }},
      {"saves that fail on a folder with no save say it holds none",
       [&](const fs::path&) {},
       1,
       {"save(s) failed", "\" holds no save\n"},
       [&](const fs::path& data, const Outcome&) {
         EXPECT_EQ(FileKeyValueStore(data).Values(), engine::StoreValues{});
       },
       64},
      {"saves that fail say which save the folder holds",
       [&](const fs::path& data) { WriteText(data / "store-b.slot", slotWith(12)); },
       1,
       {"save(s) failed", "\" holds save number 12, in \""},
       [&](const fs::path& data, const Outcome&) { EXPECT_EQ(Save(data), saved); },
       64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder data;
    c.setup(data.Path());
    testing_support::ChildSetup setup;
    setup.fileSizeLimit = c.fileSizeLimit;
    const Outcome run = Start(SIGHTLINE_PROGRAM,
                              {"run", "--content", Content(), "--data-dir", data.Path().string(),
                               "--autoplay", "--skill", "1", "--levels", "1"},
                              setup);
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& message : c.messages)
      EXPECT_NE(run.err.find(message), std::string::npos) << message << "\n" << run.err;
    c.kept(data.Path(), run);
    // The next run saves, whatever the first one found.
    if (c.status == 0) {
      const Outcome again =
          Start(SIGHTLINE_PROGRAM, {"run", "--content", Content(), "--data-dir",
                                    data.Path().string(), "--autoplay", "--levels", "1"});
      EXPECT_EQ(again.status, 0) << again.err;
      EXPECT_EQ(again.err.find("could not be"), std::string::npos) << again.err;
    }
  }
}

TEST_F(RunCommandTest, TheDataFolderDefaultsToTheUsersOne) {
  const Outcome run =
      Start(SIGHTLINE_PROGRAM, {"run", "--content", Content(), "--autoplay", "--levels", "1"},
            testing_support::ChildSetup{{"XDG_DATA_HOME=" + folder.Path().string()}, {}, {}, true});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Save(folder / "sightline")["gl"], 2);
}

// A recorded run played again from a fresh data folder: the same transcript, byte for byte, and
// the same save document, whatever the bot did (lost, won, shopped, skipped consent) and whatever
// save it started from.
TEST_F(RunCommandTest, AReplayOfARecordingGivesTheSameTranscriptAndSaveDocument) {
  struct Case {
    std::string name;
    std::string content;
    std::vector<std::string> args;
    std::string format = "json";
    // Plays a run first, so that the recorded one starts from a save.
    bool fromSave = false;
  };
  const std::string demo = testing_support::SourceDir() + "/content";
  const std::vector<Case> cases = {
      {"skill 0", Content(), {"--skill", "0", "--levels", "2"}},
      {"skill 0.4", Content(), {"--skill", "0.4", "--seed", "9", "--consent", "yes"}},
      {"skill 0.8 from a save", Content(), {"--skill", "0.8", "--consent", "yes"}, "json", true},
      {"text transcript", Content(), {"--skill", "0.6"}, "text"},
      {"demo game", demo, {"--skill", "1", "--consent", "yes", "--levels", "8"}},
  };
  for (const Case& c : cases) {
    const std::filesystem::path recorded = folder / (c.name + " recorded");
    const std::filesystem::path replayed = folder / (c.name + " replayed");
    const std::string recording = (folder / (c.name + ".rec")).string();
    const std::vector<std::string> common = {"run", "--content", c.content, "--transcript-format",
                                             c.format};
    if (c.fromSave) {
      std::vector<std::string> first = common;
      first.insert(first.end(), {"--data-dir", recorded.string(), "--autoplay", "--levels", "2",
                                 "--consent", "yes"});
      ASSERT_EQ(Start(SIGHTLINE_PROGRAM, first).status, 0);
    }
    std::vector<std::string> record = common;
    record.insert(record.end(),
                  {"--data-dir", recorded.string(), "--autoplay", "--record", recording});
    record.insert(record.end(), c.args.begin(), c.args.end());
    const Outcome original = Start(SIGHTLINE_PROGRAM, record);
    ASSERT_EQ(original.status, 0) << c.name << ": " << original.err;

    std::vector<std::string> replay = {
        "run", "--content", c.content, "--data-dir", replayed.string(), "--replay", recording};
    // The transcript format is not part of the recording.
    replay.insert(replay.end(), {"--transcript-format", c.format});
    const Outcome again = Start(SIGHTLINE_PROGRAM, replay);
    EXPECT_EQ(again.status, 0) << c.name << ": " << again.err;
    EXPECT_EQ(again.err, "") << c.name;
    EXPECT_FALSE(original.out.empty()) << c.name;
    EXPECT_EQ(again.out, original.out) << c.name;
    const std::string saved = engine::FileKeyValueStore(recorded).GetString("p", "none");
    EXPECT_EQ(engine::FileKeyValueStore(replayed).GetString("p", "none"), saved) << c.name;
    EXPECT_EQ(engine::FileKeyValueStore(replayed).GetInt("GdprConsent", -1),
              engine::FileKeyValueStore(recorded).GetInt("GdprConsent", -1))
        << c.name;
  }
}

// Against other content, or onto a data folder that holds another save, the replay says what
// differs and plays on.
TEST_F(RunCommandTest, AReplayTellsWhenTheContentOrTheStoreDiffersFromTheRecordingsAndPlaysOn) {
  const std::string recording = (folder / "run.rec").string();
  const Outcome original = Start(
      SIGHTLINE_PROGRAM, {"run", "--content", Content(), "--data-dir", (folder / "a").string(),
                          "--autoplay", "--skill", "1", "--levels", "1", "--record", recording});
  ASSERT_EQ(original.status, 0) << original.err;

  const std::filesystem::path changed = folder / "changed";
  std::filesystem::copy(Content(), changed, std::filesystem::copy_options::recursive);
  std::ofstream(changed / "levels" / "yard.json", std::ios::app) << "\n";
  const Outcome otherContent =
      Start(SIGHTLINE_PROGRAM, {"run", "--content", changed.string(), "--data-dir",
                                (folder / "b").string(), "--replay", recording});
  EXPECT_EQ(otherContent.status, 0) << otherContent.err;
  EXPECT_NE(otherContent.err.find("the content differs from the recording's"), std::string::npos)
      << otherContent.err;
  EXPECT_EQ(otherContent.out, original.out);  // a blank line changes nothing of the play

  // The data folder the recording was made in now holds the save of its end.
  const Outcome otherStore =
      Start(SIGHTLINE_PROGRAM, {"run", "--content", Content(), "--data-dir",
                                (folder / "a").string(), "--replay", recording});
  EXPECT_EQ(otherStore.status, 0) << otherStore.err;
  EXPECT_NE(otherStore.err.find("differs from the one the recording started from"),
            std::string::npos)
      << otherStore.err;
  EXPECT_EQ(otherStore.err.find("the content differs"), std::string::npos) << otherStore.err;
  EXPECT_NE(otherStore.out.find("stopped: "), std::string::npos) << otherStore.out;
}

// Every row starts with the game of one won level saved in the user's data folder
// (XDG_DATA_HOME), which a run uses unless --data-dir names another; after the row the saved
// document must be as it was, or kept aside whole where it could not be read.
TEST_F(RunCommandTest, WhatAUserCanGetWrongIsOneMessageNamingItAStatusAndNothingLost) {
  namespace fs = std::filesystem;
  const fs::path saved = folder / "saved";
  // Two wins are two saves (each win's payment and progress are one), so both slots are written.
  ASSERT_EQ(Play(saved, {"--skill", "1", "--levels", "2"}).status, 0);
  const Json savedDocument = Save(saved);
  ASSERT_EQ(savedDocument["gl"], 3);

  // Content folders with one fault each.
  fs::create_directories(folder / "empty");
  fs::create_directories(folder / "broken" / "scenes");
  fs::create_directories(folder / "broken" / "settings");
  fs::copy_file(Content() + "/settings/physics_layers.json",
                folder / "broken" / "settings" / "physics_layers.json");
  std::ofstream(folder / "broken" / "scenes" / "main.json")
      << "{\"name\": \"Main\", \"objects\": [";
  for (const char* copy : {"broken-level", "broken-layers", "unreadable", "leaky"})
    fs::copy(Content(), folder / copy, fs::copy_options::recursive);
  // A level that is a link to a file outside the content folder, which nothing may read.
  std::ofstream(folder / "outside.json") << "secret-of-an-outside-file";
  fs::remove(folder / "leaky" / "levels" / "pier.json");
  fs::create_symlink(folder / "outside.json", folder / "leaky" / "levels" / "pier.json");
  std::ofstream(folder / "broken-level" / "levels" / "pier.json", std::ios::trunc)
      << "{\"name\": \"Pier\", ";
  std::ofstream(folder / "broken-layers" / "settings" / "physics_layers.json", std::ios::trunc)
      << "{\"layers\": [\"Default\", 7]}";
  fs::permissions(folder / "unreadable", fs::perms::none);
  std::ofstream(folder / "file") << "not a folder";
  std::ofstream(folder / "cut.rec") << "sightline-recording 1\nseed 1\nskill 2\n";
  // Nobody taps, so no level ends: the replay stops at its own time limit.
  std::ofstream(folder / "stuck.rec")
      << "sightline-recording 1\nseed 1\nskill 1\nconsent yes\nautoplay yes\nlevels 1\n"
         "time-limit 50\ncontent crc32:00000000 files:0\nf 3100 0.016666668\nend 3100 0\n";
  // Files of the names a run that cannot start is told to write.
  const std::string precious = "an earlier recording\n";
  for (const char* name : {"earlier.rec", "earlier.txt"}) std::ofstream(folder / name) << precious;
  const std::string content = "--content=" + Content();
  const std::string scene = Content() + "/scenes/main.json";

  // What a row does to its user data folder (`data`, holding the saved game) before the run, and
  // what it leaves there to be checked afterwards: by default the document unchanged.
  using Setup = std::function<void(const fs::path& data)>;
  using Kept = std::function<void(const fs::path& data, const Outcome& run)>;
  const Kept unchanged = [&](const fs::path& data, const Outcome&) {
    EXPECT_EQ(Save(data), savedDocument);
  };
  const Kept earlierFilesKept = [&](const fs::path& data, const Outcome& run) {
    EXPECT_EQ(ReadText(folder / "earlier.rec"), precious);
    EXPECT_EQ(ReadText(folder / "earlier.txt"), precious);
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos)
          << entry.path();
    unchanged(data, run);
  };
  const std::string damagedDocument = "{\"c\": 5";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
    Setup setup = {};
    std::optional<long> fileSizeLimit = {};
    Kept kept = {};
  };
  const std::vector<Case> cases = {
      // The content folder.
      {{"run", "--content", (folder / "missing").string()}, 2, "the content folder does not exist"},
      {{"run", "--content", (folder / "file").string()}, 2, "is a regular file, not a folder"},
      {{"run", "--content", (folder / "unreadable").string()},
       2,
       "cannot be read: Permission denied"},
      {{"run", "--content", (folder / "empty").string()}, 1, "has no main scene"},
      {{"run", "--content", (folder / "broken").string()}, 1, "broken/scenes/main.json"},
      {{"run", "--content", (folder / "broken-level").string(), "--autoplay"},
       1,
       "broken-level/levels/pier.json: : not valid JSON"},
      {{"run", "--content", (folder / "broken-layers").string()},
       1,
       "the layer or tag settings of"},
      {{"validate", "--content", (folder / "missing").string()},
       2,
       "the content folder does not exist"},
      {{"validate", "--content", (folder / "broken-level").string()}, 1, "pier.json: error:"},
      {{"validate", content, (folder / "missing.json").string()}, 1, "the file does not exist"},
      {{"run", "--content", (folder / "leaky").string(), "--autoplay"},
       1,
       "/levels/1/template: the template 'pier.json' resolves outside the content folder",
       {},
       {},
       [&](const fs::path& data, const Outcome& run) {
         EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
         unchanged(data, run);
       }},
      {{"validate", "--content", (folder / "leaky").string()},
       1,
       "the template 'pier.json' resolves outside the content folder",
       {},
       {},
       [&](const fs::path& data, const Outcome& run) {
         EXPECT_NE(run.err.find("leaky/levels/pier.json: error: the file is a symbolic link that "
                                "resolves outside the content folder"),
                   std::string::npos)
             << run.err;
         EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
         unchanged(data, run);
       }},
      // The data folder.
      {{"run", content, "--data-dir", (folder / "file").string()},
       2,
       "the data folder is not a folder"},
      {{"run", content, "--data-dir", (folder / "file" / "data").string()},
       2,
       "the data folder cannot be made"},
      {{"run", content, "--autoplay"},
       2,
       "/xdg/sightline\" cannot be written: Permission denied",
       [](const fs::path& data) {
         fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
       }},
      {{"run", content, "--autoplay"},
       2,
       "holds the save file \"store-b.slot\", which cannot be opened: Permission denied",
       [](const fs::path& data) { fs::permissions(data / "store-b.slot", fs::perms::none); }},
      {{"play", content},
       2,
       "holds the save file \"store-b.slot\", which cannot be opened: Permission denied",
       [](const fs::path& data) { fs::permissions(data / "store-b.slot", fs::perms::none); }},
      {{"play", content},
       2,
       "/xdg/sightline\": the data folder cannot be written: Permission denied",
       [](const fs::path& data) {
         fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
       }},
      // A full disk: the saves of the run fail, the one before stays.
      {{"run", content, "--autoplay", "--levels", "2"},
       1,
       "save(s) failed (the errors above say why)",
       {},
       64,
       [&](const fs::path& data, const Outcome& run) {
         EXPECT_NE(run.err.find("could not be saved to"), std::string::npos) << run.err;
         EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
         unchanged(data, run);
       }},
      // A damaged save: kept aside, the game goes on from a fresh one.
      {{"run", content, "--autoplay", "--levels", "1"},
       0,
       "Player data under \"p\" cannot be read",
       [&](const fs::path& data) {
         engine::FileKeyValueStore store(data);
         store.SetString("p", damagedDocument);
         ASSERT_TRUE(store.Save());
       },
       {},
       [&](const fs::path& data, const Outcome& run) {
         const engine::FileKeyValueStore store(data);
         EXPECT_EQ(store.GetString(Velmora::Player::Player::kSetAsideKey), damagedDocument);
         EXPECT_EQ(Json::parse(store.GetString("p"))["gl"], 2);
         EXPECT_NE(run.out.find("level 1 \"Yard\" won"), std::string::npos) << run.out;
       }},
      {{"run", content, "--transcript", (folder / "missing" / "t.txt").string()},
       2,
       "the file cannot be written"},
      // Values of the command line.
      {{"run", content, "--skill", "1.5"}, 2, "\"1.5\" is not a number between 0 and 1"},
      {{"run", content, "--skill", "nan"}, 2, "\"nan\" is not a number between 0 and 1"},
      {{"run", content, "--levels", "0"}, 2, "--levels"},
      {{"run", content, "--levels", "many"}, 2, "--levels: Value many"},
      {{"run", content, "--levels"}, 2, "--levels: 1 required"},
      {{"run", content, "--seed", "-3"}, 2, "\"-3\" is not a whole number"},
      {{"run", content, "--consent", "maybe"}, 2, "maybe"},
      {{"run", content, "--transcript-format", "xml"}, 2, "xml"},
      {{"run", content, "--time-limit", "0"}, 2, "\"0\" is not a number between 1 and"},
      {{"run", content, "--fast"}, 2, "--fast"},
      {{"validate", content, "--format", "xml"}, 2, "xml not in {text,json}"},
      {{"types", "No.Such"}, 2, "unknown type 'No.Such'"},
      {{"types", "--markdown", "--schema"}, 2, "--markdown excludes --schema"},
      {{"replay-everything"}, 2, "replay-everything"},
      {{"--content"}, 2, "--content"},
      {{"play", content, "--scene", (folder / "missing.json").string()}, 2, "no such scene file"},
      {{"play", content, "--scene", scene, "--size", "big"}, 2, "expected WIDTHxHEIGHT"},
      {{"play", content, "--scene", scene, "--seed", "-1"}, 2, "--seed"},
      {{"render", content, "--scene", scene, "--at", "1,soon", "--out", folder.Path().string()},
       2,
       "\"soon\" is not a time in seconds"},
      {{"render", content, "--scene", scene, "--at", "1"}, 2, "--out is required"},
      // Recordings.
      {{"run", content, "--record", (folder / "missing" / "r.rec").string()},
       2,
       "the file cannot be written"},
      {{"run", content, "--replay", (folder / "missing.rec").string()}, 2, "no such file"},
      {{"run", content, "--replay", (folder / "file").string()}, 2, "line 1: not a recording"},
      {{"run", content, "--replay", (folder / "cut.rec").string()}, 2, "line 3: 'skill' must be"},
      {{"run", content, "--replay", (folder / "file").string(), "--seed", "2"}, 2, "excludes"},
      {{"run", content, "--replay", (folder / "stuck.rec").string()},
       1,
       "the autoplay got stuck: no level ended within 50 s of game time"},
      {{"run", "--content", (folder / "broken-level").string(), "--autoplay", "--record",
        (folder / "earlier.rec").string(), "--transcript", (folder / "earlier.txt").string()},
       1,
       "cannot be played",
       {},
       {},
       earlierFilesKept},
  };
  for (const Case& c : cases) {
    std::string row;
    for (const std::string& a : c.args) row += a + " ";
    TempFolder user;
    const fs::path data = user / "xdg" / "sightline";
    fs::create_directories(data.parent_path());
    fs::copy(saved, data, fs::copy_options::recursive);
    if (c.setup) c.setup(data);
    testing_support::ChildSetup setup;
    setup.environment = {"XDG_DATA_HOME=" + (user / "xdg").string()};
    setup.fileSizeLimit = c.fileSizeLimit;
    const Outcome run = Start(SIGHTLINE_PROGRAM, c.args, setup);
    fs::permissions(data, fs::perms::owner_all);
    for (const auto& file : fs::directory_iterator(data))
      fs::permissions(file.path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(run.status, c.status) << row << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << row << "\n" << run.err;
    // A command that could not run at all writes nothing else.
    if (c.status == 2) {
      EXPECT_EQ(run.out, "") << row;
    }
    (c.kept ? c.kept : unchanged)(data, run);
  }
  fs::permissions(folder / "unreadable", fs::perms::owner_all);
}

// Every frame's step time: one well-formed line a frame, "fight" while the level's enemies are
// being fought, and measuring changes nothing of the run.
TEST_F(RunCommandTest, FrameTimesGiveOneLineAFrameAndLeaveTheRunAsItIs) {
  const std::string times = (folder / "frames.txt").string();
  const Outcome measured =
      Play(folder / "measured", {"--levels", "1", "--frame-times", times, "--consent", "yes"});
  ASSERT_EQ(measured.status, 0) << measured.err;
  const Outcome plain = Play(folder / "plain", {"--levels", "1", "--consent", "yes"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(measured.out, plain.out);

  std::ifstream in(times);
  std::string line;
  std::vector<bool> fight;
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    EXPECT_TRUE(std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(space),
                            [](char c) { return c >= '0' && c <= '9'; }))
        << line;
    const std::string kind = line.substr(space + 1);
    ASSERT_TRUE(kind == "fight" || kind == "other") << line;
    fight.push_back(kind == "fight");
  }
  ASSERT_FALSE(fight.empty());
  // The consent window and the tutorial come first; the level's fight follows, and the win
  // screen after it is no fight.
  EXPECT_FALSE(fight.front());
  EXPECT_FALSE(fight.back());
  EXPECT_GT(std::count(fight.begin(), fight.end(), true), 60);
}

}  // namespace
