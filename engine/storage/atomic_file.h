#pragma once
// WriteFileAtomically: replaces a file so that, whatever happens during the write, the file
// holds either its old contents or the complete new ones. The new contents go to a temporary
// file beside it ("<name>.tmp"), which is flushed to the disk (fsync), renamed over the old file,
// and the folder is flushed so that the rename itself survives a power loss.

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

/// The points of a write where a fault-injection hook is called.
enum class AtomicWriteStage {
  /// Part of the new contents is in the temporary file (the first half).
  PartlyWritten,
  /// The temporary file is complete and flushed; the old file is still in place.
  BeforeRename,
};

/// Called at each stage; a hook that throws makes the write fail at that point, as a full disk or
/// a crash would. For tests.
using AtomicWriteHook = std::function<void(AtomicWriteStage)>;

/// Replaces `path` with `contents`, creating its folder when missing. Throws StorageError (with
/// the failing step and the system's reason) on failure; the old file is then untouched and the
/// temporary file removed. An exception from `hook` is passed on after the same clean-up.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const AtomicWriteHook& hook = {});

/// The temporary file that WriteFileAtomically uses for `path`.
std::filesystem::path AtomicTempPath(const std::filesystem::path& path);

}  // namespace engine
