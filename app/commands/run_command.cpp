/*
 * Plays the game headless, from the bot's taps or a recording's, and writes a transcript and, on
 * request, a recording and frame times. RunRun checks the content and data folders and reads the
 * recording to replay; Play opens the outputs, installs the store and analytics as engine
 * services, builds the settings and steps a RunSession to its end. Order matters in Play: services
 * are set before the session is built, the recording's header is written before the first step,
 * and output files are kept only once the session exists. Failures found after the last step still
 * turn the exit status into an error.
 */
#include "app/commands/run_command.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "app/observer/progress_line.h"
#include "app/observer/transcript.h"
#include "app/recording/content_digest.h"
#include "app/recording/recording_reader.h"
#include "app/recording/recording_writer.h"
#include "app/session/content_folder.h"
#include "app/session/data_folder.h"
#include "app/session/main_scene.h"
#include "app/session/message_log_sink.h"
#include "app/session/output_file.h"
#include "app/session/run_session.h"
#include "app/validation/content_validation.h"
#include "engine/core/escape_control.h"
#include "engine/reflect/content_error.h"
#include "engine/services/file_analytics_service.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/storage_error.h"
#include "game/analytics/consent_window.h"

namespace app {
namespace {

constexpr int kPlayed = 0;
// Covers runs that started but failed as well: an output or save that could not be written, or an
// autoplay that got stuck.
constexpr int kNotPlayable = 1;
// For options and folders that cannot be used, found before the first frame is played.
constexpr int kUnusable = 2;

std::string Quote(const std::filesystem::path& path) {
  return "\"" + engine::EscapeControlCharacters(path.string()) + "\"";
}

// A number check that names the value it refuses (CLI11's ranges let NaN through).
CLI::Validator Between(double low, double high) {
  // A CLI11 validator accepts by returning an empty string and refuses by returning the message.
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        double value = 0;
        try {
          std::size_t used = 0;
          value = std::stod(text, &used);
          // `stod` stops at the first character it cannot use: for "0.5x" it reads 3 of 4
          // characters, so the text is refused. Whatever fails here becomes NaN, which the finite
          // test below turns into the one error message.
          if (used != text.size()) throw std::invalid_argument(text);
        } catch (const std::exception&) {
          value = std::nan("");
        }
        if (std::isfinite(value) && value >= low && value <= high) return {};
        char range[64];
        // %g shortens large bounds, so the limit of 1e6 appears as "1e+06" in the message.
        std::snprintf(range, sizeof range, "%g and %g", low, high);
        return "\"" + engine::EscapeControlCharacters(text) + "\" is not a number between " + range;
      },
      "NUMBER");
}

// A whole number of 0 or more that fits 64 bits (CLI11 reads "-1" into an unsigned as its
// two's complement).
CLI::Validator Unsigned() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const bool digits =
            !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        std::uint64_t value = 0;
        // Finds overflow, which the digit test cannot: 18446744073709551616 is all digits but one
        // too large, and from_chars reports it as out of range.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (digits && error == std::errc() && end == text.data() + text.size()) return {};
        return "\"" + engine::EscapeControlCharacters(text) +
               "\" is not a whole number from 0 to 18446744073709551615";
      },
      "UINT");
}

// Writes the transcript's lines, keeping a progress line on the same terminal out of their way.
class TranscriptOutput {
 public:
  TranscriptOutput(std::ostream& out, Transcript::Format format, ProgressLine* progress)
      : transcript_(out, format), progress_(progress) {}
  // Clears the progress line first, so that the entry does not run into it. The line comes back
  // with the next Show.
  void Write(const TranscriptEntry& entry) {
    if (progress_ != nullptr) progress_->Clear();
    transcript_.Write(entry);
  }

 private:
  Transcript transcript_;
  // Not owned, and null when the transcript and the progress line do not share a terminal.
  ProgressLine* progress_;
};

// Whether a consent window shows.
bool ConsentAsked(const engine::Scene& scene) {
  // The window may be in the scene but switched off, itself or through a parent, so finding the
  // component is not enough.
  for (const auto* window : scene.FindComponents<Frameworks::PrivacyPolicy::ConsentWindow>())
    if (window->GetSceneObject().IsActiveInHierarchy()) return true;
  return false;
}

