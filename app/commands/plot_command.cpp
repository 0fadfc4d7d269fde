/*
 * Draws one catalogue level as an SVG by spawning it in a headless run and reading the objects
 * that result. RunPlot checks the content folder and applies its layer and tag settings; Plot then
 * reads the optional transcript, steps the main scene until its game loop has a level, swaps in
 * the requested one and hands its layout to the SVG writer. ReadOverlay ties transcript and
 * picture together by matching target paths with the hierarchy paths of the spawned objects. The
 * engine services are shared by the whole process, so Plot installs a store of its own and RunPlot
 * resets the services after it returns.
 */
#include "app/commands/plot_command.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/commands/exit_status.h"
#include "app/plot/level_layout.h"
#include "app/plot/level_svg.h"
#include "app/session/content_folder.h"
#include "app/session/headless_runner.h"
#include "app/session/main_scene.h"
#include "app/session/message_log_sink.h"
#include "app/session/run_session.h"
#include "app/validation/content_validation.h"
#include "engine/core/escape_control.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/transform.h"
#include "engine/reflect/content_error.h"
#include "engine/services/services.h"
#include "engine/storage/memory_key_value_store.h"
#include "game/level_flow/game_loader.h"
#include "game/player/player_character.h"

namespace app {
namespace {

// Also the status for a picture that broke off while being written; an output file that cannot be
// opened at all gives kExitUsage instead.
constexpr int kPlotNotPlayable = 1;
// Frames the main scene may take before its game loop has spawned its first level.
constexpr int kSpawnFrames = 10;
// The largest transcript --run reads.
constexpr std::uintmax_t kMaxTranscriptBytes = 256u << 20;

std::string PlotQuote(const std::filesystem::path& path) {
  return "\"" + engine::EscapeControlCharacters(path.string()) + "\"";
}

// Gives the first loader found, or null when the scene has none. Plot calls it again after each
// step of its spawn loop instead of keeping the pointer across frames.
GameLoader* FindGameLoader(engine::Scene& scene) {
  const std::vector<GameLoader*> loaders = scene.FindComponents<GameLoader>();
  return loaders.empty() ? nullptr : loaders.front();
}

// The run's shots and hits at the targets of the level under `root`. A stretch of the run from
// one level start to the next counts when any of its shots or hits reached this level; its
// shots into nothing count with it.
RunOverlay ReadOverlay(const std::string& text, const engine::SceneObject& root,
                       std::string& problem) {
  // Keyed by hierarchy path, the form in which the transcript names its targets. If two objects
  // share a path, the one visited last sets the position.
  std::map<std::string, engine::Vec3> positions;
  for (const engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true))
    positions[engine::HierarchyPath(t->GetSceneObject())] = t->GetPosition();

  RunOverlay overlay;
  // Sums over all stretches that count, so a level played twice gets one mark per target. The map
  // also puts the marks in path order, whatever order the transcript had.
  std::map<std::string, RunMark> marks;
  // Counts wait here until the stretch ends, because a shot into nothing can come before the first
  // shot that shows which level is being played.
  struct Stretch {
    std::map<std::string, std::pair<int, int>> placed;  // shots, hits by target
    int unplaced = 0;
    int intoNothing = 0;
  };
  Stretch stretch;
  // Adds the finished stretch to the totals, or drops it when nothing in it was placed. Three
  // shots and two hits at one target plus one shot into nothing add 3, 2 and 1; a stretch with
  // only five unplaced entries adds nothing, not even to `unplaced`.
  const auto close = [&] {
    if (!stretch.placed.empty()) {
      for (const auto& [target, counts] : stretch.placed) {
        RunMark& mark = marks[target];
        mark.target = target;
        // The path is sure to be in the map, since only paths found there are entered in `placed`.
        mark.position = positions[target];
        mark.shots += counts.first;
        mark.hits += counts.second;
      }
      overlay.intoNothing += stretch.intoNothing;
      overlay.unplaced += stretch.unplaced;
    }
    stretch = Stretch{};
  };
  std::size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    // Without a final newline `find` gives npos, which min cuts to the text's size. For the five
    // characters of "{}", a newline and "{}", the ends are 2 and 5, and the next start of 6 leaves
    // the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // Counted before empty lines are skipped, so the number in a message is the line's number in
    // the file.
    ++line;
    const std::string_view content(text.data() + start, end - start);
    start = end + 1;
    if (content.empty()) continue;
    nlohmann::json entry;
    try {
      entry = nlohmann::json::parse(content);
    } catch (const nlohmann::json::exception&) {
      problem = "line " + std::to_string(line) + ": not a JSON line (the transcript must be " +
                "written with --transcript-format json)";
      return {};
    }
    if (!entry.is_object()) {
      problem = "line " + std::to_string(line) + ": not a transcript entry";
      return {};
    }
    const std::string event = entry.value("event", "");
    // Has to come before the filter below, which skips every event other than shots and hits.
    if (event == "level_start") close();
    if (event != "shot" && event != "hit") continue;
    const auto target = entry.find("target");
    if (target == entry.end() || !target->is_string()) {
      // Only a shot can go into nothing; a hit without a target path is ignored.
      if (event == "shot") ++stretch.intoNothing;
      continue;
    }
    const std::string path = target->get<std::string>();
    // The path is not among this level's objects, as with a target of another level. Shots and
    // hits both count here.
    if (positions.count(path) == 0) {
      ++stretch.unplaced;
      continue;
    }
    (event == "shot" ? stretch.placed[path].first : stretch.placed[path].second) += 1;
  }
  // No level_start follows the last stretch, so it must be closed here or its counts would be
  // lost.
  close();
  for (auto& [target, mark] : marks) overlay.marks.push_back(std::move(mark));
  return overlay;
}

