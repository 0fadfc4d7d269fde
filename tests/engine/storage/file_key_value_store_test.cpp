/*
 * Checks, on real files, how FileKeyValueStore loads, saves and recovers its values. The tests
 * mostly put files into a temporary folder, either byte by byte or through a store's own Save,
 * then open a store on that folder and compare its values, save number, file names and log texts.
 * A second store opened on the same folder stands for a restart, since it knows only what is on
 * the disk. Interrupted saves are produced with a write hook that throws, or by writing the bytes
 * such a save would leave behind.
 */
#include "engine/storage/file_key_value_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <regex>

#include "engine/core/log.h"
#include "engine/storage/flushed_overwrite.h"
#include "engine/storage/store_slot.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

using engine::FileKeyValueStore;
using engine::OverwriteStage;
using engine::StoreSlot;
using storage_test::ReadText;
using storage_test::TempFolder;
using storage_test::WriteText;

// GoogleTest builds a new fixture for each test, so neither files nor log lines pass from one test
// to the next. Tests that loop over cases have to reset both themselves.
class FileKeyValueStoreTest : public ::testing::Test {
 protected:
  /// The file of earlier builds.
  std::filesystem::path LegacyFile() const { return folder_ / FileKeyValueStore::kLegacyFileName; }
  // Slot 0 is "store-a.slot" and slot 1 is "store-b.slot"; `at` throws for an index outside the
  // list of names.
  std::filesystem::path Slot(int slot) const {
    return folder_ / FileKeyValueStore::kSlotFileNames.at(static_cast<std::size_t>(slot));
  }
  /// Writes slot `slot` as a save numbered `number` holding `text`.
  void WriteSlot(int slot, std::uint64_t number, const std::string& text) const {
    // Encoding with StoreSlot gives the file a header and checksum that fit its text, so a test
    // can start from a chosen save number, such as 41, without saving 41 times.
    WriteText(Slot(slot), StoreSlot::Encode(number, text));
  }
  // Tests compare the number of texts as well as their wording, so an extra report fails them too.
  std::vector<std::string> Errors() const { return log_.Texts(engine::LogLevel::Error); }
  std::vector<std::string> Warnings() const { return log_.Texts(engine::LogLevel::Warning); }
  /// Files in the folder whose name has ".corrupt-" in it.
  std::vector<std::filesystem::path> SetAsideFiles() const {
    // The order of a directory listing is unspecified, so callers use just the number of paths
    // found here.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
        found.push_back(entry.path());
    return found;
  }
  /// The names of the files in the folder, sorted.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      names.push_back(entry.path().filename().string());
    // Callers compare the result with a literal list, which needs a fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Looping tests delete this folder between cases. They create it again when they write files
  // before the first save, because Save makes a missing folder by itself.
  TempFolder folder_;
  // Collects texts until Clear is called; a loop that expects one error per case has to clear it
  // at the start of the case.
  engine::CapturingLogSink log_;
};

