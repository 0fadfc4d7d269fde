/*
 * Checks which paths ReadRegularFile reads, which it reports as missing and which it refuses,
 * using real files, links, a pipe, a socket and a device. A missing file gives false, while
 * something that is there but cannot be accepted raises FileReadError with a fixed wording. The
 * refusal tests run through tables of paths and expected problems, and also check that the
 * caller's text is left alone.
 */
#include "engine/storage/regular_file.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/engine/storage/temp_folder.h"

namespace {

using storage_test::TempFolder;
using storage_test::WriteText;

TEST(RegularFileTest, ReadsARegularFileAndTellsAMissingOne) {
  TempFolder folder;
  WriteText(folder / "a.json", "{}");
  std::filesystem::create_symlink(folder / "a.json", folder / "link.json");
  std::string text;
  // The limit equals the size of "{}", so a file of exactly the limit is still read.
  ASSERT_TRUE(engine::ReadRegularFile(folder / "a.json", 2, text));
  EXPECT_EQ(text, "{}");
  ASSERT_TRUE(engine::ReadRegularFile(folder / "link.json", 100, text));
  EXPECT_EQ(text, "{}");
  EXPECT_FALSE(engine::ReadRegularFile(folder / "none.json", 100, text));
  // A path that leads through a plain file counts as missing too, and raises no error.
  EXPECT_FALSE(engine::ReadRegularFile(folder / "a.json" / "below", 100, text));
}

TEST(RegularFileTest, NamesWhatThePathIsInsteadAndNeverBlocks) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);  // reading it would wait for a writer
  const int unixSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // Zeroed as a whole, because `copy` below adds no terminating NUL to the path.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (folder / "socket").string();
  // Strictly less, so that at least one zero byte remains after the path.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket file in the folder.
  ASSERT_EQ(::bind(unixSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  WriteText(folder / "big.json", std::string(11, ' '));
  WriteText(folder / "huge.json", "");
  // The shift comes before the `|`, giving 67108864 + 1 bytes, one more than the 64 MiB limit used
  // below.
  std::filesystem::resize_file(folder / "huge.json", std::uintmax_t{64} << 20 | 1);  // sparse

  struct Case {
    std::filesystem::path path;
    std::size_t limit;
    std::string problem;
  };
  // Limits in whole MiB are worded as MiB and small ones as bytes. "/dev/zero" never ends, so
  // reading it to its end would not return.
  const std::vector<Case> cases = {
      {folder.Path(), 100, "is a directory, not a regular file"},
      {folder / "pipe", 100, "is a named pipe (FIFO), not a regular file"},
      {"/dev/zero", 100, "is a character device, not a regular file"},
      {folder / "socket", 100, "is a socket, not a regular file"},
      {folder / "big.json", 10, "is larger than the limit of 10 bytes"},
      {folder / "huge.json", std::size_t{64} << 20, "is larger than the limit of 64 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string text = "unchanged";
    try {
      engine::ReadRegularFile(c.path, c.limit, text);
      ADD_FAILURE() << "read";
    } catch (const engine::FileReadError& e) {
      EXPECT_EQ(e.Problem(), c.problem);
      EXPECT_EQ(std::string(e.what()), c.path.string() + ": " + c.problem);
    }
    // A refused read must not leave part of a file in the caller's string.
    EXPECT_EQ(text, "unchanged");
  }
  ::close(unixSocket);
}

// A file the program keeps in its own folder is read only as the regular file there: a link in
// its place is named with where it leads and not followed, even to a readable file.
TEST(RegularFileTest, ALinkIsRefusedWhereLinksAreNotFollowed) {
  TempFolder folder;
  WriteText(folder / "elsewhere.json", "{}");
  std::filesystem::create_symlink(folder / "elsewhere.json", folder / "link.json");
  // Its target is never created, which gives the "leads nowhere" wording.
  std::filesystem::create_symlink(folder / "nothing", folder / "dangling.json");
  std::filesystem::create_symlink(folder.Path(), folder / "folder-link");
  struct Case {
    std::filesystem::path path;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {folder / "link.json", "is a symbolic link to \"" + (folder / "elsewhere.json").string() +
                                 "\", not a regular file"},
      {folder / "dangling.json", "is a symbolic link to \"" + (folder / "nothing").string() +
                                     "\" (which leads nowhere), not a regular file"},
      {folder / "folder-link", "is a symbolic link to \"" + folder.Path().string() +
                                   "\" (to a directory), not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string text = "unchanged";
    try {
      engine::ReadRegularFile(c.path, 100, text, engine::FinalLink::Refuse);
      ADD_FAILURE() << "read";
    } catch (const engine::FileReadError& e) {
      EXPECT_EQ(e.Problem(), c.problem);
    }
    EXPECT_EQ(text, "unchanged");
    // DescribeNonRegularFile gives the middle part of the same message, so the two must agree word
    // for word.
    EXPECT_EQ("is " + engine::DescribeNonRegularFile(c.path) + ", not a regular file", c.problem);
  }
  std::string text;
  // Refuse turns away links, not the regular file they point to.
  EXPECT_TRUE(
      engine::ReadRegularFile(folder / "elsewhere.json", 100, text, engine::FinalLink::Refuse));
  // An empty description means that the path is a regular file.
  EXPECT_EQ(engine::DescribeNonRegularFile(folder / "elsewhere.json"), "");
}

}  // namespace