std::optional<std::string> ReadTranscriptFile(const std::filesystem::path& path,
                                              std::string& problem) {
  std::error_code ec;
  // The overloads taking an error code return false on failure instead of throwing, so a bad path
  // ends as a message.
  if (!std::filesystem::is_regular_file(path, ec)) {
    problem = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
    return std::nullopt;
  }
  // Checked before the read, because the whole file is then held in memory as one string.
  if (std::filesystem::file_size(path, ec) > kMaxTranscriptBytes) {
    problem = "larger than " + std::to_string(kMaxTranscriptBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the transcript file before starting the game, so a wrong --run path is refused early. Its
// lines are parsed only after the level has been spawned, because they are matched with that
// level's objects.
int Plot(const PlotOptions& options, const std::filesystem::path& contentRoot, std::ostream& err) {
  const MessageLogSink messages(err, engine::LogLevel::Error);
  std::optional<std::string> transcript;
  if (!options.run.empty()) {
    std::string problem;
    transcript = ReadTranscriptFile(options.run, problem);
    if (!transcript) {
      err << "--run " << PlotQuote(options.run) << ": " << problem << "\n";
      return kExitUsage;
    }
  }

  // Set before the runner loads the scene, so that the game starts on this store in memory and not
  // on a player's saves.
  engine::Services::SetStore(std::make_shared<engine::MemoryKeyValueStore>());
  std::unique_ptr<HeadlessRunner> runner;
  try {
    runner = std::make_unique<HeadlessRunner>(MainSceneFile(contentRoot));
  } catch (const engine::ContentLoadError& e) {
    for (const engine::ContentError& error : e.Errors()) err << error.ToString() << "\n";
    err << "sightline plot: the main scene " << PlotQuote(MainSceneFile(contentRoot))
        << " cannot be played\n";
    return kPlotNotPlayable;
  }
  engine::Scene& scene = runner->GetEngine().GetActiveScene();
  // Level numbers count as the player's do (and `render --level`'s): past the catalogue's last
  // level the next loop begins, so level 4 of three is the catalogue's first.
  const int count = RunSession::CatalogueSize(scene);
  // Turns the number from 1 into an index from 0: with three levels, level 5 gives (5 - 1) % 3 =
  // 1, the second entry.
  const int catalogueIndex = (options.level - 1) % count;
  GameLoader* loader = FindGameLoader(scene);
  // Tests before it steps, so it stops at the first frame with a current level. A scene without a
  // loader ends the loop at once.
  for (int i = 0; i < kSpawnFrames && loader != nullptr &&
                  (loader->GetLevelLoader() == nullptr ||
                   loader->GetLevelLoader()->CurrentLevel().Get() == nullptr);
       ++i) {
    runner->Step();
    loader = FindGameLoader(scene);
  }
  // The loop can end by success, by running out of frames or by losing the loader; this tells the
  // first from the others.
  if (loader == nullptr || loader->GetLevelLoader() == nullptr ||
      loader->GetLevelLoader()->CurrentLevel().Get() == nullptr) {
    err << "sightline plot: the main scene's game loop spawned no level\n";
    return kPlotNotPlayable;
  }
  // The game's own loader replaces the level it spawned; the copy it drops goes at the end of
  // the frame.
  loader->GetLevelLoader()->LoadLevel(catalogueIndex);
  runner->Step();
  const GameLevel* level = loader->GetLevelLoader()->CurrentLevel().Get();
  if (level == nullptr) {
    err << "sightline plot: level " << options.level << " could not be spawned\n";
    return kPlotNotPlayable;
  }
  const engine::SceneObject& root = level->GetSceneObject();
  const std::vector<PlayerCharacter*> players = scene.FindComponents<PlayerCharacter>();
  const LevelLayout layout =
      ReadLevelLayout(root, players.empty() ? nullptr : &players.front()->GetSceneObject());

  RunOverlay overlay;
  if (transcript) {
    std::string problem;
    overlay = ReadOverlay(*transcript, root, problem);
    if (!problem.empty()) {
      err << "--run " << PlotQuote(options.run) << ": " << problem << "\n";
      return kExitUsage;
    }
  }
  // The name the end screens show; the object's name for a level that has none.
  const std::string title = "Level " + std::to_string(options.level) + ": " +
                            (level->Name().empty() ? layout.name : level->Name());
  // The title keeps the number asked for, so level 4 of three reads "Level 4" over the first
  // entry. A null overlay means that --run was not given; an overlay without marks means that the
  // run reached none of this level's targets.
  const std::string svg = LevelSvg(layout, title, transcript ? &overlay : nullptr);

  // Opening truncates the file, so this waits until the picture is complete; a failure further up
  // leaves an existing file as it was.
  std::ofstream file(options.out, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file) {
    err << "--out " << PlotQuote(options.out)
        << ": the file cannot be written: " << std::strerror(errno) << "\n";
    return kExitUsage;
  }
  file << svg;
  file.close();
  // Closing flushes the buffer, so testing after it also catches a late error such as a full disk.
  if (!file) {
    err << "--out " << PlotQuote(options.out) << ": the picture could not be written in full\n";
    return kPlotNotPlayable;
  }
  return kExitClean;
}

}  // namespace

// CLI11 keeps references to the fields of `options`, so the object must live until the command
// line has been parsed.
CLI::App* AddPlotCommand(CLI::App& cli, PlotOptions& options) {
  CLI::App* plot = cli.add_subcommand(
      "plot", "Draw a top-down SVG picture of one level of the content's catalogue");
  // The lower bound of 1 keeps `level - 1` from going negative in Plot's modulo.
  plot->add_option("--level", options.level,
                   "The level number as the player sees it, from 1 in catalogue order; past the "
                   "catalogue's last level the next loop begins (level 4 of three is the first)")
      ->required()
      ->check(CLI::Range(1, 1000000));
  plot->add_option("--out", options.out, "The SVG file to write")->required();
  plot->add_option("--run", options.run,
                   "A JSON Lines transcript (sightline run --transcript-format json) whose shots "
                   "and hits are laid over the level");
  return plot;
}

int RunPlot(const PlotOptions& options, const std::filesystem::path& contentRoot, std::ostream& out,
            std::ostream& err) {
  // Nothing is printed on success: the picture goes to the --out file and messages go to `err`.
  static_cast<void>(out);
  if (const std::string problem = ContentFolderProblem(contentRoot); !problem.empty()) {
    err << "--content " << PlotQuote(contentRoot) << ": the content folder " << problem << "\n";
    return kExitUsage;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(MainSceneFile(contentRoot), ec)) {
    err << "--content " << PlotQuote(contentRoot) << ": the content folder has no main scene "
        << PlotQuote(MainSceneFile(contentRoot)) << "\n";
    return kPlotNotPlayable;
  }
  // Has to happen before Plot, which loads the main scene under these settings.
  if (const std::vector<engine::ContentError> problems = UseContentFolder(contentRoot);
      !problems.empty()) {
    for (const engine::ContentError& problem : problems) err << problem.ToString() << "\n";
    err << "sightline plot: the layer or tag settings of " << PlotQuote(contentRoot)
        << " cannot be used\n";
    return kPlotNotPlayable;
  }
  const int status = Plot(options, contentRoot, err);
  // Drops the store in memory, so that a later command in the same process does not find it.
  engine::Services::Reset();
  return status;
}

}  // namespace app
