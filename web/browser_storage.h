#pragma once
// BrowserStorage: the browser's persistent storage for the game's data folder. The folder is
// emscripten's IDBFS (an in-memory file system whose files are copied to and from IndexedDB), so
// the save store writes its slot files as on a desktop. Load() copies the stored files in before
// the game starts; Flush() copies what changed out again, called after every save: a reload or a
// closed tab keeps the last save that was flushed whole (IndexedDB commits one copy as one
// transaction, and each slot file holds a whole save).
//
// When IndexedDB is unavailable (a private window that refuses it, storage full) the game plays
// on with its files in memory only, and the page says that progress will not be kept.

#include <cstdint>
#include <functional>
#include <string>

namespace web {

class BrowserStorage {
 public:
  /// The data folder in the program's file system.
  static constexpr const char* kFolder = "/data";

  /// Mounts the folder and copies the stored files in; calls `done` when they are there (or when
  /// storage is unavailable, which Available() then tells).
  static void Load(std::function<void()> done);
  /// Copies the folder's changed files to persistent storage (one copy at a time; a flush asked
  /// for while one runs follows it). `saveNumber` is the save store's save number the folder
  /// holds now.
  static void Flush(std::uint64_t saveNumber);
  /// The save number of the newest copy that reached persistent storage whole (0: none since
  /// the page started).
  static std::uint64_t StoredSave();
  /// False once storage failed (at load or at a flush).
  static bool Available();
  /// Flushes that completed.
  static int Flushed();
};

}  // namespace web