// Covers keys that could be mistaken for paths, escapes, JSON or the end of a C string, and checks
// that integers and texts stay apart after a restart.
TEST_F(FileKeyValueStoreTest, SavedValuesComeBackInANewStoreWithTheirKinds) {
  // The position in this list picks the kind of value: even positions hold an integer, odd ones a
  // text. The key with a NUL passes its length of 10, since without it the string would end after
  // "nul".
  const std::vector<std::string> oddKeys = {"",
                                            " ",
                                            "a.b",
                                            "a/b/../c",
                                            "back\\slash",
                                            "quo\"te",
                                            "new\nline",
                                            "tab\there",
                                            "p",
                                            "GdprConsent",
                                            "ünïcødé",
                                            "🎯 target",
                                            std::string("nul\0inside", 10),
                                            std::string(1000, 'k'),
                                            "{\"json\":1}"};
  {
    // The inner scope ends this store before the next one opens, so the values read below can come
    // from nowhere but the disk.
    FileKeyValueStore store(folder_.Path());
    int i = 0;
    for (const std::string& key : oddKeys) {
      if (i % 2 == 0)
        store.SetInt(key, i);
      else
        store.SetString(key, "value of " + key);
      ++i;
    }
    // The two ends of the int range must survive; one step below INT_MIN is refused on reading, as
    // the out-of-range cases further down show.
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetString("looks like a number", "42");
    store.SetString("empty text", "");
    store.SetString("document", "{\"cl\":3,\"ownAbilities\":[0,2]}\n");
    ASSERT_TRUE(store.Save());
  }

  FileKeyValueStore reopened(folder_.Path());
  int i = 0;
  for (const std::string& key : oddKeys) {
    // Traces the position and not the key, as some keys hold line breaks, a NUL or a thousand
    // characters.
    SCOPED_TRACE("key #" + std::to_string(i));
    ASSERT_TRUE(reopened.HasKey(key));
    if (i % 2 == 0) {
      EXPECT_EQ(reopened.GetInt(key, -1), i);
      // Asking for the wrong kind gives the fallback and converts nothing: the integer 0 under the
      // first key is not returned as "0".
      EXPECT_EQ(reopened.GetString(key, "not text"), "not text");
    } else {
      EXPECT_EQ(reopened.GetString(key), "value of " + key);
      // No stored position is negative, so -1 can only be the fallback.
      EXPECT_EQ(reopened.GetInt(key, -1), -1);
    }
    ++i;
  }
  EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
  EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
  EXPECT_EQ(reopened.GetString("looks like a number"), "42");
  // A text made of digits stays a text, so reading it as an integer yields the fallback.
  EXPECT_EQ(reopened.GetInt("looks like a number", -1), -1);
  // HasKey tells a stored empty text from a key that is missing.
  EXPECT_TRUE(reopened.HasKey("empty text"));
  EXPECT_EQ(reopened.GetString("document"), "{\"cl\":3,\"ownAbilities\":[0,2]}\n");
  EXPECT_TRUE(Errors().empty());
}

// Three stores follow one another on the same folder. Setting and deleting change memory alone,
// and ending a store does not save it.
TEST_F(FileKeyValueStoreTest, ChangesReachTheFileOnlyWhenSaved) {
  {
    FileKeyValueStore store(folder_.Path());
    store.SetInt("kept", 1);
    store.SetInt("deleted later", 2);
    ASSERT_TRUE(store.Save());
    // Neither this value nor the deletion after it is followed by Save, so the next store must
    // still see the state of the save above.
    store.SetInt("never saved", 3);
    store.DeleteKey("deleted later");
  }
  {
    FileKeyValueStore store(folder_.Path());
    EXPECT_TRUE(store.HasKey("kept"));
    EXPECT_TRUE(store.HasKey("deleted later"));
    EXPECT_FALSE(store.HasKey("never saved"));
    store.DeleteKey("deleted later");
    ASSERT_TRUE(store.Save());
  }
  FileKeyValueStore store(folder_.Path());
  EXPECT_TRUE(store.HasKey("kept"));
  EXPECT_FALSE(store.HasKey("deleted later"));
}

