/*
 * Builds a CLI11 parser on each call, binds its options to local variables, and hands the parsed
 * values to at most one command, whose int becomes the exit status. The types are registered
 * between parsing and running, because the listing reads them from the global registry. Reports go
 * to `out`, and a refused content folder to `err`.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "app/content_folder.h"
#include "app/content_validation.h"
#include "app/register_all_types.h"
#include "app/run_command.h"
#include "engine/core/escape_control.h"
#include "engine/reflect/type_registry.h"

namespace app {
namespace {

// The exit status of a command that could not run on what it was given.
constexpr int kUsageError = 2;

int ListTypes(std::ostream& out) {
  const auto& registry = engine::TypeRegistry::Global();
  for (const auto& module : registry.Modules()) {
    out << module << "\n";
    for (const auto* t : registry.TypesOf(module)) {
      out << "  " << t->fullName << (t->isComponent ? "  (component)" : "") << "\n";
    }
  }
  return 0;
}

// Adds up problems from the layer settings, the file search and the files themselves. One layer
// problem and two found by ValidateContent print "3 error(s)" and return 1; a refused folder
// returns 2 before anything is checked.
int Validate(const std::vector<std::string>& paths, const std::filesystem::path& contentRoot,
             std::ostream& out, std::ostream& err) {
  // The content folder is in use even when files are named: its settings name the layers.
  if (const std::string problem = ContentFolderProblem(contentRoot); !problem.empty()) {
    err << "--content \"" << engine::EscapeControlCharacters(contentRoot.string())
        << "\": the content folder " << problem << "\n";
    return kUsageError;
  }
  std::vector<engine::ContentError> problems = LoadPhysicsLayers(contentRoot);
  std::vector<std::filesystem::path> files;
  if (paths.empty()) {
    files = FindContentFiles(contentRoot, &problems);
  } else {
    // Named paths are taken as given, not joined to contentRoot.
    for (const auto& p : paths) files.emplace_back(p);
  }
  for (const engine::ContentError& problem : problems) out << problem.ToString() << "\n";
  const int errors = static_cast<int>(problems.size()) + ValidateContent(files, out);
  out << files.size() << " file(s) checked, " << errors << " error(s)\n";
  return errors == 0 ? 0 : 1;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Sightline: a rail shooter for touch screens"};
  // Zero is allowed so that a bare `sightline` reaches the help text at the end.
  cli.require_subcommand(0, 1);
  // Options of the program are accepted after the command too (`sightline run --content x`).
  cli.fallthrough();
  std::string contentRoot = "content";
  cli.add_option("--content", contentRoot, "Folder of the game's content")->capture_default_str();

  auto* types = cli.add_subcommand("types", "List the registered types by module");
  auto* validate = cli.add_subcommand("validate", "Check scene and template files for errors");
  // The parser keeps references to these variables, so they must outlive cli.parse.
  std::vector<std::string> files;
  validate->add_option("files", files, "Files to check (default: every file under --content)");
  RunOptions runOptions;
  CLI::App* run = AddRunCommand(cli, runOptions);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help requests also arrive as a ParseError; exit() prints them to `out` and returns 0.
    return cli.exit(e, out, err);
  }
  RegisterAllTypes();
  if (types->parsed()) return ListTypes(out);
  if (validate->parsed()) return Validate(files, contentRoot, out, err);
  if (run->parsed()) return RunRun(runOptions, contentRoot, out, err);
  out << cli.help();
  return 0;
}

}  // namespace app
