#pragma once
// `sightline plot --level K --out FILE.svg [--run TRANSCRIPT]`: a top-down SVG picture of level
// K (from 1, in catalogue order) of the content's main scene. The level is spawned as the game
// spawns it (the main scene plays its first frame on a save store in memory, then the game's
// level loader spawns catalogue entry K), and the picture is drawn from the objects it built.
// With --run, a JSON Lines transcript (`sightline run --transcript-format json`), the shots and
// hits that run made at this level's targets are laid over it.
//
// Exit status: 0 when the picture was written; 1 when the content cannot be played; 2 for an
// unusable option (a level the catalogue does not have, a file that cannot be read or written).

#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>
#include <string>

namespace app {

struct PlotOptions {
  int level = 0;
  std::string out;
  std::string run;
};

/// Adds the `plot` command and its options to `cli`; the options are parsed into `options`.
CLI::App* AddPlotCommand(CLI::App& cli, PlotOptions& options);

/// Runs `sightline plot` on the content folder `contentRoot`; returns the exit status.
int RunPlot(const PlotOptions& options, const std::filesystem::path& contentRoot, std::ostream& out,
            std::ostream& err);

}  // namespace app