TEST_F(FileKeyValueStoreTest, AFileOfAnEarlierBuildIsReadAndMovedIntoASlot) {
  // Earlier builds kept the values alone in "store.json"; a crash could leave its temporary.
  WriteText(LegacyFile(), R"({"GdprConsent": 1, "p": "{\"c\":250}", "neg": -5})");
  WriteText(folder_ / "store.json.tmp", "{\"p\": \"half writ");
  FileKeyValueStore store(folder_.Path());
  EXPECT_EQ(store.GetInt("GdprConsent"), 1);
  EXPECT_EQ(store.GetString("p"), "{\"c\":250}");
  EXPECT_EQ(store.GetInt("neg"), -5);
  // The values came from "store.json", so no slot is current yet.
  EXPECT_TRUE(store.CurrentSlotPath().empty());
  // Until something is saved, nothing changes on the disk.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"store.json", "store.json.tmp"}));

  // Replaces the integer 1 with the text "1", which shows below that a key takes the kind of its
  // latest value.
  store.SetString("GdprConsent", "1");
  ASSERT_TRUE(store.Save());
  // Once the first slot is written, both "store.json" and its temporary are gone.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"store-a.slot"}));
  EXPECT_EQ(store.CurrentSlotPath(), Slot(0));
  // The slot holds the same kind of JSON object after its header.
  const StoreSlot slot = StoreSlot::Decode(ReadText(Slot(0)), "slot");
  // Values taken over from "store.json" carry no save number, so the first slot is numbered 1.
  EXPECT_EQ(slot.sequence, 1u);
  nlohmann::json written = nlohmann::json::parse(slot.body);
  EXPECT_TRUE(written["GdprConsent"].is_string());
  EXPECT_TRUE(written["neg"].is_number_integer());
  // The two keys that were not touched were carried over with the changed one.
  EXPECT_EQ(written.size(), 3u);
  EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetString("GdprConsent"), "1");
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FileKeyValueStoreTest, AFileOfAnEarlierBuildIsIgnoredOnceASlotIsValid) {
  // What a crash between writing the first slot and removing "store.json" leaves.
  WriteSlot(0, 1, R"({"level": 2})");
  WriteText(LegacyFile(), R"({"level": 1})");
  FileKeyValueStore store(folder_.Path());
  EXPECT_EQ(store.GetInt("level"), 2);
  store.SetInt("level", 3);
  ASSERT_TRUE(store.Save());
  // The values came from a slot this time, and the save leaves "store.json" with its old bytes. In
  // the test above they came from "store.json", and the save removed it.
  EXPECT_EQ(ReadText(LegacyFile()), R"({"level": 1})");
  EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("level"), 3);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FileKeyValueStoreTest, SavesAlternateBetweenTheSlotsAndTheNewestValidSlotIsRead) {
  FileKeyValueStore store(folder_.Path());
  // An empty folder counts as save 0, which makes the first save number 1.
  EXPECT_EQ(store.SaveNumber(), 0u);
  std::string previous;
  for (int i = 1; i <= 5; ++i) {
    store.SetInt("n", i);
    ASSERT_TRUE(store.Save());
    // Saves 1, 3 and 5 go to slot 0, saves 2 and 4 to slot 1.
    const int written = (i - 1) % 2;
    EXPECT_EQ(store.CurrentSlotPath(), Slot(written));
    EXPECT_EQ(store.SaveNumber(), static_cast<std::uint64_t>(i));
    EXPECT_EQ(StoreSlot::Decode(ReadText(Slot(written)), "slot").sequence,
              static_cast<std::uint64_t>(i));
    // The save before is untouched.
    if (i > 1) {
      // `1 - written` is the other slot. It must still hold the bytes of the save before, as that
      // is what a restart falls back on when the current write is cut short.
      EXPECT_EQ(ReadText(Slot(1 - written)), previous);
    }
    // Taken after the comparison above, so in the next round it holds the bytes of the slot that
    // must not change.
    previous = ReadText(Slot(written));
    FileKeyValueStore reopened(folder_.Path());
    EXPECT_EQ(reopened.GetInt("n"), i);
    EXPECT_EQ(reopened.SaveNumber(), static_cast<std::uint64_t>(i));
  }

  // Whichever slot holds the higher number wins, and the next save goes to the other one.
  for (int newer : {0, 1}) {
    SCOPED_TRACE(newer);
    // With `newer` 1, slot 1 holds save 41 and slot 0 save 40: the store reads 41 and writes save
    // 42 over slot 0. Both orders are tried so that neither slot is preferred for its position.
    WriteSlot(newer, 41, R"({"n": 41})");
    WriteSlot(1 - newer, 40, R"({"n": 40})");
    FileKeyValueStore reopened(folder_.Path());
    EXPECT_EQ(reopened.GetInt("n"), 41);
    EXPECT_EQ(reopened.CurrentSlotPath(), Slot(newer));
    reopened.SetInt("n", 42);
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(StoreSlot::Decode(ReadText(Slot(1 - newer)), "slot").sequence, 42u);
    EXPECT_EQ(StoreSlot::Decode(ReadText(Slot(newer)), "slot").body, R"({"n": 41})");
  }
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FileKeyValueStoreTest, SaveCreatesAMissingFolder) {
  std::filesystem::path nested = folder_ / "a" / "b";
  FileKeyValueStore store(nested);
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileKeyValueStore(nested).GetInt("x"), 1);
}