// The store in `folder`, and a note for every unreadable file it had to set aside.
std::string Describe(const ContentDigest& digest) {
  // The checksum is padded to eight hex digits, so 0x1a2b over 12 files reads "crc32:00001a2b over
  // 12 files".
  char text[64];
  std::snprintf(text, sizeof text, "crc32:%08x over %lld files",
                static_cast<unsigned>(digest.crc32), static_cast<long long>(digest.files));
  return text;
}

// Before a replay: says what differs from what the recording started with. A store that is
// empty gets the recording's start values (nothing is lost); one that holds something else is
// left as it is.
void PrepareReplay(const Recording& recording, const std::filesystem::path& contentRoot,
                   engine::FileKeyValueStore& store, const std::filesystem::path& dataFolder,
                   std::ostream& err) {
  // Neither a cut recording nor changed content stops the replay; both only add a message, so the
  // user can tell why the run goes another way.
  if (!recording.complete)
    err << "sightline run: the recording has no end line (it was cut short); the replay plays "
           "the "
        << recording.FrameCount() << " frames it holds\n";
  const ContentDigest here = DigestContent(contentRoot);
  if (here != recording.header.content)
    err << "sightline run: the content differs from the recording's (" << Describe(here)
        << " here, " << Describe(recording.header.content)
        << " recorded); the replay plays on and may go another way\n";
  // Equal values need no work, so replaying on a store that already matches prints nothing about
  // it.
  if (store.Values() == recording.header.store) return;
  if (store.Values().empty()) {
    for (const auto& [key, value] : recording.header.store) {
      // Each value goes back through the setter of its recorded type, so that the store again
      // equals the recorded one.
      if (const int* number = std::get_if<int>(&value))
        store.SetInt(key, *number);
      else
        store.SetString(key, std::get<std::string>(value));
    }
    store.Save();
    return;
  }
  err << "sightline run: the save store in " << Quote(dataFolder)
      << " differs from the one the recording started from; the replay plays on from the store "
         "as it is (an empty --data-dir starts from the recording's)\n";
}

