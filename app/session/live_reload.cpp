#include "app/session/live_reload.h"

#include <algorithm>

#include "app/validation/content_validation.h"
#include "engine/assets/asset_library.h"
#include "engine/core/scene.h"

namespace app {

LiveReload::LiveReload(engine::Engine& engine, std::filesystem::path contentRoot)
    : engine_(engine), root_(std::move(contentRoot)), watcher_(root_) {}

std::optional<LiveReload::Outcome> LiveReload::Poll() {
  std::vector<std::filesystem::path> changed = watcher_.Changes();
  if (changed.empty()) return std::nullopt;
  Outcome outcome;
  outcome.changed = changed;
  // A scene or template is checked on its own (with the templates it places); a settings or
  // controller file is read through the files that name it, so then the whole folder is.
  std::vector<std::filesystem::path> files;
  bool everything = false;
  for (const std::filesystem::path& file : changed) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      everything = true;  // a removed file may be named elsewhere
    } else if (IsSceneOrTemplate(file)) {
      files.push_back(file);
    } else {
      everything = true;
    }
  }
  if (everything) {
    for (const engine::ContentError& e : UseContentFolder(root_)) outcome.errors.push_back(e);
    files = FindContentFiles(root_, &outcome.errors);
  }
  ValidationReport report;
  ValidateContent(files, report, root_);
  outcome.errors.insert(outcome.errors.end(), report.errors.begin(), report.errors.end());
  outcome.warnings = report.warnings;
  if (!outcome.errors.empty()) return outcome;

  engine_.GetSystem<engine::AssetLibrary>().ForgetTemplates();
  const int index = engine_.GetActiveScene().GetBuildIndex();
  if (index < 0) {
    outcome.errors.push_back({root_.string(), "",
                              "the playing scene was not loaded from a file, so it cannot be "
                              "loaded again"});
    return outcome;
  }
  try {
    engine_.LoadSceneNow(index);
    outcome.reloaded = true;
  } catch (const engine::ContentLoadError& e) {
    outcome.errors = e.Errors();
  }
  return outcome;
}

}  // namespace app
