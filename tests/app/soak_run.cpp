#include "tests/app/soak_run.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/recording/content_digest.h"
#include "app/recording/recording_writer.h"
#include "app/session/main_scene.h"
#include "app/session/message_log_sink.h"
#include "app/session/run_session.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/physics/physics_layers.h"
#include "engine/runtime/random.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/level_flow/game_loader.h"
#include "game/ui/level_end_screen.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/settings_window.h"
#include "game/ui/shop_window.h"
#include "game/ui/skills_bank.h"
#include "tests/app/save_rules.h"

namespace testing_support {
namespace {

using Json = nlohmann::json;

constexpr const char* kSaveKey = "p";
constexpr const char* kConsentKey = "GdprConsent";
// The settings window's sound switch, which random taps may flip.
constexpr const char* kSoundKey = Framework::UI::SettingsWindow::SoundKey;
// The settings window's volumes, which random taps may step.
bool IsVolumeKey(const std::string& key) {
  for (const char* volume : Framework::UI::SettingsWindow::VolumeKeys)
    if (key == volume) return true;
  return false;
}

Json Document(const engine::KeyValueStore& store) {
  // A store without the key reads as an empty object. Text that is not JSON gives a discarded
  // value instead of an exception, which SaveRules then reports as not an object.
  return Json::parse(store.GetString(kSaveKey, "{}"), nullptr, false);
}

// Prices come from the shop windows in the scene, so without a shop the map is empty and any
// purchase is reported as not on offer.
SaveRules RulesOf(engine::Scene& scene) {
  SaveRules rules;
  rules.winPayment = GameLoader::kWinPayment;
  for (const Ui::ShopWindow* shop : scene.FindComponents<Ui::ShopWindow>()) {
    if (const Ui::SkillsBank* bank = shop->skillsBank.Get())
      for (const auto& [ability, info] : bank->GetSkills())
        rules.prices[static_cast<int>(ability)] = info.cost;
  }
  return rules;
}

// Which end screen of the scene was closed first: that one decides the level (a level reported
// twice shows both, and only the first close pays, advances and reloads). Listening changes
// nothing: the screens hide whoever listens.
void FollowEndScreens(engine::Scene& scene, std::optional<LevelResult>& closed) {
  // The handlers keep a reference to `closed`, so it must stay alive as long as a screen can still
  // close. Clearing it here lets one variable serve level after level.
  closed.reset();
  for (Ui::LevelEndScreen* screen : scene.FindComponents<Ui::LevelEndScreen>()) {
    const LevelResult result =
        dynamic_cast<Ui::LevelWinScreen*>(screen) != nullptr ? LevelResult::Win : LevelResult::Loss;
    screen->OnClosed.Subscribe([&closed, result] {
      if (!closed) closed = result;
    });
  }
}

// --- Memory over long runs: the process's peak resident memory so far.
long PeakResidentKiB() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // KiB on Linux
}
// --- end of the memory block

// --- Stuck levels: what a level that did not end was doing when the time limit stopped it.
std::string StuckState(app::RunSession& run) {
  const app::RunObserver::Progress progress = run.Observer().CurrentProgress();
  std::ostringstream state;
  if (!progress.started) {
    state << "no level had started";
  } else {
    state << "level " << progress.levelNumber << " \"" << progress.levelName << "\" "
          << (progress.playing ? "playing" : "ended") << " for " << progress.secondsPlayed
          << " s with " << progress.enemiesLeft << " enemies left";
  }
  int screens = 0;
  for (const Ui::LevelEndScreen* screen :
       run.Runner().GetEngine().GetActiveScene().FindComponents<Ui::LevelEndScreen>())
    if (screen->GetSceneObject().IsActiveInHierarchy()) ++screens;
  state << ", " << screens << " end screen(s) showing";
  return state.str();
}
// --- end of the stuck-level block

}  // namespace

// --- Stuck levels: the recording of the session is kept as a file that `sightline run --replay`
// plays again to the same stuck level.
std::string SoakRun::KeepRecording(const std::string& text, int level) const {
  std::filesystem::path folder = settings_.recordingFolder;
  if (folder.empty()) folder = std::filesystem::temp_directory_path() / "sightline-soak";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / ("stuck-seed" + std::to_string(settings_.seed) +
                                               "-level" + std::to_string(level) + ".rec");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return "its recording could not be written to " + file.string();
  return "replay it with: sightline run --content " + settings_.content.string() +
         " --data-dir EMPTY-FOLDER --replay " + file.string();
}
// --- end of the stuck-level block

SoakRun::SoakRun(Settings settings) : settings_(std::move(settings)) {}