TEST_F(FileKeyValueStoreTest, ASaveCutShortLeavesThePreviousSaveWhole) {
  // The two stages differ in what a restart finds: half a save, or a complete one that was not
  // flushed.
  for (OverwriteStage stage : {OverwriteStage::PartlyWritten, OverwriteStage::BeforeFlush}) {
    SCOPED_TRACE(stage == OverwriteStage::PartlyWritten ? "partly written" : "before flush");
    // The folder itself goes too and is not created here; the first Save below does that.
    std::filesystem::remove_all(folder_.Path());
    log_.Clear();
    FileKeyValueStore store(folder_.Path());
    store.SetString("p", "older");
    ASSERT_TRUE(store.Save());  // slot a
    store.SetString("p", "old");
    ASSERT_TRUE(store.Save());  // slot b
    const std::string oldBytes = ReadText(Slot(1));

    store.SetString("p", std::string(4000, 'n'));
    store.SetInt("added", 5);
    // The exact bytes save 3 should put into slot 0, built apart from the store. The number is 3
    // because two saves have succeeded before it.
    const std::string newBytes = StoreSlot::Encode(
        3, FileKeyValueStore::Serialize({{"added", 5}, {"p", std::string(4000, 'n')}}));
    // Shows that the hook really ran at the wanted stage; otherwise a Save that failed for another
    // reason would look the same.
    bool reached = false;
    // Save calls the hook while it writes, and an exception thrown from it makes that save fail.
    // It runs at other stages too, hence the early return.
    store.SetWriteHook([&](OverwriteStage at) {
      if (at != stage) return;
      reached = true;
      // The new save really is on its way, over the older of the two slots.
      const std::string written = ReadText(Slot(0));
      // Half written means that the first half of the file is new. What follows that half is not
      // compared.
      if (stage == OverwriteStage::PartlyWritten)
        EXPECT_EQ(written.substr(0, newBytes.size() / 2), newBytes.substr(0, newBytes.size() / 2));
      else
        EXPECT_EQ(written, newBytes);
      EXPECT_EQ(ReadText(Slot(1)), oldBytes);
      throw std::runtime_error("disk full");
    });

    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(reached);
    EXPECT_EQ(ReadText(Slot(1)), oldBytes);
    // The failed save is reported once, with the text of the exception in it.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("disk full"), std::string::npos) << Errors()[0];
    // A failed save does not count, so the retry below is number 3 again and not 4.
    EXPECT_EQ(store.SaveNumber(), 2u);
    {
      // A restart finds the previous save whole, or (when only the flush was missing) the new
      // one whole; a half-written slot is reported and not set aside.
      FileKeyValueStore reopened(folder_.Path());
      // With half of save 3 in slot 0, save 2 in slot 1 wins. With all of its bytes there, slot 0
      // is valid and its higher number wins, although Save returned false.
      if (stage == OverwriteStage::PartlyWritten) {
        EXPECT_EQ(reopened.GetString("p"), "old");
        EXPECT_FALSE(reopened.HasKey("added"));
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find("did not complete"), std::string::npos) << Warnings()[0];
      } else {
        EXPECT_EQ(reopened.GetString("p"), std::string(4000, 'n'));
      }
      EXPECT_TRUE(reopened.SetAsidePaths().empty());
      // The one error is still that of the failed save; opening the store added none.
      EXPECT_EQ(Errors().size(), 1u);
    }

    // The values are still in memory; the next save that succeeds writes them, to the same slot.
    EXPECT_EQ(store.GetInt("added"), 5);
    // An empty hook lets the write run through.
    store.SetWriteHook({});
    ASSERT_TRUE(store.Save());
    // Equal to the bytes computed before the failure: the retry used the same number, slot and
    // values.
    EXPECT_EQ(ReadText(Slot(0)), newBytes);
    FileKeyValueStore reopened(folder_.Path());
    EXPECT_EQ(reopened.GetString("p"), std::string(4000, 'n'));
    EXPECT_EQ(reopened.GetInt("added"), 5);
    EXPECT_EQ(reopened.SaveNumber(), 3u);
  }
}