// Runs one session from opened files to exit status. `replay` is null for an ordinary run;
// otherwise its header replaces the settings taken from the options. The content folder must
// already be in use and the data folder checked, both of which RunRun does.
int Play(const RunOptions& options, const std::shared_ptr<const Recording>& replay,
         const std::filesystem::path& contentRoot, const std::filesystem::path& dataFolder,
         std::ostream& out, std::ostream& err) {
  const MessageLogSink messages(err, engine::LogLevel::Warning);
  // Both replace a file of their name only once the run has started (OutputFile).
  OutputFile recordFile;
  if (!options.record.empty()) {
    // Binary mode keeps the recording's bytes from being translated on the way to the file.
    if (const std::string problem = recordFile.Open(options.record, std::ios::binary);
        !problem.empty()) {
      err << "--record " << Quote(options.record) << ": the file " << problem << "\n";
      return kUnusable;
    }
  }
  OutputFile file;
  if (!options.transcript.empty()) {
    if (const std::string problem = file.Open(options.transcript, {}); !problem.empty()) {
      err << "--transcript " << Quote(options.transcript) << ": the file " << problem << "\n";
      return kUnusable;
    }
  }
  // Everything below writes to and checks `lines`, whether it is the file or the caller's stream.
  std::ostream& lines = options.transcript.empty() ? out : file.Stream();
  OutputFile frameTimesFile;
  if (!options.frameTimes.empty()) {
    if (const std::string problem = frameTimesFile.Open(options.frameTimes, {}); !problem.empty()) {
      err << "--frame-times " << Quote(options.frameTimes) << ": the file " << problem << "\n";
      return kUnusable;
    }
  }

  // Opened after the output files, so a wrong output path ends the run before the save store is
  // touched.
  const std::shared_ptr<engine::FileKeyValueStore> store =
      OpenSaveStore(dataFolder, err, "sightline run");
  if (replay) PrepareReplay(*replay, contentRoot, *store, dataFolder, err);
  // A copy taken after PrepareReplay, which may have filled the store, and before the game can
  // change it. The new recording's header thus holds the values this run really starts from.
  const engine::StoreValues startStore = store->Values();
  // Both services must be in place before the session is built, because the game reaches them
  // through Services.
  engine::Services::SetStore(store);
  engine::Services::SetAnalytics(std::make_shared<engine::FileAnalyticsService>(
      dataFolder / engine::FileAnalyticsService::kFileName));

  // Progress only for a person at a terminal; the in-process command line of the tests has none.
  std::unique_ptr<ProgressLine> progress;
  if (&err == &std::cerr && ::isatty(STDERR_FILENO) == 1)
    progress = std::make_unique<ProgressLine>(err);
  // True only when both streams are terminals and the transcript goes to standard output. With
  // --transcript or a pipe the entries cannot collide with the progress line, and the output gets
  // a null pointer.
  const bool sharesTerminal =
      progress && options.transcript.empty() && &out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
  TranscriptOutput output(
      lines,
      options.transcriptFormat == "json" ? Transcript::Format::Json : Transcript::Format::Text,
      sharesTerminal ? progress.get() : nullptr);

  // Filled from the options first; a replay then overwrites the fields that its header holds.
  RunSession::Settings settings;
  settings.mainScene = MainSceneFile(contentRoot);
  settings.levels = options.levels;
  settings.autoplay = options.autoplay;
  settings.bot.skill = options.skill;
  settings.bot.consent = options.consent == "yes";
  settings.bot.seed = options.seed;
  settings.levelTimeLimit = options.levelTimeLimit;
  // The recorded taps fit only a game with the same seed, limits and bot settings. RunRun's
  // command line refuses these options next to --replay, so no value the user typed is silently
  // replaced.
  if (replay) {
    const RecordingHeader& h = replay->header;
    settings.levels = h.levels;
    settings.autoplay = h.autoplay;
    settings.bot.skill = h.skill;
    settings.bot.consent = h.consent;
    settings.bot.seed = h.seed;
    settings.levelTimeLimit = h.levelTimeLimit;
    settings.replay = replay;
  }
  if (frameTimesFile.IsOpen()) {
    std::ostream& times = frameTimesFile.Stream();
    // The callback holds a reference to the file's stream, which is declared before the session
    // and so outlives it.
    settings.frameTimes = [&times](double seconds, bool fight) {
      // Rounds to whole microseconds: a step of 0.0166667 s is written as 16667.
      times << std::llround(seconds * 1e6) << (fight ? " fight\n" : " other\n");
    };
  }
  // The settings carry only a raw pointer to it. Being declared before `session`, it is destroyed
  // after it.
  std::unique_ptr<RecordingWriter> recorder;
  if (recordFile.IsOpen()) {
    recorder = std::make_unique<RecordingWriter>(recordFile.Stream());
    settings.record = recorder.get();
  }
  if (!options.autoplay && !replay)
    err << "sightline run: without --autoplay nothing taps; the game waits at its first screen\n";

  std::unique_ptr<RunSession> session;
  try {
    // Building the session loads the main scene, so broken content shows up here. The return below
    // comes before Keep, so files that already had the output names are not replaced.
    session = std::make_unique<RunSession>(
        settings, [&output](const TranscriptEntry& entry) { output.Write(entry); });
  } catch (const engine::ContentLoadError& e) {
    for (const engine::ContentError& error : e.Errors()) err << error.ToString() << "\n";
    err << "sightline run: the main scene " << Quote(settings.mainScene) << " cannot be played ("
        << e.Errors().size() << " error(s))\n";
    return kNotPlayable;
  }
  // Waits for the session, which knows the level target when no --levels was given, and comes
  // before the first step, so that the header stands ahead of the frames.
  if (recorder) {
    RecordingHeader header;
    header.seed = settings.bot.seed;
    header.skill = settings.bot.skill;
    header.consent = settings.bot.consent;
    header.autoplay = settings.autoplay;
    // A replay without a level target records none either.
    header.levels = replay ? replay->header.levels : session->LevelTarget();
    header.levelTimeLimit = settings.levelTimeLimit;
    header.content = DigestContent(contentRoot);
    header.store = startStore;
    // A recording made from a replay takes over the screen of the first one; without a replay the
    // header's default stays.
    if (replay) header.screen = replay->header.screen;
    recorder->Begin(header);
  }
  // Runs before the first step, so a file that cannot be put in place ends the command before any
  // frame is played. Outputs that were not asked for pass through the loop too, and Keep is relied
  // on to report no problem for them.
  for (const auto& [option, path, kept] :
       {std::tuple{"--record ", &options.record, &recordFile},
        std::tuple{"--transcript ", &options.transcript, &file},
        std::tuple{"--frame-times ", &options.frameTimes, &frameTimesFile}})
    if (const std::string problem = kept->Keep(); !problem.empty()) {
      err << option << Quote(*path) << ": the file " << problem << "\n";
      return kUnusable;
    }
  const std::int64_t replayFrames = replay ? replay->FrameCount() : 0;
  const auto replayPosition = [&]() -> std::optional<ProgressLine::Replay> {
    if (!replay) return std::nullopt;
    return ProgressLine::Replay{session->ReplayedFrames(), replayFrames};
  };
  // Uses `progress` without a test, so callers must check that there is one.
  const auto showProgress = [&] {
    progress->Show(session->Observer().CurrentProgress(), session->Observer().LevelEnds(),
                   replayPosition());
  };
  // The step that returns false is not shown by the loop, which is why the progress is shown once
  // more afterwards.
  while (session->Step())
    if (progress) showProgress();
  if (progress) {
    showProgress();
    // Takes the line off the terminal, so that the messages below start on an empty line.
    progress->Clear();
  }
  if (recorder) {
    // The recorded stop reason is passed on only if the replay reached the recording's end. A
    // replay that stopped earlier, at a time limit for instance, ended for a reason of its own.
    const bool replayEnded = replay && session->Ended() == RunSession::End::RecordingEnded;
    recorder->End(replayEnded ? replay->stopReason : std::string());
    // A stream stays in its failed state, so this test also sees a write that failed during the
    // run.
    if (!recordFile.Stream()) {
      err << "sightline run: the recording " << Quote(options.record)
          << " could not be written in full\n";
      return kNotPlayable;
    }
  }
  // Forces out what is still buffered, so that a write error shows before the test and not after
  // the status is decided.
  lines.flush();
  if (!lines) {
    err << "sightline run: the transcript could not be written in full\n";
    return kNotPlayable;
  }
  // A run that could not keep what it played did not do what it was asked to.
  if (store->FailedSaves() > 0) {
    err << "sightline run: " << store->FailedSaves()
        << " save(s) failed (the errors above say why); what was played since the last save "
           "that succeeded is lost; the data folder "
        << Quote(dataFolder) << " holds " << store->DescribeSaved() << "\n";
    return kNotPlayable;
  }
  // Reaching the limit is a failure only when the bot was meant to play. Without autoplay the game
  // just waits at its first screen, so the limit is an ordinary end with status 0.
  if (session->Ended() == RunSession::End::TimeLimit && settings.autoplay) {
    // The limit that applied: a replay's comes from its recording's header.
    err << "sightline run: the autoplay got stuck: no level ended within "
        << settings.levelTimeLimit << " s of game time\n";
    // Adds the likely cause, but only if consent was refused and the window is still active; any
    // other stall gets the general message alone.
    if (!settings.bot.consent && ConsentAsked(session->Runner().GetEngine().GetActiveScene()))
      err << "sightline run: the consent window is still showing: with --consent no the bot "
             "taps its \"not now\" button, and this window has none; --consent yes lets it "
             "play\n";
    return kNotPlayable;
  }
  return kPlayed;
}

}  // namespace

