#pragma once
// Content validation: loads every scene and template file with the engine's loader (nothing is
// kept) and collects each error and warning with its file and JSON path.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/reflect/content_error.h"

namespace app {

/// A file that validation did not load, and why.
struct SkippedFile {
  std::filesystem::path file;
  std::string reason;
};

/// What `sightline validate` found.
struct ValidationReport {
  std::vector<std::filesystem::path> checked;
  /// JSON files that are no scene or template (settings, controller files), named so that a file
  /// left out by mistake shows.
  std::vector<SkippedFile> skipped;
  std::vector<engine::ContentError> errors;
  std::vector<engine::ContentError> warnings;

  /// Nothing to mend: no error and no warning.
  bool Clean() const { return errors.empty() && warnings.empty(); }
};

/// The reason given for a JSON file that is no scene or template.
inline constexpr const char* kNotContent =
    "not a scene or template file (no top-level \"objects\" or \"object\")";

/// Every *.json file under `root` that is a scene or a template. Subfolders that cannot be read
/// are reported in `problems` (when given) and skipped; other JSON files go to `skipped` (when
/// given). Both lists are sorted by path.
std::vector<std::filesystem::path> FindContentFiles(
    const std::filesystem::path& root, std::vector<engine::ContentError>* problems = nullptr,
    std::vector<SkippedFile>* skipped = nullptr);

/// Whether `file` holds a scene or a template (or cannot be read or parsed, which the loader
/// then reports), decided from its top-level keys without building a document.
bool IsSceneOrTemplate(const std::filesystem::path& file);

/// Makes `root` the content folder of what is loaded from now on: the folder every reference of
/// its files must stay inside (engine::SetContentRoot), whose physics layer settings the layer
/// names of its files refer to, and whose tag settings declare the tags its objects may carry.
/// Returns the settings' errors; for a file with errors the plain table (only "Default", only
/// "Untagged") is used instead, never one from elsewhere.
std::vector<engine::ContentError> UseContentFolder(const std::filesystem::path& root);

/// Validates `files`, adding them to the report's checked files and their errors and warnings
/// (each reported once, in file order) to the report. `contentRoot`, the folder the files belong
/// to, lets the rules check the files that content names (pictures); empty skips those checks.
void ValidateContent(const std::vector<std::filesystem::path>& files, ValidationReport& report,
                     const std::filesystem::path& contentRoot = {});

}  // namespace app
