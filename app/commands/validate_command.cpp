/*
 * Runs the `validate` command: settles which files to check, has them validated, and prints the
 * findings as text or JSON. One ValidationReport is passed through all the steps of RunValidate,
 * and each adds its errors, warnings and skipped files to it. The order matters: the content
 * folder is checked and put to use first, then the files are collected, then the settings files
 * are taken out of the skipped ones, and only then is the content loaded. The exit status comes
 * from the same report that is printed.
 */
#include "app/commands/validate_command.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>

#include "app/commands/exit_status.h"
#include "app/session/content_folder.h"
#include "app/validation/json_position.h"
#include "engine/assets/content_file.h"
#include "engine/assets/content_root.h"
#include "engine/assets/declared_tags.h"
#include "engine/core/escape_control.h"
#include "engine/physics/physics_layers.h"
#include "engine/storage/json_text.h"
#include "engine/storage/regular_file.h"

namespace app {
namespace {

// Compares the files themselves and not the spelling of their paths, so "content/a.json" and
// "./content/a.json" match. An error, such as a file that does not exist, gives false instead of
// an exception.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// Adds the files that `paths` name (folders searched) to `files`, and what is skipped to the
// report. A path that does not exist is kept: the loader reports it.
void CollectNamed(const std::vector<std::string>& paths, std::vector<std::filesystem::path>& files,
                  ValidationReport& report) {
  for (const std::string& name : paths) {
    const std::filesystem::path path(name);
    std::error_code ec;
    // Follows links, so a link to a folder is searched like the folder. The error code keeps a
    // path that cannot be examined from throwing; such a path falls through to the last branch.
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::directory) {
      const auto found = FindContentFiles(path, &report.errors, &report.skipped);
      files.insert(files.end(), found.begin(), found.end());
    } else if (status.type() == std::filesystem::file_type::regular && !IsSceneOrTemplate(path)) {
      // Named on purpose, so leaving it out is worth a warning (rather than a note).
      report.warnings.push_back({path.string(), "", std::string("skipped: ") + kNotContent});
    } else {
      files.push_back(path);
    }
  }
}

// Diagnostics go to `err` and only the summary to `out`, so a caller can capture the two apart.
// Notes count as skipped files in the summary, not as warnings.
void WriteText(const ValidationReport& report, std::ostream& out, std::ostream& err) {
  for (const engine::ContentError& e : report.errors) err << DiagnosticLine(e, "error") << "\n";
  for (const engine::ContentError& w : report.warnings) err << DiagnosticLine(w, "warning") << "\n";
  for (const SkippedFile& s : report.skipped)
    err << DiagnosticLine({s.file.string(), "", "skipped: " + s.reason}, "note") << "\n";
  out << report.checked.size() << " file(s) checked, " << report.skipped.size() << " skipped, "
      << report.errors.size() << " error(s), " << report.warnings.size() << " warning(s)\n";
}

// The texts of the files that problems name, read once each for the positions of their paths.
class FileTexts {
 public:
  // Gives the line and column of a problem, or nothing when the file's text cannot show them. The
  // first problem of a file reads it; later ones find the text in `texts_`. A failed read is
  // stored as an empty optional, so an unreadable file is not tried again for each of its
  // problems.
  std::optional<TextPosition> PositionOf(const engine::ContentError& problem) {
    auto it = texts_.find(problem.file);
    if (it == texts_.end()) {
      std::optional<std::string> text;
      try {
        std::string read;
        if (engine::ReadRegularFile(problem.file, engine::kMaxContentFileBytes, read))
          text = std::move(read);
      } catch (const engine::FileReadError&) {
      }
      it = texts_.emplace(problem.file, std::move(text)).first;
    }
    if (!it->second) return std::nullopt;
    if (!problem.path.empty()) return FindJsonPosition(*it->second, problem.path);
    // A file that is no JSON at all has its error at the place where parsing stopped.
    try {
      // Parsed only for the exception and the position it carries. When the text parses, the
      // problem concerns the file as a whole and has no position.
      engine::ParseJson(*it->second, problem.file);
    } catch (const engine::JsonParseError& e) {
      return TextPosition{e.Line(), e.Column()};
    }
    return std::nullopt;
  }