// The largest save number a store uses is never the end of saving: the next save numbers again
// from 1 (both slots written), and a save cut short in either write leaves the save before or
// the new one whole, with nothing set aside.
TEST_F(FileKeyValueStoreTest, AtTheLargestSaveNumberSavesNumberAgainFromOne) {
  // No number above this one is used, so the rule that the higher number wins cannot simply carry
  // on.
  constexpr std::uint64_t kLargest = FileKeyValueStore::kLargestSaveNumber;
  struct Case {
    const char* what;
    int cutAtWrite;  // 0: none; else the write (1 or 2) that fails half written
    int level;       // what a restart then reads
    std::uint64_t number;
  };
  // Both slots must be written, since a leftover kLargest would beat the new number 1. A cut in
  // the first write leaves kLargest with level 5, so that write goes over the slot with kLargest -
  // 1. A cut in the second leaves the finished number 1 with level 6. With no cut, the second
  // write makes it 2.
  const std::vector<Case> cases = {
      {"a save that completes", 0, 6, 2},
      {"cut in its first write", 1, 5, kLargest},
      {"cut in its second write", 2, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    log_.Clear();
    // Long enough that a write cut in half has written the whole header.
    const std::string padding = std::string(4000, 'x');
    // Slot 0 holds the older save and slot 1 the one with the largest number, the state just
    // before numbering starts again.
    WriteSlot(0, kLargest - 1, R"({"level": 4, "p": ")" + padding + "\"}");
    WriteSlot(1, kLargest, R"({"level": 5, "p": ")" + padding + "\"}");
    FileKeyValueStore store(folder_.Path());
    ASSERT_EQ(store.GetInt("level"), 5);
    store.SetInt("level", 6);
    int writes = 0;
    store.SetWriteHook([&](OverwriteStage at) {
      // `writes` grows only at the PartlyWritten stage, so it counts writes and not hook calls. It
      // is at least 1 when compared, so a cutAtWrite of 0 never throws.
      if (at == OverwriteStage::PartlyWritten && ++writes == c.cutAtWrite)
        throw std::runtime_error("power lost");
    });
    EXPECT_EQ(store.Save(), c.cutAtWrite == 0);

    const FileKeyValueStore reopened(folder_.Path());
    EXPECT_EQ(reopened.GetInt("level"), c.level);
    EXPECT_EQ(reopened.SaveNumber(), c.number);
    // The half-written slot counts as a save cut short, not as damage to keep.
    EXPECT_TRUE(reopened.SetAsidePaths().empty());
    // Whatever was cut, the next save completes and is read back.
    store.SetWriteHook({});
    store.SetInt("level", 7);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("level"), 7);
    // After the uncut case the number goes from 2 to 3, so the bound is 4. It also shows that
    // numbering did not return to the range near kLargest.
    EXPECT_LT(FileKeyValueStore(folder_.Path()).SaveNumber(), 4u);
  }
}

