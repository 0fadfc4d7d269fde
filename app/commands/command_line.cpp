#include "app/commands/command_line.h"

#include <CLI/CLI.hpp>
#include <string>

#include "app/commands/exit_status.h"
#include "app/commands/plot_command.h"
#include "app/commands/run_command.h"
#include "app/commands/types_command.h"
#include "app/commands/validate_command.h"
#include "app/commands/version.h"
#include "app/session/content_folder.h"
#include "app/validation/register_all_types.h"

namespace app {
namespace {

std::vector<CommandSet>& CommandSets() {
  static std::vector<CommandSet> sets;
  return sets;
}

// Help and version requests print to `out` and succeed; every other parse failure is a usage
// error on `err`, exit status 2.
int ParseFailure(const CLI::App& cli, const CLI::ParseError& e, std::ostream& out,
                 std::ostream& err) {
  const int code = cli.exit(e, out, err);
  return code == 0 ? kExitClean : kExitUsage;
}

}  // namespace

void AddCommandSet(CommandSet set) {
  CommandSets().push_back(std::move(set));
}

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Sightline: a rail shooter for touch screens", "sightline"};
  cli.set_version_flag("--version", std::string("sightline ") + kVersion);
  cli.require_subcommand(0, 1);
  // Options of the program are accepted after the command too (`sightline validate --content x`).
  cli.fallthrough();
  std::string contentRoot = DefaultContentFolder().string();
  cli.add_option("--content", contentRoot,
                 "Folder of the game's content (default: the one installed beside the program, "
                 "or the source tree's for a program in a build tree)")
      ->capture_default_str();

  // Each command adds itself and its options here and runs below.
  TypesOptions typesOptions;
  CLI::App* types = AddTypesCommand(cli, typesOptions);
  ValidateOptions validateOptions;
  CLI::App* validate = AddValidateCommand(cli, validateOptions);
  RunOptions runOptions;
  CLI::App* run = AddRunCommand(cli, runOptions);
  PlotOptions plotOptions;
  CLI::App* plot = AddPlotCommand(cli, plotOptions);
  for (const CommandSet& set : CommandSets()) set.add(cli);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return ParseFailure(cli, e, out, err);
  }
  RegisterAllTypes();
  if (types->parsed()) return RunTypes(typesOptions, out, err);
  if (validate->parsed()) return RunValidate(validateOptions, contentRoot, out, err);
  if (run->parsed()) return RunRun(runOptions, contentRoot, out, err);
  if (plot->parsed()) return RunPlot(plotOptions, contentRoot, out, err);
  for (const CommandSet& set : CommandSets())
    if (std::optional<int> status = set.run(CommandContext{contentRoot, out, err})) return *status;
  out << cli.help();
  return kExitClean;
}

}  // namespace app
