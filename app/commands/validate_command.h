#pragma once
// `sightline validate [FILES or FOLDERS...]`: loads every scene and template file of the content
// folder (or those named, folders searched) with the engine's loader, checks the game's authoring
// rules on what each built, and reports each error and warning with its file and JSON path: as
// lines on standard error and a summary on standard output, or (--format json) as one JSON
// document on standard output for editors. The exit status is 0 only when nothing was found.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/validation/content_validation.h"

namespace app {

struct ValidateOptions {
  std::vector<std::string> paths;
  std::string format = "text";
};

/// Adds the command and its options to `cli`; the options are written to `options`.
CLI::App* AddValidateCommand(CLI::App& cli, ValidateOptions& options);

/// Validates against the content folder `contentRoot` (whose settings name the layers); returns
/// the exit status.
int RunValidate(const ValidateOptions& options, const std::filesystem::path& contentRoot,
                std::ostream& out, std::ostream& err);

/// One diagnostic line: "file: path: severity: message" (the path left out when empty), with
/// control characters escaped.
std::string DiagnosticLine(const engine::ContentError& problem, const std::string& severity);

/// The report as the JSON document of `--format json`: the checked and skipped files, and each
/// error and warning with its file, JSON path, message and, where the file shows that path, the
/// line and column at which it begins.
nlohmann::json ReportJson(const ValidationReport& report);

}  // namespace app