// The number is the count of levels finished so far. A fault in the first level's check says level
// 1, while one found before any level has ended says level 0.
void SoakRun::Fault(const std::string& text) {
  faults_.push_back("level " + std::to_string(counters_.levels) + " (seed " +
                    std::to_string(settings_.seed) + "): " + text);
}

std::string SoakRun::Summary() const {
  const Counters& c = counters_;
  std::ostringstream out;
  out << c.levels << " levels (" << c.wins << " won, " << c.losses << " lost, " << c.mixedReports
      << " reported both ways), " << c.documentsChecked << " save documents checked against the "
      << "rules and the disk, " << c.purchases << " purchases (" << c.coinsSpent << " coins), "
      << c.coinsPaid << " coins paid, " << c.equips << " equips, " << c.botTaps << " bot taps, "
      << c.randomTaps << " random taps, " << c.restarts << " restarts, " << c.freshGames
      << " fresh games, " << c.frames << " frames, " << faults_.size()
      << " faults"
      // --- Memory over long runs
      << "; peak resident memory " << c.peakKiBAtTenth / 1024.0 << " MiB at 10% of the levels, "
      << c.peakKiBAtEnd / 1024.0 << " MiB at the end";
  // --- end of the memory block
  return out.str();
}

void SoakRun::Play() {
  app::RegisterAllTypes();
  // The game's errors are faults of the run; its notes and warnings are not shown.
  std::ostringstream errors;
  const app::MessageLogSink errorLog(errors, engine::LogLevel::Error);
  engine::Random random(settings_.seed);
  std::filesystem::remove_all(settings_.dataDir);
  std::filesystem::create_directories(settings_.dataDir);
  if (const auto problems = app::UseContentFolder(settings_.content); !problems.empty()) {
    Fault("the content's layer settings cannot be used: " + problems.front().ToString());
    return;
  }

  const app::ContentDigest contentDigest = app::DigestContent(settings_.content);
  Json last = Json::object();  // the document as the last session left it
  while (counters_.levels < settings_.levels && faults_.size() < 20) {
    auto store = std::make_shared<engine::FileKeyValueStore>(settings_.dataDir);
    engine::Services::SetStore(store);
    engine::Services::SetAnalytics(nullptr);
    if (!store->SetAsidePaths().empty()) Fault("the store set a file aside at a restart");
    Json before = Document(*store);
    if (before != last)
      Fault("the restart read " + before.dump() + " where the last session saved " + last.dump());

    std::vector<std::string> results;  // of the scene being played
    app::RunSession::Settings session;
    session.mainScene = app::MainSceneFile(settings_.content);
    session.levels = std::min(settings_.levels - counters_.levels,
                              random.RangeInt(1, settings_.longestSession + 1));
    session.autoplay = true;
    session.bot.seed = static_cast<std::uint64_t>(random.RangeInt(1, 1 << 30));
    session.bot.skill = random.Range(0.0, 1.0);
    session.bot.consent = true;
    session.bot.shopAfterWin = settings_.shopAfterWin;
    session.bot.shopAfterLoss = settings_.shopAfterLoss;
    // --- Stuck levels: every session is recorded, so that one stuck in a level can be replayed.
    std::ostringstream recordingText;
    app::RecordingWriter recorder(recordingText);
    session.record = &recorder;
    const engine::StoreValues startStore = store->Values();
    // --- end of the stuck-level block
    app::RunSession run(session, [&results](const app::TranscriptEntry& entry) {
      if (entry.event == "level_finish") results.push_back(entry.fields.value("result", ""));
    });
    // --- Stuck levels (continued): the recording's header, as `sightline run --record` writes it.
    {
      app::RecordingHeader header;
      header.seed = session.bot.seed;
      header.skill = session.bot.skill;
      header.consent = session.bot.consent;
      header.autoplay = true;
      header.levels = run.LevelTarget();
      header.levelTimeLimit = session.levelTimeLimit;
      header.content = contentDigest;
      header.store = startStore;
      recorder.Begin(header);
    }
    // --- end of the stuck-level block
    const SaveRules rules = RulesOf(run.Runner().GetEngine().GetActiveScene());
    const bool consentAtStart = store->HasKey(kConsentKey);
    int loads = run.Runner().SceneLoads();
    std::optional<LevelResult> closed;
    FollowEndScreens(run.Runner().GetEngine().GetActiveScene(), closed);
    const double tapChance = settings_.randomTapsPerSecond * app::HeadlessRunner::kFrameSeconds;

    bool playing = true;
    while (playing) {
      if (random.Chance(tapChance)) {
        const engine::Vec2 size = engine::Canvas::ScreenSize();
        run.Runner().GetEngine().GetSystem<engine::EventSystem>().QueueTap(
            {static_cast<float>(random.Range(0.0, size.x)),
             static_cast<float>(random.Range(0.0, size.y))});
        ++counters_.randomTaps;
      }
      playing = run.Step();
      ++counters_.frames;
      if (run.Runner().SceneLoads() == loads) continue;
      loads = run.Runner().SceneLoads();

      // One level has passed: its lobby, its play and its end screen.
      ++counters_.levels;
      const Json after = Document(*store);
      const auto reported = [&results](const char* kind) {
        return std::find(results.begin(), results.end(), kind) != results.end();
      };
      if (reported("win") && reported("lose")) ++counters_.mixedReports;
      // ---- the level's end is final ---------------------------------------------------------
      // The first result of an attempt stands: it is never reported the other way as well, and
      // it is sent once.
      if (reported("win") && reported("lose")) Fault("the level was reported both won and lost");
      if (results.size() > 1)
        Fault("the attempt sent " + std::to_string(results.size()) + " \"level_finish\" events");
      // ---- end of the level's end checks ----------------------------------------------------
      LevelResult result = LevelResult::Either;
      if (results.empty())
        Fault("the scene was reloaded without a level end");
      else if (!closed)
        Fault("the scene was reloaded without an end screen closed");
      else if (!reported(*closed == LevelResult::Win ? "win" : "lose"))
        Fault("the level was closed as a result it did not report");
      else
        result = *closed;
      for (const std::string& fault : rules.Violations(before, after, result)) Fault(fault);
      const bool won = after.value("gl", 1) == before.value("gl", 1) + 1;
      (won ? counters_.wins : counters_.losses)++;
      if (won) counters_.coinsPaid += rules.winPayment;
      for (const int ability : SaveRules::Bought(before, after)) {
        ++counters_.purchases;
        if (const auto price = rules.prices.find(ability); price != rules.prices.end())
          counters_.coinsSpent += price->second;
      }
      if (after.value("currAbility", 0) != before.value("currAbility", 0)) ++counters_.equips;
      // What the store holds is what a new store reads from the disk, and only the game's keys.
      const engine::FileKeyValueStore disk(settings_.dataDir);
      if (Document(disk) != after)
        Fault("the disk holds " + Document(disk).dump() + " where the game saved " + after.dump());
      for (const auto& [key, value] : store->Values())
        if (IsVolumeKey(key)) {
          if (const int v = store->GetInt(key, -1); v < 0 || v > 100)
            Fault("the volume " + key + " is " + std::to_string(v));
        } else if (key != kSaveKey && key != kConsentKey && key != kSoundKey)
          Fault("the store gained the key " + key);
        else if (key == kSoundKey && store->GetInt(kSoundKey, -1) != 0 &&
                 store->GetInt(kSoundKey, -1) != 1)
          Fault("the sound switch is neither on nor off");
      if (consentAtStart && store->GetInt(kConsentKey, 0) != 1) Fault("the consent was lost");
      ++counters_.documentsChecked;
      // --- Memory over long runs: the peak once the content is loaded and warm, to compare with
      // the end's.
      if (counters_.peakKiBAtTenth == 0 && counters_.levels >= std::max(1, settings_.levels / 10))
        counters_.peakKiBAtTenth = PeakResidentKiB();
      // --- end of the memory block
      if (!errors.str().empty()) {
        Fault("the game logged " + errors.str());
        errors.str("");
      }
      before = after;
      results.clear();
      FollowEndScreens(run.Runner().GetEngine().GetActiveScene(), closed);
      if (app::AutoplayBot* bot = run.Bot()) bot->SetSkill(random.Range(0.0, 1.0));
    }
    // --- Stuck levels (continued): what the level was doing, and the recording that replays it.
    if (run.Ended() == app::RunSession::End::TimeLimit) {
      recorder.End();
      Fault("the bot got stuck in a level: " + StuckState(run) + "; " +
            KeepRecording(recordingText.str(), counters_.levels));
    }
    // --- end of the stuck-level block
    if (run.Bot() != nullptr) counters_.botTaps += run.Bot()->Taps();
    last = before;

    // The program ends after a random number of levels and starts again on the same folder,
    // now and then with the folder emptied by the player.
    if (counters_.levels >= settings_.levels) break;
    ++counters_.restarts;
    if (random.Chance(settings_.freshGameChance)) {
      ++counters_.freshGames;
      engine::Services::Reset();
      std::filesystem::remove_all(settings_.dataDir);
      std::filesystem::create_directories(settings_.dataDir);
      last = Json::object();
    }
  }
  engine::Services::Reset();
  engine::PhysicsLayers::Reset();
  counters_.peakKiBAtEnd = PeakResidentKiB();  // --- memory over long runs
}

}  // namespace testing_support