 private:
  std::map<std::string, std::optional<std::string>> texts_;
};

// Keeps the order of `problems`. An entry without a known position has no "line" and "column" keys
// at all, so readers of the JSON must treat them as optional.
nlohmann::json ProblemsJson(const std::vector<engine::ContentError>& problems, FileTexts& texts) {
  nlohmann::json list = nlohmann::json::array();
  for (const engine::ContentError& p : problems) {
    nlohmann::json entry = {{"file", p.file}, {"path", p.path}, {"message", p.message}};
    if (const auto position = texts.PositionOf(p)) {
      entry["line"] = position->line;
      entry["column"] = position->column;
    }
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace

CLI::App* AddValidateCommand(CLI::App& cli, ValidateOptions& options) {
  CLI::App* validate = cli.add_subcommand(
      "validate",
      "Check scene and template files for errors and the game's authoring rules, with file and "
      "JSON path");
  validate->add_option("paths", options.paths,
                       "Files or folders to check (default: every file under --content)");
  validate->add_option("--format", options.format, "Output: text lines, or one JSON document")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  validate->footer(
      "Options of sightline (--content DIR) may also follow the command. Exit status: 0 when "
      "nothing was found, 1 for errors or warnings, 2 when the command could not run.");
  return validate;
}

// Each part is escaped on its own, so a line break in a file name or message cannot split the
// diagnostic over two lines. File "a.json", no path, severity "error" and message "bad" give
// "a.json: error: bad".
std::string DiagnosticLine(const engine::ContentError& problem, const std::string& severity) {
  std::string line = engine::EscapeControlCharacters(problem.file) + ": ";
  if (!problem.path.empty()) line += engine::EscapeControlCharacters(problem.path) + ": ";
  return line + severity + ": " + engine::EscapeControlCharacters(problem.message);
}

nlohmann::json ReportJson(const ValidationReport& report) {
  nlohmann::json checked = nlohmann::json::array();
  for (const auto& file : report.checked) checked.push_back(file.string());
  nlohmann::json skipped = nlohmann::json::array();
  for (const SkippedFile& s : report.skipped)
    skipped.push_back({{"file", s.file.string()}, {"reason", s.reason}});
  // Shared by both lists below, so a file with errors and warnings is read once.
  FileTexts texts;
  return {{"checked", checked},
          {"skipped", skipped},
          {"errors", ProblemsJson(report.errors, texts)},
          {"warnings", ProblemsJson(report.warnings, texts)},
          {"clean", report.Clean()}};
}

int RunValidate(const ValidateOptions& options, const std::filesystem::path& contentRoot,
                std::ostream& out, std::ostream& err) {
  // The content folder is in use even when files are named: its settings name the layers.
  if (const std::string problem = ContentFolderProblem(contentRoot); !problem.empty()) {
    err << "--content \"" << engine::EscapeControlCharacters(contentRoot.string())
        << "\": the content folder " << problem << "\n";
    return kExitUsage;
  }
  ValidationReport report;
  // This assignment replaces the whole error list, so it has to come before the steps that append
  // to it.
  report.errors = UseContentFolder(contentRoot);
  std::vector<std::filesystem::path> files;
  if (options.paths.empty())
    files = FindContentFiles(contentRoot, &report.errors, &report.skipped);
  else {
    // Paths named outside the content folder are content of their own: a folder named alone
    // bounds its files' references; files from elsewhere are the user's and are not bounded.
    const bool allInside = std::all_of(
        options.paths.begin(), options.paths.end(),
        [](const std::string& path) { return engine::OutsideContentRoot(path).empty(); });
    // Takes the error from is_directory below, which then answers false instead of throwing. With
    // every path inside, the root stays as it is. With one folder named outside, that folder
    // becomes the root. With one file outside, or two paths of which one is outside, the root is
    // set to the empty path.
    std::error_code ec;
    if (!allInside)
      engine::SetContentRoot(options.paths.size() == 1 &&
                                     std::filesystem::is_directory(options.paths[0], ec)
                                 ? std::filesystem::path(options.paths[0])
                                 : std::filesystem::path());
    CollectNamed(options.paths, files, report);
  }
  // The layer and tag settings are checked above, as settings.
  for (const std::filesystem::path& settings : {engine::PhysicsLayers::SettingsFile(contentRoot),
                                                engine::DeclaredTags::SettingsFile(contentRoot)}) {
    // A settings file found by searching a folder is among the skipped files; one named directly
    // has a warning instead, so both lists are filtered. This must run before ValidateContent, so
    // that only entries from collecting the files are removed.
    std::erase_if(report.skipped, [&](const SkippedFile& s) { return SameFile(s.file, settings); });
    // An empty path marks a warning about the file as a whole, as CollectNamed writes it; a
    // warning that points into the file stays.
    std::erase_if(report.warnings, [&](const engine::ContentError& w) {
      return w.path.empty() && SameFile(w.file, settings);
    });
  }
  ValidateContent(files, report, contentRoot);

  // The `replace` handler puts a replacement character where a string is not valid UTF-8, as a
  // file name may be. The default handler would throw and the whole report would be lost.
  if (options.format == "json")
    out << ReportJson(report).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  else
    WriteText(report, out, err);
  return report.Clean() ? kExitClean : kExitProblems;
}

}  // namespace app