// The options are bound by reference, so `options` must outlive the parsing. The values it holds
// on entry are the defaults, and capture_default_str puts them into the help text.
CLI::App* AddRunCommand(CLI::App& cli, RunOptions& options) {
  CLI::App* run = cli.add_subcommand(
      "run",
      "Play the game headless on the virtual clock and print a transcript of it (the content "
      "folder is --content)");
  run->add_option("--levels", options.levels,
                  "Stop after this many level ends (default: every level of the catalogue once)")
      ->check(CLI::Range(1, 1000000));
  run->add_option("--data-dir", options.dataDir,
                  "Folder of the save store and the analytics file (default: "
                  "$XDG_DATA_HOME/sightline, else ~/.local/share/sightline)");
  run->add_flag("--autoplay", options.autoplay, "Let the autoplay bot play");
  // Uses Between and not CLI::Range, so that "nan" is refused instead of reaching the bot.
  run->add_option("--skill", options.skill,
                  "The bot's skill from 0 (never shoots) to 1 (wins every level)")
      ->check(Between(0.0, 1.0))
      ->capture_default_str();
  run->add_option("--seed", options.seed, "Seed of the engine's random numbers")
      ->check(Unsigned())
      ->capture_default_str();
  run->add_option("--consent", options.consent,
                  "Whether the bot accepts the privacy policy (no: it taps \"not now\", and "
                  "analytics stay off)")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  run->add_option("--transcript", options.transcript,
                  "Write the transcript to this file (default: standard output)");
  run->add_option("--transcript-format", options.transcriptFormat, "text, or json for JSON Lines")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  run->add_option("--time-limit", options.levelTimeLimit,
                  "Game seconds a level may last before the run stops")
      ->check(Between(1.0, 1e6))
      ->capture_default_str();
  run->add_option("--record", options.record,
                  "Write a recording of the run to this file (docs/recording-format.md)");
  CLI::Option* replay = run->add_option(
      "--replay", options.replay,
      "Play the taps of a recording at their frames, with its time steps and settings, instead "
      "of the bot");
  run->add_option("--frame-times", options.frameTimes,
                  "Write every frame's engine step time to this file, one line a frame: "
                  "microseconds, then \"fight\" while a level's enemies are being fought, else "
                  "\"other\"");
  // These settings come from the recording's header, so giving one with --replay is an error. The
  // loop must stay below the options it names, because get_option throws for a name not yet added.
  for (const char* name :
       {"--autoplay", "--skill", "--seed", "--consent", "--levels", "--time-limit"})
    replay->excludes(run->get_option(name));
  return run;
}

