#include "app/commands/frontend_commands.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/commands/command_line.h"
#include "app/commands/exit_status.h"
#include "app/feedback/game_sound.h"
#include "app/feedback/tap_outcome.h"
#include "app/observer/transcript.h"
#include "app/recording/content_digest.h"
#include "app/session/content_folder.h"
#include "app/session/data_folder.h"
#include "app/session/game_start.h"
#include "app/session/level_controls.h"
#include "app/session/live_reload.h"
#include "app/session/main_scene.h"
#include "app/session/message_log_sink.h"
#include "app/session/output_file.h"
#include "app/session/run_session.h"
#include "app/session/window_run.h"
#include "app/validation/content_validation.h"
#include "engine/assets/asset_library.h"
#include "engine/assets/content_root.h"
#include "engine/audio/wav_file.h"
#include "engine/core/escape_control.h"
#include "engine/reflect/content_error.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"
#include "engine/services/desktop_address_opener.h"
#include "engine/services/file_analytics_service.h"
#include "engine/services/services.h"
#include "engine/services/system_device_services.h"
#include "engine/storage/storage_error.h"
#include "frontend/audio_output.h"
#include "frontend/dev_overlay.h"
#include "frontend/feedback_overlay.h"
#include "frontend/font_library.h"
#include "frontend/game_panel.h"
#include "frontend/offscreen_context.h"
#include "frontend/play_session.h"
#include "frontend/render_run.h"
#include "frontend/sprite_library.h"
#include "frontend/window.h"

