#include "engine/storage/file_key_value_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <climits>
#include <regex>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

using engine::AtomicWriteStage;
using engine::FileKeyValueStore;
using storage_test::ReadText;
using storage_test::TempFolder;
using storage_test::WriteText;

class FileKeyValueStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path StoreFile() const { return folder_ / FileKeyValueStore::kFileName; }
  std::vector<std::string> Errors() const { return log_.Texts(engine::LogLevel::Error); }
  /// Files in the folder whose name starts with "store.json.corrupt-".
  std::vector<std::filesystem::path> SetAsideFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      if (entry.path().filename().string().starts_with("store.json.corrupt-"))
        found.push_back(entry.path());
    return found;
  }

  TempFolder folder_;
  engine::CapturingLogSink log_;
};

TEST_F(FileKeyValueStoreTest, SavedValuesComeBackInANewStoreWithTheirKinds) {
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
    FileKeyValueStore store(folder_.Path());
    int i = 0;
    for (const std::string& key : oddKeys) {
      if (i % 2 == 0)
        store.SetInt(key, i);
      else
        store.SetString(key, "value of " + key);
      ++i;
    }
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
    SCOPED_TRACE("key #" + std::to_string(i));
    ASSERT_TRUE(reopened.HasKey(key));
    if (i % 2 == 0) {
      EXPECT_EQ(reopened.GetInt(key, -1), i);
      EXPECT_EQ(reopened.GetString(key, "not text"), "not text");
    } else {
      EXPECT_EQ(reopened.GetString(key), "value of " + key);
      EXPECT_EQ(reopened.GetInt(key, -1), -1);
    }
    ++i;
  }
  EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
  EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
  EXPECT_EQ(reopened.GetString("looks like a number"), "42");
  EXPECT_EQ(reopened.GetInt("looks like a number", -1), -1);
  EXPECT_TRUE(reopened.HasKey("empty text"));
  EXPECT_EQ(reopened.GetString("document"), "{\"cl\":3,\"ownAbilities\":[0,2]}\n");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FileKeyValueStoreTest, ChangesReachTheFileOnlyWhenSaved) {
  {
    FileKeyValueStore store(folder_.Path());
    store.SetInt("kept", 1);
    store.SetInt("deleted later", 2);
    ASSERT_TRUE(store.Save());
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

TEST_F(FileKeyValueStoreTest, TheFileIsAnObjectOfTextsAndIntegers) {
  // A file written by hand (or by an older build) in the documented shape reads as expected.
  WriteText(StoreFile(), R"({"GdprConsent": 1, "p": "{\"c\":250}", "neg": -5})");
  FileKeyValueStore store(folder_.Path());
  EXPECT_EQ(store.GetInt("GdprConsent"), 1);
  EXPECT_EQ(store.GetString("p"), "{\"c\":250}");
  EXPECT_EQ(store.GetInt("neg"), -5);

  store.SetString("GdprConsent", "1");
  ASSERT_TRUE(store.Save());
  nlohmann::json written = nlohmann::json::parse(ReadText(StoreFile()));
  EXPECT_TRUE(written["GdprConsent"].is_string());
  EXPECT_TRUE(written["neg"].is_number_integer());
  EXPECT_EQ(written.size(), 3u);
}

TEST_F(FileKeyValueStoreTest, SaveCreatesAMissingFolder) {
  std::filesystem::path nested = folder_ / "a" / "b";
  FileKeyValueStore store(nested);
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileKeyValueStore(nested).GetInt("x"), 1);
}

TEST_F(FileKeyValueStoreTest, AWriteCutShortLeavesTheOldFileIntact) {
  for (AtomicWriteStage stage : {AtomicWriteStage::PartlyWritten, AtomicWriteStage::BeforeRename}) {
    SCOPED_TRACE(stage == AtomicWriteStage::PartlyWritten ? "partly written" : "before rename");
    std::filesystem::remove_all(folder_.Path());
    log_.Clear();
    FileKeyValueStore store(folder_.Path());
    store.SetString("p", "old");
    ASSERT_TRUE(store.Save());
    const std::string oldBytes = ReadText(StoreFile());

    store.SetString("p", std::string(4000, 'n'));
    store.SetInt("added", 5);
    const std::string newBytes =
        FileKeyValueStore::Serialize({{"added", 5}, {"p", std::string(4000, 'n')}});
    bool reached = false;
    store.SetWriteHook([&](AtomicWriteStage at) {
      if (at != stage) return;
      reached = true;
      // The new contents really are on their way: the temporary file holds the part written.
      std::string temp = ReadText(engine::AtomicTempPath(StoreFile()));
      if (stage == AtomicWriteStage::PartlyWritten)
        EXPECT_EQ(temp, newBytes.substr(0, newBytes.size() / 2));
      else
        EXPECT_EQ(temp, newBytes);
      EXPECT_EQ(ReadText(StoreFile()), oldBytes);
      throw std::runtime_error("disk full");
    });

    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(reached);
    EXPECT_EQ(ReadText(StoreFile()), oldBytes);
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicTempPath(StoreFile())));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("disk full"), std::string::npos) << Errors()[0];
    EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetString("p"), "old");

    // The values are still in memory; the next save that succeeds writes them.
    EXPECT_EQ(store.GetInt("added"), 5);
    store.SetWriteHook({});
    ASSERT_TRUE(store.Save());
    FileKeyValueStore reopened(folder_.Path());
    EXPECT_EQ(reopened.GetString("p"), std::string(4000, 'n'));
    EXPECT_EQ(reopened.GetInt("added"), 5);
  }
}

