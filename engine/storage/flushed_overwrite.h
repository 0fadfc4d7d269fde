#pragma once
// OverwriteAndFlush: writes a file's new contents over its old ones, in place, with one flush to
// the disk. This is not atomic: a crash or a failure during the write can leave the file partly
// old and partly new. It is meant for files that say themselves whether they are complete (the
// key-value store's slots carry a length and a checksum) and that are written in turn with a
// second copy, so that the cost of a save is one write and one flush.
//
// The folder entry of a file is made durable when the file is created, not at every write: the
// first write of a new file also flushes its folder (and the folders it had to create).

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

/// The points of a write where a fault-injection hook is called.
enum class OverwriteStage {
  /// The first half of the new contents is written over the old ones.
  PartlyWritten,
  /// Everything is written (and the file cut to its new length) but not yet flushed.
  BeforeFlush,
};

/// Called at each stage; a hook that throws makes the write fail at that point, as a full disk or
/// a crash would. For tests.
using OverwriteHook = std::function<void(OverwriteStage)>;

/// Replaces the contents of `path` with `contents` (creating it, and its folders, when missing)
/// and flushes them to the disk. Returns whether the file was created (its folder is then flushed
/// too). Throws StorageError naming the failing step and the system's reason; the file may then
/// hold anything, the old contents, the new ones or a mix. An exception from `hook` is passed on.
/// Refuses to write through anything but a regular file.
bool OverwriteAndFlush(const std::filesystem::path& path, std::string_view contents,
                       const OverwriteHook& hook = {});

/// Flushes the entries of `folder` (a created, renamed or removed file in it) to the disk. Throws
/// StorageError when that fails on a file system that can flush folders.
void FlushFolder(const std::filesystem::path& folder);

}  // namespace engine
