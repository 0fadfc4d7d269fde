#include "tests/app/soak_run.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

#include "app/content_validation.h"
#include "app/main_scene.h"
#include "app/message_log_sink.h"
#include "app/register_all_types.h"
#include "app/run_session.h"
#include "engine/physics/physics_layers.h"
#include "engine/runtime/random.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/level_flow/game_loader.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/shop_window.h"
#include "game/ui/skills_bank.h"
#include "tests/app/save_rules.h"

namespace testing_support {
namespace {

using Json = nlohmann::json;

constexpr const char* kSaveKey = "p";
constexpr const char* kConsentKey = "GdprConsent";

Json Document(const engine::KeyValueStore& store) {
  return Json::parse(store.GetString(kSaveKey, "{}"), nullptr, false);
}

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
  closed.reset();
  for (Ui::LevelEndScreen* screen : scene.FindComponents<Ui::LevelEndScreen>()) {
    const LevelResult result =
        dynamic_cast<Ui::LevelWinScreen*>(screen) != nullptr ? LevelResult::Win : LevelResult::Loss;
    screen->OnClosed.Subscribe([&closed, result] {
      if (!closed) closed = result;
    });
  }
}

}  // namespace

SoakRun::SoakRun(Settings settings) : settings_(std::move(settings)) {}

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
      << " fresh games, " << c.frames << " frames, " << faults_.size() << " faults";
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
  if (const auto problems = app::LoadPhysicsLayers(settings_.content); !problems.empty()) {
    Fault("the content's layer settings cannot be used: " + problems.front().ToString());
    return;
  }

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
    app::RunSession run(session, [&results](const app::TranscriptEntry& entry) {
      if (entry.event == "level_finish") results.push_back(entry.fields.value("result", ""));
    });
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
        if (key != kSaveKey && key != kConsentKey) Fault("the store gained the key " + key);
      if (consentAtStart && store->GetInt(kConsentKey, 0) != 1) Fault("the consent was lost");
      ++counters_.documentsChecked;
      if (!errors.str().empty()) {
        Fault("the game logged " + errors.str());
        errors.str("");
      }
      before = after;
      results.clear();
      FollowEndScreens(run.Runner().GetEngine().GetActiveScene(), closed);
      if (app::AutoplayBot* bot = run.Bot()) bot->SetSkill(random.Range(0.0, 1.0));
    }
    if (run.Ended() == app::RunSession::End::TimeLimit) Fault("the bot got stuck in a level");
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
}

}  // namespace testing_support
