#include "app/content_validation.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace app {
namespace {

// Scene files hold "objects", template files "object"; anything else (settings, controller
// assets) is not content the loader reads on its own.
bool IsSceneOrTemplate(const std::filesystem::path& file) {
  std::ifstream in(file);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return true;  // let the loader report the parse error
  return doc.is_object() && (doc.contains("objects") || doc.contains("object"));
}

}  // namespace

std::vector<std::filesystem::path> FindContentFiles(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::exists(root)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    if (IsSceneOrTemplate(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

int ValidateContent(const std::vector<std::filesystem::path>& files, std::ostream& out) {
  engine::CapturingLogSink quiet;  // loading logs nothing useful here; errors are returned
  engine::Engine engine;
  auto& library = engine.GetSystem<engine::AssetLibrary>();
  int count = 0;
  for (const auto& file : files) {
    for (const engine::ContentError& error : library.Validate(file)) {
      out << error.ToString() << "\n";
      ++count;
    }
  }
  return count;
}

}  // namespace app
