#pragma once
// Content validation: loads every scene and template file with the engine's loader (nothing is
// kept) and reports each error with its file and JSON path.

#include <filesystem>
#include <ostream>
#include <vector>

#include "engine/reflect/content_error.h"

namespace app {

/// Every *.json file under `root` that is a scene or a template (settings files are skipped).
/// Subfolders that cannot be read are reported in `problems` (when given) and skipped.
std::vector<std::filesystem::path> FindContentFiles(
    const std::filesystem::path& root, std::vector<engine::ContentError>* problems = nullptr);

/// Loads the physics layer settings of the content folder `root`, which the layer names of its
/// files refer to. Returns their errors; when there are any, the plain table (only "Default") is
/// used instead, never one from elsewhere.
std::vector<engine::ContentError> LoadPhysicsLayers(const std::filesystem::path& root);

/// Validates `files` and writes one line per error to `out`; returns the number of errors.
int ValidateContent(const std::vector<std::filesystem::path>& files, std::ostream& out);

}  // namespace app