TEST_F(FileKeyValueStoreTest, TheRemainsOfASaveCutShortAreReportedAndWrittenOver) {
  const std::string text =
      FileKeyValueStore::Serialize({{"level", 5}, {"p", std::string(300, 'q')}});
  const std::string next = StoreSlot::Encode(8, text);  // the save after number 7
  std::string damaged = next;
  // Flips one bit in the text, ten bytes before its end. The header stays intact and still
  // announces number 8 and the right length, but the checksum no longer fits.
  damaged[next.size() - 10] = static_cast<char>(damaged[next.size() - 10] ^ 0x04);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // What slot 0 may hold when save 8 stops early. In the fourth case the tail comes from a longer
  // save 6, so the file is kHeaderBytes longer than save 8 would be: leftovers can follow the new
  // part, and the size alone does not give a cut away.
  const std::vector<Case> cases = {
      {"created, nothing written", ""},
      {"the header only", next.substr(0, StoreSlot::kHeaderBytes)},
      {"half of it", next.substr(0, next.size() / 2)},
      {"half new, half what the slot held before",
       next.substr(0, next.size() / 2) +
           StoreSlot::Encode(6, std::string(next.size(), 'o')).substr(next.size() / 2)},
      {"a part lost", damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    log_.Clear();
    // Slot 1 holds save 7, so the next save is number 8 and belongs in slot 0, where the remains
    // are.
    WriteSlot(1, 7, FileKeyValueStore::Serialize({{"level", 4}}));
    WriteText(Slot(0), c.bytes);

    FileKeyValueStore store(folder_.Path());
    EXPECT_EQ(store.GetInt("level"), 4);
    // An unfinished save is an expected event and gives a warning, not an error.
    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find(Slot(0).string()), std::string::npos) << Warnings()[0];
    EXPECT_TRUE(store.SetAsidePaths().empty());
    store.SetInt("level", 6);
    ASSERT_TRUE(store.Save());
    // The remains are overwritten in place, and no ".corrupt-" copy is made of them.
    EXPECT_EQ(store.CurrentSlotPath(), Slot(0));
    EXPECT_TRUE(SetAsideFiles().empty());
    EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("level"), 6);
    // Opening the store again adds no warning, as the new save replaced the remains.
    EXPECT_EQ(Warnings().size(), 1u);
  }
}

TEST_F(FileKeyValueStoreTest, TheFirstSaveCutShortLeavesTheFileOfAnEarlierBuild) {
  WriteText(LegacyFile(), R"({"level": 9})");
  // The header takes 75 of the 80 bytes, so it is whole and five bytes of text follow. Its number
  // 1 is the one after 0, the state of a store that has no valid slot.
  WriteText(Slot(0), StoreSlot::Encode(1, R"({"level": 10})").substr(0, 80));
  FileKeyValueStore store(folder_.Path());
  EXPECT_EQ(store.GetInt("level"), 9);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Warnings().size(), 1u);
  // Nothing was changed, yet Save still moves the values into a slot. "store.json" goes away only
  // now that level 9 is stored elsewhere.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"store-a.slot"}));
  EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("level"), 9);
}

