#pragma once
// LiveReload: the open window follows the content files as a designer edits them. Between two
// frames it asks its ContentWatcher what changed; when something did, it validates the changed
// files (all files of the folder when a settings or controller file changed) and, when they are
// clean, forgets the loaded templates and loads the playing scene again from the files, at its
// start and with the same save (the store is process-wide, so the game goes on from the saved
// level). When they are broken the old content keeps playing and the errors are handed back for
// the overlay to show; the next clean save reloads.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/content_watcher.h"
#include "engine/reflect/content_error.h"
#include "engine/runtime/engine.h"

namespace app {

class LiveReload {
 public:
  struct Outcome {
    std::vector<std::filesystem::path> changed;
    /// The errors found (and warnings, after them); empty when the reload happened.
    std::vector<engine::ContentError> errors;
    std::vector<engine::ContentError> warnings;
    bool reloaded = false;
  };

  LiveReload(engine::Engine& engine, std::filesystem::path contentRoot);

  bool Watching() const { return watcher_.Watching(); }
  const std::string& Problem() const { return watcher_.Problem(); }

  /// Call between frames. Nothing when no file changed since the last call.
  std::optional<Outcome> Poll();

 private:
  engine::Engine& engine_;
  std::filesystem::path root_;
  engine::ContentWatcher watcher_;
};

}  // namespace app
