#pragma once
// `sightline run`: plays the game headless on the virtual clock (60 frames per game second) and
// writes a transcript of what happens. See RunOptions for the options and RunSession for the
// play itself.
//
// Exit status: 0 when the run played what it was asked to; 1 when the content cannot be played
// (a broken main scene or layer settings), the autoplay bot got stuck (a level went on past the
// time limit) or a save failed (a full or failing disk; the store keeps the save before); 2 when
// an option's value or a folder cannot be used (the message names it).

#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>

#include "app/commands/run_options.h"

namespace app {

/// Adds the `run` command and its options to `cli`; the options are parsed into `options`.
CLI::App* AddRunCommand(CLI::App& cli, RunOptions& options);

/// Runs `sightline run` on the content folder `contentRoot`: the transcript goes to `out` (or to
/// the --transcript file), messages to `err`. Returns the exit status.
int RunRun(const RunOptions& options, const std::filesystem::path& contentRoot, std::ostream& out,
           std::ostream& err);

}  // namespace app
