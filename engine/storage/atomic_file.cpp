/*
 * Replaces a file by writing a temporary sibling, flushing it, renaming it over the target and
 * flushing the folder. The order matters: renaming before the flush could leave the new name on
 * incomplete data after a power loss. Failures up to the rename remove the temporary file and
 * rethrow.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/storage/storage_error.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& step, const std::filesystem::path& path, int error) {
  throw StorageError(step + " \"" + path.string() + "\": " + std::strerror(error));
}

void WriteAll(int fd, std::string_view data, const std::filesystem::path& path) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    // A write may accept fewer bytes than asked: if 4 of 10 are taken, the loop retries with the
    // remaining 6.
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open folder", folder, errno);
  int result = ::fsync(fd);
  // Saved before close, which may overwrite errno.
  int error = errno;
  ::close(fd);
  // Some file systems cannot flush a folder; the rename has happened either way.
  if (result != 0 && error != EINVAL && error != EROFS) Fail("cannot flush folder", folder, error);
}

}  // namespace

std::filesystem::path AtomicTempPath(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  // Appends to the whole name, so "save.json" gives "save.json.tmp" in the same folder, as rename
  // cannot cross file systems.
  temp += ".tmp";
  return temp;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const AtomicWriteHook& hook) {
  std::filesystem::path folder = path.parent_path();
  // A bare file name has no parent path, and an empty path could be neither created nor opened.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Fail("cannot create folder", folder, ec.value());

  const std::filesystem::path temp = AtomicTempPath(path);
  // O_TRUNC: a temporary file left by an earlier crash is simply reused.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", temp, errno);
  try {
    // Two parts, so that a test can fail the write with the temporary file half written.
    std::size_t half = contents.size() / 2;
    WriteAll(fd, contents.substr(0, half), temp);
    if (hook) hook(AtomicWriteStage::PartlyWritten);
    WriteAll(fd, contents.substr(half), temp);
    if (::fsync(fd) != 0) Fail("cannot flush", temp, errno);
    int closed = ::close(fd);
    // Cleared before the result is checked, so the handler below never closes the descriptor
    // twice.
    fd = -1;
    if (closed != 0) Fail("cannot close", temp, errno);
    if (hook) hook(AtomicWriteStage::BeforeRename);
    if (std::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot rename over", path, errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  // Outside the try block because the temporary name is gone once the rename succeeds.
  SyncFolder(folder);
}

}  // namespace engine