namespace app {
namespace {

constexpr int kUsageError = 2;

// What a window or render session starts from.
struct SessionSetup {
  std::filesystem::path contentRoot;
  /// The scene file of --scene; empty for the game, whose scene is the content's main scene.
  std::filesystem::path scene;
  /// Empty: keep the in-memory store (render); else the save store and analytics folder.
  std::filesystem::path dataDir;
  std::uint32_t seed = 1;
};

// The scene a session plays: the one of --scene, else the content's main scene.
std::filesystem::path SceneOf(const SessionSetup& setup) {
  return setup.scene.empty() ? MainSceneFile(setup.contentRoot) : setup.scene;
}

// The start of what the window and the render command show: the game as `sightline run` starts
// it (the scene as the engine's build scene, so that the game's reloads work, and the seed), on
// the services Prepare installed. Throws ContentLoadError.
void StartScene(engine::Engine& engine, const SessionSetup& setup) {
  StartGame(engine, SceneOf(setup), setup.seed);
}

// The overlay's game panel: the playing scenario steps, and buttons that end the level at once.
// While the run is recorded or transcribed the buttons are disabled: ending a level by hand is
// neither a tap nor a time step, so a replay could not do it again.
frontend::GamePanel GamePanelOf(engine::Engine& engine, bool logged) {
  frontend::GamePanel panel;
  const engine::Scene& scene = engine.GetActiveScene();
  panel.lines = LevelControls::PlayingSteps(scene);
  panel.heading = panel.lines.empty() ? "No scenario step is playing" : "Scenario steps playing:";
  const LevelControls::EndButtons end = LevelControls::EndButtonsNow(scene, logged);
  for (const bool win : {true, false})
    panel.buttons.push_back(
        {win ? "Win level" : "Lose level", end.enabled,
         [&engine, win] { LevelControls::EndLevel(engine.GetActiveScene(), win); }, end.reason});
  return panel;
}

// One look at the content files between two frames: a clean change reloads the scene, a broken
// one keeps the old content playing and shows its errors in the overlay (and on standard error,
// where a terminal shows them too).
void FollowContent(LiveReload& reload, frontend::DevOverlay& overlay, std::ostream& err) {
  const std::optional<LiveReload::Outcome> outcome = reload.Poll();
  if (!outcome) return;
  if (outcome->reloaded) {
    overlay.ShowProblems({});
    err << "sightline play: reloaded after a change of " << outcome->changed.size() << " file(s)\n";
    return;
  }
  std::vector<std::string> lines;
  for (const engine::ContentError& e : outcome->errors) lines.push_back(e.ToString());
  for (const std::string& line : lines) err << line << "\n";
  overlay.ShowProblems(std::move(lines));
}

std::string Quoted(const std::filesystem::path& path) {
  return "\"" + engine::EscapeControlCharacters(path.string()) + "\"";
}

// The checks every session makes before it opens anything; an error line and a status, or 0.
int Prepare(SessionSetup& setup, const CommandContext& context, bool persistentData) {
  if (const std::string problem = ContentFolderProblem(setup.contentRoot); !problem.empty()) {
    context.err << "--content " << Quoted(setup.contentRoot) << ": the content folder " << problem
                << "\n";
    return kUsageError;
  }
  std::error_code ec;
  if (!setup.scene.empty() && !std::filesystem::is_regular_file(setup.scene, ec)) {
    context.err << "--scene " << Quoted(setup.scene) << ": no such scene file\n";
    return kUsageError;
  }
  if (setup.scene.empty() && !std::filesystem::is_regular_file(SceneOf(setup), ec)) {
    context.err << "--content " << Quoted(setup.contentRoot)
                << ": the content folder has no main scene " << Quoted(SceneOf(setup)) << "\n";
    return 1;
  }
  for (const engine::ContentError& e : UseContentFolder(setup.contentRoot))
    context.err << e.ToString() << "\n";
  // A scene named with --scene is a file of the user's own, wherever it lies, and so are the
  // templates beside it: only the content folder's own references are bounded by it.
  if (!setup.scene.empty()) engine::SetContentRoot({});
  if (persistentData) {
    // The same folder and the same checks as `sightline run`, so one save serves both.
    try {
      setup.dataDir = DataFolder(setup.dataDir.string());
    } catch (const engine::StorageError& e) {
      context.err << "no data folder: " << e.what() << " (give one with --data-dir)\n";
      return kUsageError;
    }
    if (const std::string problem = DataFolderProblem(setup.dataDir); !problem.empty()) {
      context.err << "--data-dir " << Quoted(setup.dataDir) << ": the data folder " << problem
                  << "\n";
      return kUsageError;
    }
    engine::Services::SetStore(OpenSaveStore(setup.dataDir, context.err, "sightline"));
    engine::Services::SetAnalytics(std::make_shared<engine::FileAnalyticsService>(
        setup.dataDir / engine::FileAnalyticsService::kFileName));
  }
  return 0;
}

int ReportContentErrors(const engine::ContentLoadError& e, std::ostream& err) {
  for (const engine::ContentError& error : e.Errors()) err << error.ToString() << "\n";
  return 1;
}

struct PlayArgs {
  CLI::App* command = nullptr;
  std::string scene, dataDir, size = "540x960";
  std::string record, transcript, transcriptFormat = "text";
  std::uint32_t seed = 1;
  bool watch = RunsFromBuildTree();
};

struct RenderArgs {
  CLI::App* command = nullptr;
  CLI::Option* sceneOption = nullptr;
  std::string scene, at, out, dataDir, size = "1080x1920", audio;
  std::uint32_t seed = 1;
  int level = 1;
  double skill = 1.0;
  double timeLimit = 600;
};

int Play(const PlayArgs& args, const CommandContext& context) {
  SessionSetup setup{context.contentRoot, args.scene, args.dataDir, args.seed};
  frontend::WindowOptions options;
  if (!frontend::ParseSize(args.size, options.width, options.height)) {
    context.err << "--size \"" << engine::EscapeControlCharacters(args.size)
                << "\": expected WIDTHxHEIGHT, e.g. 540x960\n";
    return kUsageError;
  }
  if (const int status = Prepare(setup, context, true); status != 0) return status;
  // Both replace a file of their name only once the game has started (OutputFile).
  OutputFile recordOutput, transcriptOutput;
  if (!args.record.empty()) {
    if (const std::string problem = recordOutput.Open(args.record, std::ios::binary);
        !problem.empty()) {
      context.err << "--record " << Quoted(args.record) << ": the file " << problem << "\n";
      return kUsageError;
    }
  }
  if (!args.transcript.empty()) {
    if (const std::string problem = transcriptOutput.Open(args.transcript, {}); !problem.empty()) {
      context.err << "--transcript " << Quoted(args.transcript) << ": the file " << problem << "\n";
      return kUsageError;
    }
  }
  std::ofstream& recordFile = recordOutput.Stream();
  std::ofstream& transcriptFile = transcriptOutput.Stream();
  // What the store holds before the game touches it: where a replay starts from.
  const engine::StoreValues startStore = WindowRun::InstalledStoreValues();
  const MessageLogSink messages(context.err, engine::LogLevel::Warning);
  // A window belongs to a desktop: the policy pages open in its browser (web addresses only).
  auto device = std::make_shared<engine::SystemDeviceServices>();
  device->SetAddressOpener(engine::DesktopAddressOpener());
  engine::Services::SetDevice(device);
  try {
    frontend::FontLibrary fonts;
    frontend::SpriteLibrary sprites(setup.contentRoot);
    std::string error;
    std::unique_ptr<frontend::Window> window = frontend::Window::Open(options, error);
    if (window == nullptr) {
      context.err << "sightline play: " << error
                  << " (without a display, `sightline render` draws pictures offscreen)\n";
      return kExitNoWindow;
    }
    engine::Engine engine;
    StartScene(engine, setup);
    frontend::PlaySession session(engine, *window, fonts, sprites);
    const bool logged = !args.record.empty() || !args.transcript.empty();
    session.Overlay()->SetGamePanel([&engine, logged] { return GamePanelOf(engine, logged); });
    // The sound listens to the run's transcript entries; a machine without a sound device
    // plays silently after one notice.
    std::unique_ptr<GameSound> sound = std::make_unique<GameSound>(setup.contentRoot);
    std::unique_ptr<frontend::AudioOutput> speakers =
        frontend::AudioOutput::Open(sound->Mixer(), error);
    if (speakers == nullptr) {
      context.err << "sightline play: no sound: " << error << "; playing silently\n";
      sound.reset();
    }
    // Taps, coins and blows answered on the screen; laid over the frame, never part of the run.
    frontend::FeedbackOverlay feedback;
    auto now = [&engine] { return static_cast<float>(engine.GetClock().realTime); };
    session.SetFrameDecorator([&feedback, &fonts, &now](frontend::FrameData& frame) {
      feedback.Decorate(frame, now(), engine::Time::TimeScale(), fonts);
    });
    // A recorded run is replayed from its taps alone, so it is not reloaded under the player.
    std::unique_ptr<LiveReload> reload;
    if (args.watch && !logged) reload = std::make_unique<LiveReload>(engine, setup.contentRoot);
    if (reload != nullptr && !reload->Watching()) {
      context.err << "sightline play: content changes are not followed: " << reload->Problem()
                  << "\n";
      reload.reset();
    }

    std::optional<Transcript> transcript;
    if (!args.transcript.empty())
      transcript.emplace(transcriptFile, args.transcriptFormat == "json"
                                             ? Transcript::Format::Json
                                             : Transcript::Format::Text);
    WindowRun::Settings run;
    run.seed = setup.seed;
    run.content = DigestContent(setup.contentRoot);
    run.store = startStore;
    run.screen = {window->Mapping().drawableWidth, window->Mapping().drawableHeight};
    if (recordFile.is_open()) run.record = &recordFile;
    run.transcript = [&transcript, &transcriptFile, &sound, &feedback, &engine,
                      &now](const TranscriptEntry& entry) {
      if (sound != nullptr) sound->OnEntry(entry);
      if (entry.event == "player_hit") feedback.PlayerHit(now());
      if (entry.event == "hit")
        feedback.Flash(HitRenderers(engine, entry.fields.value("target", std::string())), now());
      if (entry.event == "coins") feedback.Coins(entry.fields.value("change", 0), now());
      if (!transcript) return;
      // Each line reaches the file at once, so a window that is killed leaves what it played.
      transcript->Write(entry);
      transcriptFile.flush();
    };
    run.feedback = [&sound](const TranscriptEntry& entry) {
      if (sound != nullptr) sound->OnEntry(entry);
    };
    WindowRun windowRun(engine, std::move(run));
    for (const auto& [option, path, kept] :
         {std::tuple{"--record ", &args.record, &recordOutput},
          std::tuple{"--transcript ", &args.transcript, &transcriptOutput}})
      if (const std::string problem = kept->Keep(); !problem.empty()) {
        context.err << option << Quoted(*path) << ": the file " << problem << "\n";
        return kUsageError;
      }
    session.SetFrameListener([&windowRun, &feedback, &engine, &now, &reload, &session,
                              &context](const frontend::PlayedFrame& frame) {
      if (reload != nullptr) FollowContent(*reload, *session.Overlay(), context.err);
      for (const engine::Vec2& tap : frame.taps) feedback.Tap(tap, TapIsTaken(engine, tap), now());
      windowRun.BeforeStep(frame.dt, frame.taps, frame.screen);
    });
    session.SetSteppedListener([&windowRun, &sound, &speakers](const frontend::PlayedFrame&) {
      windowRun.AfterStep();
      if (speakers == nullptr) return;
      sound->FollowSwitch();
      speakers->Pump();
    });
    const int status = session.Run();
    windowRun.Quit();
    recordFile.flush();
    transcriptFile.flush();
    if ((recordFile.is_open() && !recordFile) || (transcriptFile.is_open() && !transcriptFile)) {
      context.err << "sightline play: the "
                  << (recordFile.is_open() && !recordFile ? "recording" : "transcript")
                  << " could not be written in full\n";
      return 1;
    }
    return status;
  } catch (const engine::ContentLoadError& e) {
    return ReportContentErrors(e, context.err);
  } catch (const std::exception& e) {
    context.err << "sightline play: " << e.what() << "\n";
    return 1;
  }
}

// The demo game played by the autoplay bot (consent accepted, fixed frames of 1/60 s) from its
// start through the wins before level `args.level`; the times count from that level's start.
frontend::RenderResult RenderLevel(const RenderArgs& args, const SessionSetup& setup,
                                   frontend::OffscreenContext& gl, frontend::FontLibrary& fonts,
                                   frontend::SpriteLibrary& sprites,
                                   frontend::RenderOptions options) {
  RunSession::Settings settings;
  settings.mainScene = SceneOf(setup);
  // The session goes on past the level, so that later times show the end screen and the shop,
  // but a bot that keeps losing (a low --skill) stops after 20 more level ends than the wins
  // before level K.
  settings.levels = args.level + 20;
  settings.autoplay = true;
  settings.bot.skill = args.skill;
  settings.bot.consent = true;
  settings.bot.seed = setup.seed;
  settings.levelTimeLimit = args.timeLimit;
  // The sound follows the whole run (the music of the level starts before its first frame), but
  // only the level's own frames are heard and written.
  std::unique_ptr<GameSound> sound;
  if (!args.audio.empty()) {
    sound = std::make_unique<GameSound>(setup.contentRoot);
    sound->SetLive(false);
  }
  // The screen's feedback to coins and blows, as the window shows it.
  frontend::FeedbackOverlay feedback;
  engine::Engine* running = nullptr;
  auto now = [&running] {
    return running != nullptr ? static_cast<float>(running->GetClock().realTime) : 0.0f;
  };
  RunSession session(settings, [&sound, &feedback, &now, &running](const TranscriptEntry& entry) {
    if (sound != nullptr) sound->OnEntry(entry);
    if (entry.event == "player_hit") feedback.PlayerHit(now());
    if (entry.event == "hit" && running != nullptr)
      feedback.Flash(HitRenderers(*running, entry.fields.value("target", std::string())), now());
    if (entry.event == "coins") feedback.Coins(entry.fields.value("change", 0), now());
  });
  session.SetFeedbackSink([&sound](const TranscriptEntry& entry) {
    if (sound != nullptr) sound->OnEntry(entry);
  });
  running = &session.Runner().GetEngine();
  const std::optional<double> started = session.PlayUntilLevel(args.level);
  if (!started)
    throw std::runtime_error("level " + std::to_string(args.level) +
                             " did not start: the autoplay run stopped after " +
                             std::to_string(session.Observer().LevelEnds()) + " level end(s)");
  const double levelStart = *started;
  options.frameTime = HeadlessRunner::kFrameSeconds;
  std::unique_ptr<OfflineSound> recorder;
  if (sound != nullptr) {
    sound->SetLive(true);
    recorder = std::make_unique<OfflineSound>(*sound);
  }
  options.step = [&session, &sound, &recorder] {
    const bool going = session.Step();
    if (recorder != nullptr) {
      sound->FollowSwitch();
      recorder->Advance(HeadlessRunner::kFrameSeconds);
    }
    return going;
  };
  options.runTime = [&session, levelStart] { return session.Runner().Seconds() - levelStart; };
  options.decorate = [&feedback, &fonts, &now](frontend::FrameData& frame) {
    feedback.Decorate(frame, now(), engine::Time::TimeScale(), fonts);
  };
  frontend::RenderResult result =
      frontend::RenderTimes(session.Runner().GetEngine(), gl, fonts, sprites, options);
  if (recorder != nullptr) {
    engine::WriteWav(args.audio, recorder->Samples(), GameSound::kSampleRate);
    result.sound = args.audio;
  }
  return result;
}

int Render(const RenderArgs& args, const CommandContext& context) {
  SessionSetup setup{context.contentRoot, args.scene, args.dataDir, args.seed};
  frontend::RenderOptions options;
  options.outDir = args.out;
  std::string bad;
  if (!frontend::ParseTimes(args.at, options.times, bad)) {
    context.err << "--at \"" << engine::EscapeControlCharacters(args.at) << "\": \""
                << engine::EscapeControlCharacters(bad)
                << "\" is not a time in seconds (expected e.g. 0.5,2,10)\n";
    return kUsageError;
  }
  if (!frontend::ParseSize(args.size, options.width, options.height)) {
    context.err << "--size \"" << engine::EscapeControlCharacters(args.size)
                << "\": expected WIDTHxHEIGHT, e.g. 1080x1920\n";
    return kUsageError;
  }
  // CLI11's ranges let NaN through.
  if (!std::isfinite(args.skill) || !std::isfinite(args.timeLimit)) {
    context.err << "--skill and --time-limit take numbers\n";
    return kUsageError;
  }
  if (const int status = Prepare(setup, context, !setup.dataDir.empty()); status != 0)
    return status;
  const MessageLogSink messages(context.err, engine::LogLevel::Warning);
  try {
    frontend::FontLibrary fonts;
    frontend::SpriteLibrary sprites(setup.contentRoot);
    std::string error;
    std::unique_ptr<frontend::OffscreenContext> gl =
        frontend::OffscreenContext::Create(options.width, options.height, error);
    if (gl == nullptr) {
      context.err << "sightline render: no offscreen OpenGL: " << error << "\n";
      return 1;
    }
    frontend::RenderResult result;
    if (!setup.scene.empty()) {
      engine::Engine engine;
      StartScene(engine, setup);
      result = frontend::RenderTimes(engine, *gl, fonts, sprites, options);
    } else {
      result = RenderLevel(args, setup, *gl, fonts, sprites, options);
    }
    for (const auto& file : result.frames) context.out << file.string() << "\n";
    context.out << result.contactSheet.string() << "\n";
    if (!result.sound.empty()) context.out << result.sound.string() << "\n";
    return 0;
  } catch (const engine::ContentLoadError& e) {
    return ReportContentErrors(e, context.err);
  } catch (const std::exception& e) {
    context.err << "sightline render: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

void InstallFrontendCommands() {
  auto play = std::make_shared<PlayArgs>();
  auto render = std::make_shared<RenderArgs>();
  CommandSet set;
  set.add = [play, render](CLI::App& cli) {
    CLI::App* p = cli.add_subcommand("play", "Play in a window (F1: development overlay)");
    p->fallthrough();
    CLI::Option* playScene =
        p->add_option("--scene", play->scene,
                      "Scene file to play instead of the game (the content's main scene)");
    p->add_option("--data-dir", play->dataDir,
                  "Folder of the save store and analytics (default: the user's data folder)");
    p->add_option("--seed", play->seed, "Seed of the run's random numbers");
    p->add_option("--size", play->size, "Window size in points, WIDTHxHEIGHT")
        ->capture_default_str();
    p->add_option("--record", play->record,
                  "Write a recording of the run to this file, which `sightline run --replay` "
                  "plays again (docs/recording-format.md); the game only, as a replay plays "
                  "the content's main scene")
        ->excludes(playScene);
    p->add_option("--transcript", play->transcript,
                  "Write the run's transcript, as `sightline run` writes it, to this file");
    p->add_option("--transcript-format", play->transcriptFormat, "text, or json for JSON Lines")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
    p->add_flag("--watch,!--no-watch", play->watch,
                "Follow the content files: a clean change reloads the playing scene at its start "
                "with the same save, a broken one shows its errors in the overlay (default: on "
                "for a program in a build tree; off while recording or transcribing)");
    play->command = p;

    CLI::App* r =
        cli.add_subcommand("render", "Write PNG frames of a headless run and a contact sheet");
    r->fallthrough();
    render->sceneOption =
        r->add_option("--scene", render->scene,
                      "Scene file to run (no bot, times from its start) instead of the game");
    r->add_option("--level", render->level,
                  "Level whose run times are drawn; the bot wins the levels before it")
        ->check(CLI::Range(1, 1000))
        ->excludes(render->sceneOption)
        ->capture_default_str();
    r->add_option("--skill", render->skill, "The bot's skill from 0 to 1")
        ->check(CLI::Range(0.0, 1.0))
        ->excludes(render->sceneOption)
        ->capture_default_str();
    r->add_option("--time-limit", render->timeLimit,
                  "Game seconds a level may last before the run stops")
        ->check(CLI::Range(1.0, 1e6))
        ->capture_default_str();
    r->add_option("--at", render->at,
                  "Times in seconds from the level's start (or the scene's), e.g. 0.5,2,10")
        ->required();
    r->add_option("--out", render->out, "Folder for the pictures")->required();
    r->add_option("--size", render->size, "Picture size in pixels, WIDTHxHEIGHT")
        ->capture_default_str();
    r->add_option("--data-dir", render->dataDir,
                  "Folder of the save store and analytics (default: kept in memory)");
    r->add_option("--seed", render->seed, "Seed of the run's random numbers");
    r->add_option("--audio", render->audio,
                  "Also write the sound of the drawn run, from the level's start, as a WAV file")
        ->excludes(render->sceneOption);
    render->command = r;
  };
  set.run = [play, render](const CommandContext& context) -> std::optional<int> {
    if (play->command != nullptr && play->command->parsed()) return Play(*play, context);
    if (render->command != nullptr && render->command->parsed()) return Render(*render, context);
    return std::nullopt;
  };
  AddCommandSet(std::move(set));
}

}  // namespace app
