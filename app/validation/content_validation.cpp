#include "app/validation/content_validation.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/validation/authoring_rules.h"
#include "engine/assets/asset_library.h"
#include "engine/assets/content_root.h"
#include "engine/assets/declared_tags.h"
#include "engine/core/log.h"
#include "engine/physics/physics_layers.h"
#include "engine/runtime/engine.h"
#include "engine/storage/json_text.h"
#include "engine/storage/regular_file.h"

namespace app {
namespace {

// Looks for a top-level key "objects" or "object" and stops there, building nothing: the file is
// parsed into a document once, by the loader, only if it is content.
class ContentKeyFinder : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool key(string_t& name) override {
    // Keys at depth 1 are those of the top-level object.
    if (depth_ == 1 && (name == "objects" || name == "object")) found_ = true;
    return !found_;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override {
    unreadable_ = true;
    return false;
  }

  /// A scene or template, or a file the loader should report on.
  bool IsContent() const { return found_ || unreadable_; }

 private:
  bool Enter() {
    if (++depth_ > engine::kMaxJsonDepth) unreadable_ = true;
    return !unreadable_;
  }
  bool Leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  bool found_ = false;
  bool unreadable_ = false;
};

}  // namespace

// Scene files hold "objects", template files "object"; anything else (settings, controller
// assets) is not content the loader reads on its own. A file that cannot be read or parsed is
// kept, so that the loader reports why.
bool IsSceneOrTemplate(const std::filesystem::path& file) {
  std::string text;
  try {
    if (!engine::ReadRegularFile(file, engine::kMaxContentFileBytes, text)) return true;
  } catch (const engine::FileReadError&) {
    return true;
  }
  ContentKeyFinder finder;
  try {
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
  } catch (const nlohmann::json::exception&) {
    return true;
  }
  return finder.IsContent();
}

namespace {

void Problem(std::vector<engine::ContentError>* problems, const std::filesystem::path& path,
             const std::string& message) {
  if (problems != nullptr) problems->push_back({path.string(), "", message});
}

}  // namespace

std::vector<std::filesystem::path> FindContentFiles(const std::filesystem::path& root,
                                                    std::vector<engine::ContentError>* problems,
                                                    std::vector<SkippedFile>* skipped) {
  std::vector<std::filesystem::path> files;
  // Folder by folder with an explicit list, so that a folder that cannot be read is reported and
  // skipped instead of ending the walk with an exception; links to folders are not followed.
  std::vector<std::filesystem::path> folders = {root};
  while (!folders.empty()) {
    const std::filesystem::path folder = std::move(folders.back());
    folders.pop_back();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
      Problem(problems, folder, "the folder cannot be read: " + ec.message());
      continue;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
      const std::filesystem::directory_entry& entry = *it;
      std::error_code kindError;
      if (!entry.is_symlink(kindError) && entry.is_directory(kindError)) {
        folders.push_back(entry.path());
        continue;
      }
      if (entry.path().extension() != ".json" || !entry.is_regular_file(kindError)) continue;
      // A link to a file elsewhere is not the folder's content: it is reported, not read.
      if (entry.is_symlink(kindError))
        if (const std::string outside = engine::OutsideContentRoot(entry.path());
            !outside.empty()) {
          Problem(problems, entry.path(), "the file is a symbolic link that " + outside);
          continue;
        }
      if (IsSceneOrTemplate(entry.path()))
        files.push_back(entry.path());
      else if (skipped != nullptr)
        skipped->push_back({entry.path(), kNotContent});
    }
    if (ec) Problem(problems, folder, "the folder cannot be read to its end: " + ec.message());
  }
  std::sort(files.begin(), files.end());
  if (skipped != nullptr)
    std::sort(skipped->begin(), skipped->end(),
              [](const SkippedFile& a, const SkippedFile& b) { return a.file < b.file; });
  return files;
}

std::vector<engine::ContentError> UseContentFolder(const std::filesystem::path& root) {
  engine::SetContentRoot(root);
  std::vector<engine::ContentError> errors;
  try {
    engine::PhysicsLayers::Load(engine::PhysicsLayers::SettingsFile(root));
  } catch (const engine::ContentLoadError& e) {
    engine::PhysicsLayers::Reset();
    errors = e.Errors();
  }
  try {
    engine::DeclaredTags::Load(engine::DeclaredTags::SettingsFile(root));
  } catch (const engine::ContentLoadError& e) {
    engine::DeclaredTags::Reset();
    errors.insert(errors.end(), e.Errors().begin(), e.Errors().end());
  }
  return errors;
}

void ValidateContent(const std::vector<std::filesystem::path>& files, ValidationReport& report,
                     const std::filesystem::path& contentRoot) {
  engine::CapturingLogSink quiet;  // loading logs nothing useful here; errors are returned
  engine::Engine engine;
  auto& library = engine.GetSystem<engine::AssetLibrary>();
  // A template is read again when it is checked as a file of its own after a scene loaded it:
  // its warnings are reported once.
  std::set<std::tuple<std::string, std::string, std::string>> warned;
  // An error in a template is found again in every file that places it (and in the catalogue
  // and biome that reach those): it is one error, reported once, at its cause.
  std::set<std::tuple<std::string, std::string, std::string>> failed;
  const auto add = [&](const engine::ContentError& e) {
    if (failed.emplace(e.file, e.path, e.message).second) report.errors.push_back(e);
  };
  for (const auto& file : files) {
    report.checked.push_back(file);
    std::vector<engine::ContentError> warnings;
    // The game's rules run on what a file built, after the loader found nothing wrong with it.
    std::vector<engine::ContentError> ruleErrors;
    const auto rules = [&](const engine::BuiltContent& built) {
      CheckAuthoring(built, contentRoot, ruleErrors, warnings);
    };
    try {
      const std::vector<engine::ContentError> errors = library.Validate(file, &warnings, rules);
      for (const engine::ContentError& e : errors) add(e);
      for (const engine::ContentError& e : ruleErrors) add(e);
    } catch (const std::exception& e) {
      // The loader reports content errors itself; anything else still names the file.
      report.errors.push_back({file.string(), "", std::string("cannot be checked: ") + e.what()});
    }
    for (engine::ContentError& w : warnings)
      if (warned.emplace(w.file, w.path, w.message).second) report.warnings.push_back(std::move(w));
  }
}

}  // namespace app