// A refused file yields none of its values, is renamed with its bytes unchanged, and is reported
// in one line that gives both names and the reason.
TEST_F(FileKeyValueStoreTest, AnUnreadableFileIsSetAsideReportedAndNeverOverwritten) {
  struct Case {
    const char* what;
    std::string contents;
    const char* reason;  // part of the logged error
  };
  // Values must be texts or integers that fit an int: 4294967296 is 2^32, and -2147483649 is one
  // below INT_MIN. Some cases put a good key "ok" before the bad one, to show that a file is
  // refused as a whole and not loaded up to the fault.
  const std::vector<Case> cases = {
      {"not JSON", "p=hello", "invalid JSON at line 1, column 1"},
      {"cut off", "{\"p\": \"abc", "invalid JSON"},
      {"empty", "", "invalid JSON"},
      {"an array", "[1, 2]", "expected a JSON object, found array"},
      {"a float", "{\"a\": 1.5}", "key \"a\" is number"},
      {"a flag", "{\"a\": true}", "key \"a\" is boolean"},
      {"null", "{\"a\": null}", "key \"a\" is null"},
      {"nested", "{\"a\": {\"b\": 1}}", "key \"a\" is object"},
      {"too big", "{\"ok\": 1, \"a\": 4294967296}", "key \"a\" is an integer out of range"},
      {"too small", "{\"a\": -2147483649}", "key \"a\" is an integer out of range"},
      {"beyond a double", "{\"ok\": 1, \"a\": 1e400}", "the number 1e400 is beyond the range"},
      {"nested too deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than 256 levels"},
      // A key read from the file cannot break the error line.
      {"control characters in a key", "{\"a\\nfake error\\u001b[2J\": 1.5}",
       "key \"a\\nfake error\\x1B[2J\" is number"},
  };
  // The same texts in the file of an earlier build, and in a slot that is intact as written.
  for (bool inSlot : {false, true}) {
    SCOPED_TRACE(inSlot ? "in a slot" : "in store.json");
    const std::filesystem::path file = inSlot ? Slot(0) : LegacyFile();
    // The name is followed by ".corrupt-", eight digits, T, six digits, Z and, where needed, a
    // dash and a number. regex_match has to fit the whole name, so nothing may follow.
    const std::regex asideName(inSlot ? R"(store-a\.slot\.corrupt-\d{8}T\d{6}Z(-\d+)?)"
                                      : R"(store\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::filesystem::remove_all(folder_.Path());
      std::filesystem::create_directories(folder_.Path());
      log_.Clear();
      // Encode gives the bad text a matching checksum, so the slot itself is valid and the text is
      // the one thing left to refuse.
      const std::string bytes = inSlot ? StoreSlot::Encode(1, c.contents) : c.contents;
      WriteText(file, bytes);

      FileKeyValueStore store(folder_.Path());
      EXPECT_FALSE(store.HasKey("a"));
      EXPECT_FALSE(store.HasKey("ok"));
      // An ASSERT, because the next line takes the first path and must not run on an empty list.
      ASSERT_EQ(store.SetAsidePaths().size(), 1u);
      const std::filesystem::path aside = store.SetAsidePaths()[0];
      EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
      EXPECT_EQ(ReadText(aside), bytes);
      // The file was moved and not copied, which frees its name for later saves.
      EXPECT_FALSE(std::filesystem::exists(file));

      ASSERT_EQ(Errors().size(), 1u);
      const std::string error = Errors()[0];
      EXPECT_NE(error.find(file.string()), std::string::npos) << error;
      EXPECT_NE(error.find(aside.string()), std::string::npos) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_NE(error.find("the store starts empty"), std::string::npos) << error;
      // Neither a line break nor an escape character may reach the log, even when a key from the
      // file contains one.
      EXPECT_EQ(error.find_first_of("\n\x1b"), std::string::npos) << error;

      store.SetInt("fresh", 1);
      ASSERT_TRUE(store.Save());
      // Saving must not touch the file that was set aside.
      EXPECT_EQ(ReadText(aside), bytes);
      EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("fresh"), 1);
      EXPECT_EQ(SetAsideFiles().size(), 1u);
    }
  }
}

TEST_F(FileKeyValueStoreTest, ASlotDamagedInAWayNoCutShortSaveExplainsIsSetAside) {
  const std::string older = StoreSlot::Encode(3, R"({"level": 3, "p": "an older save"})");
  std::string olderDamaged = older;
  // Turns the "v" of "save" into "#". The text is still valid JSON, so the checksum alone reveals
  // the change.
  olderDamaged[older.size() - 4] = '#';
  std::string headerDamaged = StoreSlot::Encode(6, R"({"level": 6})");
  // The save number fills indexes 22 to 41 of the header, so index 25 puts a space among its
  // digits.
  headerDamaged[25] = ' ';
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The first three cases have no readable save number, so nothing ties them to an unfinished
  // save. The last has an intact header with number 3, which is not the number that follows 5.
  const std::vector<Case> cases = {
      {"other data", "hello", "not a store slot"},
      {"a damaged header", headerDamaged, "its header is damaged"},
      {"a newer format", "sightline-store/2 " + std::string(100, '0'), "of format \"2\""},
      // A save cut short carries the number after the newest one (here 6), not an older one.
      {"an older save, damaged", olderDamaged, "checksum does not match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    log_.Clear();
    WriteSlot(0, 5, R"({"level": 5})");
    WriteText(Slot(1), c.bytes);

    FileKeyValueStore store(folder_.Path());
    EXPECT_EQ(store.GetInt("level"), 5);
    ASSERT_EQ(store.SetAsidePaths().size(), 1u);
    const std::filesystem::path aside = store.SetAsidePaths()[0];
    EXPECT_TRUE(aside.filename().string().starts_with("store-b.slot.corrupt-")) << aside;
    EXPECT_EQ(ReadText(aside), c.bytes);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(c.reason), std::string::npos) << Errors()[0];
    // With one good slot left, the error names that slot instead of saying that the store starts
    // empty.
    EXPECT_NE(Errors()[0].find("the store starts from \"" + Slot(0).string() + "\""),
              std::string::npos)
        << Errors()[0];

    store.SetInt("level", 6);
    ASSERT_TRUE(store.Save());
    // Setting the damaged file aside freed the name of slot 1, and the next save uses it.
    EXPECT_EQ(store.CurrentSlotPath(), Slot(1));
    EXPECT_EQ(ReadText(aside), c.bytes);
    EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("level"), 6);
    EXPECT_EQ(Errors().size(), 1u);
  }
}

