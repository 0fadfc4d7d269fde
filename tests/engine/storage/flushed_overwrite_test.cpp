/*
 * Checks OverwriteAndFlush on real files: it replaces a file's contents in place, creates missing
 * folders, and reports through its result whether the file was new. The hook argument lets a test
 * stop the write between its stages and look at what is on disk at that moment. Targets that are
 * not regular files must raise StorageError instead of blocking.
 */
#include "engine/storage/flushed_overwrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/storage/storage_error.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

using engine::OverwriteAndFlush;
using engine::OverwriteStage;
using storage_test::ReadText;
using storage_test::TempFolder;
using storage_test::WriteText;

TEST(FlushedOverwriteTest, NewContentsReplaceOldOnesOfAnyLength) {
  TempFolder folder;
  const std::filesystem::path file = folder / "slot";
  // The result is true when the call created the file and false when it overwrote an existing one.
  EXPECT_TRUE(OverwriteAndFlush(file, "first contents"));
  EXPECT_EQ(ReadText(file), "first contents");
  // Shorter contents leave nothing of the old ones behind; longer ones grow the file.
  EXPECT_FALSE(OverwriteAndFlush(file, "short"));
  EXPECT_EQ(ReadText(file), "short");
  EXPECT_FALSE(OverwriteAndFlush(file, std::string(70000, 'y')));
  EXPECT_EQ(ReadText(file), std::string(70000, 'y'));
  EXPECT_FALSE(OverwriteAndFlush(file, ""));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(FlushedOverwriteTest, MissingFoldersAreCreated) {
  TempFolder folder;
  const std::filesystem::path file = folder / "a" / "b" / "slot";
  EXPECT_TRUE(OverwriteAndFlush(file, "x"));
  EXPECT_EQ(ReadText(file), "x");
}

TEST(FlushedOverwriteTest, AHookThatThrowsStopsTheWriteWhereItIs) {
  TempFolder folder;
  const std::filesystem::path file = folder / "slot";
  WriteText(file, "old old old old!");
  // Half of the 7 new bytes, rounded down, is 3. At the first stage "NEW" covers the first "old"
  // and the other 13 old bytes remain; at the second the file is 7 bytes long.
  for (OverwriteStage stage : {OverwriteStage::PartlyWritten, OverwriteStage::BeforeFlush}) {
    EXPECT_THROW(OverwriteAndFlush(file, "NEW NEW",
                                   [&](OverwriteStage at) {
                                     if (at == stage) throw std::runtime_error("stop");
                                   }),
                 std::runtime_error);
    // Written in place: partly new and partly old, then all new and cut to its length.
    EXPECT_EQ(ReadText(file),
              stage == OverwriteStage::PartlyWritten ? "NEW old old old!" : "NEW NEW");
    WriteText(file, "old old old old!");
  }
}

TEST(FlushedOverwriteTest, OnlyARegularFileIsWritten) {
  TempFolder folder;
  // A named pipe with no reader would block an ordinary open for good.
  const std::filesystem::path fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(OverwriteAndFlush(fifo, "x"), engine::StorageError);
  std::filesystem::create_directory(folder / "dir");
  EXPECT_THROW(OverwriteAndFlush(folder / "dir", "x"), engine::StorageError);
  WriteText(folder / "plain", "x");
  // A try block is used because the message is checked as well: it has to name the path that
  // failed.
  try {
    OverwriteAndFlush(folder / "plain" / "slot", "x");
    FAIL() << "wrote below a plain file";
  } catch (const engine::StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("plain"), std::string::npos) << e.what();
  }
}

}  // namespace
