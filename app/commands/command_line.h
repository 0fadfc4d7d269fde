#pragma once
// The `sightline` command line: parses the arguments, runs the command and returns the exit
// status. Output goes to `out`, errors to `err`.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

namespace CLI {
class App;
}

namespace app {

/// What a command of a CommandSet gets from the command line's own options.
struct CommandContext {
  /// `--content`.
  std::filesystem::path contentRoot;
  std::ostream& out;
  std::ostream& err;
};

/// Subcommands that live outside this library (the desktop front end, linked only into the
/// executable): `add` declares them on the parser; after parsing and type registration, `run`
/// returns the exit status when one of them was chosen, or nullopt when none was.
struct CommandSet {
  std::function<void(CLI::App& cli)> add;
  std::function<std::optional<int>(const CommandContext& context)> run;
};

/// Adds a set of subcommands to every later RunCommandLine.
void AddCommandSet(CommandSet set);

/// Runs `sightline` with these arguments; returns the process's exit status (0 on success).
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace app
