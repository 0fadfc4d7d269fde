#include "engine/storage/flushed_overwrite.h"
#include "engine/storage/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/escape_control.h"
#include "engine/storage/regular_file.h"
#include "engine/storage/storage_error.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& step, const std::filesystem::path& path, int error) {
  throw StorageError(step + " \"" + EscapeControlCharacters(path.string()) +
                     "\": " + std::strerror(error));
}

void WriteAt(int fd, std::string_view data, off_t offset, const std::filesystem::path& path) {
  while (!data.empty()) {
    const ssize_t written = ::pwrite(fd, data.data(), data.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    data.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
}

// Creates `folder` and the folders above it that are missing, flushing the parent of each one it
// creates so that the new folder survives a power loss.
void CreateFolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
    std::error_code ec;
    if (std::filesystem::exists(at, ec) || at == at.parent_path()) break;
    missing.push_back(at);
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Fail("cannot create folder", folder, ec.value());
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    std::filesystem::path parent = it->parent_path();
    FlushFolder(parent.empty() ? "." : parent);
  }
}

}  // namespace

void FlushFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) Fail("cannot open folder", folder, errno);
  // Some file systems cannot flush a folder; their entries are as durable as they get.
  if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != EROFS)
    Fail("cannot flush folder", folder, errno);
}

bool OverwriteAndFlush(const std::filesystem::path& path, std::string_view contents,
                       const OverwriteHook& hook) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // O_NONBLOCK: opening a named pipe put in the file's place fails at once instead of waiting
  // for a reader; it changes nothing for a regular file. O_NOFOLLOW: a symbolic link put in the
  // file's place is not written through (to a file outside the folder, say).
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
  bool created = false;
  int opened = ::open(path.c_str(), kFlags);
  if (opened < 0 && errno == ENOENT) {
    CreateFolders(folder);
    opened = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    created = true;
  }
  if (opened < 0) {
    const int error = errno;
    // A link (one that leads nowhere makes creating fail with "File exists") or a pipe: say
    // what is there rather than the system's word alone.
    if (const std::string what = DescribeNonRegularFile(path); !what.empty())
      throw StorageError(std::string(created ? "cannot create" : "cannot open") + " \"" +
                         EscapeControlCharacters(path.string()) + "\": it is " + what +
                         ", not a regular file");
    Fail(created ? "cannot create" : "cannot open", path, error);
  }
  FileDescriptor fd(opened);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) Fail("cannot examine", path, errno);
  if (!S_ISREG(info.st_mode)) {
    const std::string what = DescribeNonRegularFile(path);
    throw StorageError("cannot write \"" + EscapeControlCharacters(path.string()) + "\": it is " +
                       (what.empty() ? "not a regular file" : what + ", not a regular file"));
  }

  const auto size = static_cast<off_t>(contents.size());
  // Two parts, so that a test can fail the write with the file half written.
  const std::size_t half = contents.size() / 2;
  WriteAt(fd.Get(), contents.substr(0, half), 0, path);
  if (hook) hook(OverwriteStage::PartlyWritten);
  WriteAt(fd.Get(), contents.substr(half), static_cast<off_t>(half), path);
  if (info.st_size > size && ::ftruncate(fd.Get(), size) != 0) Fail("cannot shorten", path, errno);
  if (hook) hook(OverwriteStage::BeforeFlush);
  // The data and the length (not the times) are what must survive: fdatasync flushes those, and
  // nothing more when the length is unchanged.
  if (::fdatasync(fd.Get()) != 0) Fail("cannot flush", path, errno);
  if (fd.Close() != 0) Fail("cannot close", path, errno);
  if (created) FlushFolder(folder);
  return created;
}

}  // namespace engine