// Goes through the checks from cheap to costly and returns at the first that fails, so Play starts
// only with a usable content folder, a data folder and, if asked for, a recording that was read.
int RunRun(const RunOptions& options, const std::filesystem::path& contentRoot, std::ostream& out,
           std::ostream& err) {
  if (const std::string problem = ContentFolderProblem(contentRoot); !problem.empty()) {
    err << "--content " << Quote(contentRoot) << ": the content folder " << problem << "\n";
    return kUnusable;
  }
  const std::filesystem::path mainScene = MainSceneFile(contentRoot);
  std::error_code ec;
  // The error code overload reports a path that cannot be examined as false, so it ends in this
  // message and not in an exception.
  if (!std::filesystem::is_regular_file(mainScene, ec)) {
    err << "--content " << Quote(contentRoot) << ": the content folder has no main scene "
        << Quote(mainScene) << "\n";
    return kNotPlayable;
  }
  // Applied before Play, since the main scene is loaded under these layer and tag settings.
  if (const std::vector<engine::ContentError> problems = UseContentFolder(contentRoot);
      !problems.empty()) {
    for (const engine::ContentError& problem : problems) err << problem.ToString() << "\n";
    err << "sightline run: the layer or tag settings of " << Quote(contentRoot)
        << " cannot be used\n";
    return kNotPlayable;
  }

  std::filesystem::path dataFolder;
  try {
    // Throws when it can settle on no folder, and the message then points to --data-dir as the way
    // out.
    dataFolder = DataFolder(options.dataDir);
  } catch (const engine::StorageError& e) {
    err << "sightline run: " << e.what() << "; name one with --data-dir\n";
    return kUnusable;
  }
  if (const std::string problem = DataFolderProblem(dataFolder); !problem.empty()) {
    // Names --data-dir only if the user gave it; for the default folder the message speaks of the
    // data folder instead.
    err << (options.dataDir.empty() ? "sightline run: the data folder " : "--data-dir ")
        << Quote(dataFolder) << (options.dataDir.empty() ? " " : ": the data folder ") << problem
        << "\n";
    return kUnusable;
  }

  // Read in full before Play, so a broken recording is refused before any output file is opened.
  // It is shared because the session's settings hold it as well.
  std::shared_ptr<const Recording> replay;
  if (!options.replay.empty()) {
    try {
      replay = std::make_shared<const Recording>(ReadRecordingFile(options.replay));
    } catch (const RecordingError& e) {
      err << "--replay " << Quote(options.replay) << ": "
          << engine::EscapeControlCharacters(e.what()) << "\n";
      return kUnusable;
    }
  }

  const int status = Play(options, replay, contentRoot, dataFolder, out, err);
  // The services hold the data folder's files; a later command in this process starts afresh.
  engine::Services::Reset();
  return status;
}

}  // namespace app