TEST_F(FileKeyValueStoreTest, AStoreFileThatIsNotARegularFileIsSetAsideWithoutReadingIt) {
  for (bool inSlot : {false, true}) {
    SCOPED_TRACE(inSlot ? "a slot" : "store.json");
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    log_.Clear();
    // Opening a named pipe for reading would wait for a writer for good.
    ASSERT_EQ(::mkfifo((inSlot ? Slot(1) : LegacyFile()).c_str(), 0600), 0);
    FileKeyValueStore store(folder_.Path());
    ASSERT_EQ(store.SetAsidePaths().size(), 1u);
    // The pipe itself was renamed; its kind was found out without opening it for reading.
    EXPECT_TRUE(std::filesystem::is_fifo(store.SetAsidePaths()[0]));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("is a named pipe (FIFO), not a regular file"), std::string::npos)
        << Errors()[0];
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    // Two saves in a row write to both names, so one of them goes to the place where the pipe
    // stood in the slot case.
    ASSERT_TRUE(store.Save());  // both slots written
    EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("fresh"), 1);
  }
}

TEST_F(FileKeyValueStoreTest, EachUnreadableFileGetsItsOwnName) {
  // Three bad files in a row, most likely within the same second: none replaces another.
  std::vector<std::filesystem::path> asides;
  // Each round finds "store.json" free again, because the store of the round before renamed its
  // file.
  for (int i = 0; i < 3; ++i) {
    WriteText(LegacyFile(), "garbage " + std::to_string(i));
    FileKeyValueStore store(folder_.Path());
    ASSERT_EQ(store.SetAsidePaths().size(), 1u);
    asides.push_back(store.SetAsidePaths()[0]);
  }
  // Three files on the disk mean three different names, which also covers the first and third, not
  // compared below.
  ASSERT_EQ(SetAsideFiles().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadText(asides[i]), "garbage " + std::to_string(i));
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
}

TEST_F(FileKeyValueStoreTest, AStoreTooLargeToBeReadBackIsNotWritten) {
  FileKeyValueStore store(folder_.Path());
  store.SetInt("level", 1);
  ASSERT_TRUE(store.Save());
  const std::string saved = ReadText(Slot(0));
  // The text alone fills the limit, so with its key, its quotes and the other value the store is
  // too large.
  store.SetString("p", std::string(FileKeyValueStore::kMaxFileBytes, 'x'));
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("larger than the limit of 16 MiB"), std::string::npos) << Errors()[0];
  // The size is checked before anything is written: the refused save would have gone to slot 1,
  // and no "store-b.slot" exists.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"store-a.slot"}));
  EXPECT_EQ(ReadText(Slot(0)), saved);
  // Within the limit it is written and read back.
  store.SetString("p", std::string(FileKeyValueStore::kMaxFileBytes - 100, 'x'));
  // The 100 bytes left free hold what surrounds the text, such as its key, quotes and the "level"
  // value. The refused save did no harm to the store, which saves again.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetString("p").size(),
            FileKeyValueStore::kMaxFileBytes - 100);
}

TEST_F(FileKeyValueStoreTest, ASaveThatCannotWriteReportsAndKeepsValues) {
  // The store's folder would have to be created inside a plain file.
  WriteText(folder_ / "plain", "x");
  // Opening a store on an impossible path reports nothing; the single error counted below is that
  // of the save.
  FileKeyValueStore store(folder_ / "plain" / "store");
  store.SetInt("x", 1);
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("could not be saved"), std::string::npos) << Errors()[0];
  EXPECT_EQ(store.GetInt("x"), 1);
}

}  // namespace
