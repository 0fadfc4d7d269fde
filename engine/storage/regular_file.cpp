/*
 * Reads a whole regular file into memory under a byte limit, and puts into words what a path holds
 * when it is something else. KindOf sorts a file mode and returns an empty text for a regular
 * file, and the other functions build on that convention. ReadRegularFile asks it twice, about the
 * path and then about the open descriptor, before it reads a byte. A path where nothing exists
 * gives false, while other failures become a FileReadError.
 */
#include "engine/storage/regular_file.h"
#include "engine/storage/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "engine/core/escape_control.h"

namespace engine {
namespace {

// What a file of `mode` is, for "is <what>, not a regular file"; empty for a regular file.
std::string KindOf(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// What the symbolic link at `path` is, with where it leads.
std::string DescribeLink(const std::filesystem::path& path) {
  // With an error code read_symlink does not throw; a link that cannot be read is just described
  // without its target.
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
  std::string text = "a symbolic link";
  if (!ec) text += " to \"" + EscapeControlCharacters(target.string()) + "\"";
  struct stat info {};
  // stat follows the link, so KindOf judges the target here. A link to a regular file gets no
  // addition in brackets.
  if (::stat(path.c_str(), &info) != 0)
    text += " (which leads nowhere)";
  else if (const std::string kind = KindOf(info.st_mode); !kind.empty())
    text += " (to " + kind + ")";
  return text;
}

// KindOf's fallback already says "not a regular file", so it is kept from appearing twice: "a
// socket" gives "is a socket, not a regular file", the fallback "is not a regular file". The
// literal must stay equal to the one in KindOf.
std::string NotRegular(const std::string& kind) {
  return kind == "not a regular file" ? "is " + kind : "is " + kind + ", not a regular file";
}

}  // namespace

// The base is initialised first, so the message copies `problem` before it is moved into the
// member.
FileReadError::FileReadError(const std::filesystem::path& path, std::string problem)
    : StorageError(EscapeControlCharacters(path.string()) + ": " + problem),
      problem_(std::move(problem)) {}

std::string DescribeByteCount(std::size_t bytes) {
  // Only whole multiples are shortened: 67108864 gives "64 MiB", but 1572864 (one and a half)
  // stays "1572864 bytes".
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string DescribeNonRegularFile(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  if (S_ISLNK(info.st_mode)) return DescribeLink(path);
  return KindOf(info.st_mode);
}

bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                     FinalLink link) {
  // Looked at before it is opened: opening a device or a pipe can itself block or act.
  struct stat info {};
  const bool refuseLinks = link == FinalLink::Refuse;
  if ((refuseLinks ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info)) != 0) {
    // With FinalLink::Follow a link whose target is missing ends here too, since stat reports
    // ENOENT for it.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw FileReadError(path, std::string("cannot be opened: ") + std::strerror(errno));
  }
  if (refuseLinks && S_ISLNK(info.st_mode))
    throw FileReadError(path, NotRegular(DescribeLink(path)));
  if (const std::string kind = KindOf(info.st_mode); !kind.empty())
    throw FileReadError(path, NotRegular(kind));

  // Without blocking, and checked again once open, in case the path changed in between.
  FileDescriptor fd(::open(
      path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (refuseLinks ? O_NOFOLLOW : 0)));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return false;
    // O_NOFOLLOW makes open fail with ELOOP when the last name is a link, which catches one put
    // there after the lstat above.
    if (errno == ELOOP && refuseLinks) throw FileReadError(path, NotRegular(DescribeLink(path)));
    throw FileReadError(path, std::string("cannot be opened: ") + std::strerror(errno));
  }
  // Overwrites `info`, so the kind and size checked below belong to the file actually opened.
  if (::fstat(fd.Get(), &info) != 0)
    throw FileReadError(path, std::string("cannot be read: ") + std::strerror(errno));
  if (const std::string kind = KindOf(info.st_mode); !kind.empty())
    throw FileReadError(path, NotRegular(kind));
  const auto tooLarge = [&] {
    return FileReadError(path, "is larger than the limit of " + DescribeByteCount(maxBytes));
  };
  // A file of exactly `maxBytes` passes. The check comes before the reserve, so the limit also
  // bounds that allocation.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw tooLarge();

  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before it delivered anything, so it is simply repeated.
      if (errno == EINTR) continue;
      throw FileReadError(path, std::string("cannot be read: ") + std::strerror(errno));
    }
    if (got == 0) break;
    // The file may have grown since it was measured.
    if (text.size() + static_cast<std::size_t>(got) > maxBytes) throw tooLarge();
    text.append(buffer, static_cast<std::size_t>(got));
  }
  // `out` is assigned only after the last read, so a false return or an exception leaves the
  // caller's text as it was.
  out = std::move(text);
  return true;
}

}  // namespace engine
