#pragma once
// Content validation: loads every scene and template file with the engine's loader (nothing is
// kept) and reports each error with its file and JSON path.

#include <filesystem>
#include <ostream>
#include <vector>

#include "engine/reflect/content_error.h"

namespace app {

/// Every *.json file under `root` that is a scene or a template (settings files are skipped).
std::vector<std::filesystem::path> FindContentFiles(const std::filesystem::path& root);

/// Validates `files` and writes one line per error to `out`; returns the number of errors.
int ValidateContent(const std::vector<std::filesystem::path>& files, std::ostream& out);

}  // namespace app