TEST_F(FileKeyValueStoreTest, ATemporaryFileLeftByACrashIsIgnoredAndReused) {
  {
    FileKeyValueStore store(folder_.Path());
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Save());
  }
  // What a crash between writing and renaming leaves behind.
  WriteText(engine::AtomicTempPath(StoreFile()), "{\"level\": 5, \"p\": \"half writ");

  FileKeyValueStore store(folder_.Path());
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_TRUE(Errors().empty());
  store.SetInt("level", 6);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(std::filesystem::exists(engine::AtomicTempPath(StoreFile())));
  EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("level"), 6);
}

TEST_F(FileKeyValueStoreTest, AnUnreadableFileIsSetAsideReportedAndNeverOverwritten) {
  struct Case {
    const char* what;
    std::string contents;
    const char* reason;  // part of the logged error
  };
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
  const std::regex asideName(R"(store\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    log_.Clear();
    WriteText(StoreFile(), c.contents);

    FileKeyValueStore store(folder_.Path());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("ok"));
    ASSERT_FALSE(store.SetAsidePath().empty());
    EXPECT_TRUE(std::regex_match(store.SetAsidePath().filename().string(), asideName))
        << store.SetAsidePath();
    EXPECT_EQ(ReadText(store.SetAsidePath()), c.contents);
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));

    ASSERT_EQ(Errors().size(), 1u);
    const std::string error = Errors()[0];
    EXPECT_NE(error.find(StoreFile().string()), std::string::npos) << error;
    EXPECT_NE(error.find(store.SetAsidePath().string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find_first_of("\n\x1b"), std::string::npos) << error;

    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadText(store.SetAsidePath()), c.contents);
    EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("fresh"), 1);
    EXPECT_EQ(SetAsideFiles().size(), 1u);
  }
}

TEST_F(FileKeyValueStoreTest, AStoreFileThatIsNotARegularFileIsSetAsideWithoutReadingIt) {
  // Opening a named pipe for reading would wait for a writer for good.
  ASSERT_EQ(::mkfifo(StoreFile().c_str(), 0600), 0);
  FileKeyValueStore store(folder_.Path());
  ASSERT_FALSE(store.SetAsidePath().empty());
  EXPECT_TRUE(std::filesystem::is_fifo(store.SetAsidePath()));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("is a named pipe (FIFO), not a regular file"), std::string::npos)
      << Errors()[0];
  store.SetInt("fresh", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileKeyValueStore(folder_.Path()).GetInt("fresh"), 1);
}

TEST_F(FileKeyValueStoreTest, EachUnreadableFileGetsItsOwnName) {
  // Three bad files in a row, most likely within the same second: none replaces another.
  std::vector<std::filesystem::path> asides;
  for (int i = 0; i < 3; ++i) {
    WriteText(StoreFile(), "garbage " + std::to_string(i));
    FileKeyValueStore store(folder_.Path());
    asides.push_back(store.SetAsidePath());
  }
  ASSERT_EQ(SetAsideFiles().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadText(asides[i]), "garbage " + std::to_string(i));
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
}

TEST_F(FileKeyValueStoreTest, ASaveThatCannotWriteReportsAndKeepsValues) {
  // The store's folder would have to be created inside a plain file.
  WriteText(folder_ / "plain", "x");
  FileKeyValueStore store(folder_ / "plain" / "store");
  store.SetInt("x", 1);
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("could not be saved"), std::string::npos) << Errors()[0];
  EXPECT_EQ(store.GetInt("x"), 1);
}

}  // namespace
