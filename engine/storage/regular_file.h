#pragma once
// ReadRegularFile: reads a whole file of outside data, safely. Only a regular file is read (a
// pipe would block the reader for good, a device such as /dev/zero never ends), and only up to a
// size limit, so a reader never hangs or runs out of memory on what it is pointed at.

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/storage/storage_error.h"

namespace engine {

/// Raised by ReadRegularFile. The message reads "<path>: <problem>".
class FileReadError : public StorageError {
 public:
  FileReadError(const std::filesystem::path& path, std::string problem);
  /// What is wrong, without the path: "is a directory, not a file", "cannot be opened: ...".
  const std::string& Problem() const { return problem_; }

 private:
  std::string problem_;
};

/// The size limit in words for messages: "64 MiB" or "1000 bytes".
std::string DescribeByteCount(std::size_t bytes);

/// Whether the last name of a path may be a symbolic link to the file to read.
enum class FinalLink {
  /// Followed, as a user's own file named on the command line may be.
  Follow,
  /// Refused: a file the program keeps in its own folder is a regular file there, and a link
  /// planted in its place must not make the program read (or later write) a file elsewhere.
  Refuse,
};

/// Reads the regular file at `path` into `out`. Returns false when nothing exists at `path` (nor,
/// if a folder on the way is a plain file, could). Throws FileReadError when something else is
/// there (naming what it is, a symbolic link with where it leads when `link` refuses links), when
/// it is larger than `maxBytes`, or when it cannot be opened or read.
bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                     FinalLink link = FinalLink::Follow);

/// What is at `path` when it is not a regular file, without following a link in its last name:
/// "a directory", "a symbolic link to \"x\" (which leads nowhere)"; empty for a regular file or
/// nothing at all.
std::string DescribeNonRegularFile(const std::filesystem::path& path);

}  // namespace engine
