// The game loop on a small authored scene with a catalogue of ten levels (nine regular ones, the
// tenth a boss level): the first-frame sequence and its hooks, the analytics figures, the end
// screens, the payment and the reload, and what comes after the level's first result.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "game/level_flow/biome.h"
#include "game/level_flow/game_loader.h"
#include "game/level_flow/i_level_end_handler.h"
#include "game/level_flow/i_level_start_handler.h"
#include "game/level_flow/i_level_tutor_complete_handler.h"
#include "game/level_flow/level_loader.h"
#include "game/level_flow/levels.h"
#include "game/player/player_character.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/tutor_screen.h"
#include "tests/game/level_flow/game_loop_fixture.h"
#include "tests/game/level_flow/held_step.h"
#include "tests/support/document_recording_store.h"
#include "tests/support/expect_near.h"

namespace game_loop_test {
namespace {

using Result = LevelCompletionHandler::LevelFinishResult;

/// A hook of all three kinds that notes its calls (and what it saw) in a shared journal.
class JournalHook : public GameLoopHandlers::ILevelStartHandler,
                    public GameLoopHandlers::ILevelTutorCompleteHandler,
                    public GameLoopHandlers::ILevelEndHandler {
 public:
  JournalHook(std::string name, std::shared_ptr<std::vector<std::string>> journal)
      : name_(std::move(name)), journal_(std::move(journal)) {}
  // Runs after the hook's own line is in the journal, so anything it appends follows that line.
  std::function<void(const std::string&)> onCall;
  // Makes the call throw, but only after it has been journalled and onCall has run.
  bool fail = false;

  // This one override serves both the level-start and the tutorial-complete interface; the end
  // interface is told apart by its result argument.
  void Handle() override { Note("call"); }
  void Handle(const Result& result) override { Note(result.Win ? "win" : "loss"); }

 private:
  void Note(const std::string& what) {
    journal_->push_back(name_ + " " + what);
    if (onCall) onCall(name_);
    if (fail) throw std::runtime_error(name_ + " failed");
  }
  std::string name_;
  std::shared_ptr<std::vector<std::string>> journal_;
};

class GameLoopUnitTest : public GameLoopTest {
 protected:
  // Only loads the scene. The level is spawned by the first frame, which leaves a test room to set
  // hooks or inspect the state in between.
  void Load() { LoadMainScene(Content("loop/loop_scene.json")); }
  /// Puts the progress counters of a stored game into the store.
  void StoreProgress(int gl, int cl, int coins = 0) {
    // The stored gameCount of 3 is what the analytics events later carry as level_count; a fresh
    // install reports 0 instead.
    StoreDocument({{"cl", cl}, {"gl", gl}, {"gameCount", 3}, {"c", coins}});
  }
  std::shared_ptr<JournalHook> Hook(const std::string& name) {
    return std::make_shared<JournalHook>(name, journal);
  }
  // Null until the first frame has spawned a level, so tests that dereference it must run that
  // frame first.
  engine::SceneObject* Level() {
    GameLevel* level = Loop().GetLevelLoader()->CurrentLevel().Get();
    return level != nullptr ? &level->GetSceneObject() : nullptr;
  }
  // Goes to the handler of the latest scene load, so after a reload it no longer reaches the
  // previous scene's loop. The progress is a fraction: 0.25 appears in analytics as 25.
  void Report(bool win, int reward, float progress = 1.0f) {
    LastBuild().handler->ReportLevelFinished(win, reward, 100, progress);
  }
  /// Loads, runs the first frame and taps the tutorial screen.
  void PlayToTheLevel() {
    // The order matters: the frame spawns the level and puts the tutorial screen up, and only then
    // does a tap on that screen start the level.
    Load();
    Frames(1);
    TapOn("TutorScreen");
  }
  bool Active(const std::string& object) {
    return ActiveScene().FindObject(object)->IsActiveSelf();
  }
  std::string TextOf(const std::string& object) { return Find<engine::Text>(object).text; }

  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

TEST_F(GameLoopUnitTest, TheFirstFrameOfAFreshInstallLoadsLevelOneAndRunsTheHooksInOrder) {
  Load();
  GameLoader& loop = Loop();
  auto shown = Hook("shown");
  auto hidden = Hook("hidden");
  auto ended = Hook("ended");
  // The hooks are set between the load and the first frame, because that frame already calls the
  // start hooks.
  loop.LevelStartHandlers = {shown, Hook("second")};
  loop.LevelTutorCompleteHandlers = {hidden};
  loop.LevelEndHandlers = {ended, Hook("ended2")};
  // What the first start hook finds when it runs: the level spawned and the screen up.
  shown->onCall = [&](const std::string&) {
    journal->push_back(std::string("level ") + (Level() != nullptr ? Level()->GetName() : "-") +
                       (Active("TutorScreen") ? ", screen up" : ", no screen"));
  };
  // The composition root's tutorial hook runs before the starter sends "level_start".
  hidden->onCall = [&](const std::string&) {
    journal->push_back(analytics->Events().empty() ? "before level_start" : "after level_start");
  };
  // Loading alone must neither initialise the social platform nor spawn a level; both belong to
  // the first frame.
  EXPECT_EQ(social->InitializeCount(), 0);
  EXPECT_EQ(Level(), nullptr);

  Frames(1);
  EXPECT_EQ(social->InitializeCount(), 1);
  // One hook was set above and the loop has appended its level starter, which makes two. Being
  // last, the starter runs after the hooks that were set before it.
  ASSERT_EQ(loop.LevelTutorCompleteHandlers.size(), 2u);
  EXPECT_EQ(loop.LevelTutorCompleteHandlers.back(), loop.LevelStarter());
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->GetName(), "Quay 1");  // catalogue index 0
  // Without a parent the level's local pose is also its world pose, so the position and rotation
  // below are the authored ones.
  EXPECT_EQ(Level()->GetTransform().GetParent(), nullptr);
  testing_support::ExpectNear(Level()->GetTransform().GetPosition(), {0, 0, 20});
  testing_support::ExpectNear(Level()->GetTransform().GetEulerAngles(), {0, 90, 0}, 1e-3f);
  // The middle line comes from the first hook's onCall, which shows that the level and the screen
  // were ready before any start hook ran, and that the second hook waited for the first.
  EXPECT_EQ(*journal,
            (std::vector<std::string>{"shown call", "level Quay 1, screen up", "second call"}));
  // Showing the tutorial screen reports nothing; the first event is sent by the tap.
  EXPECT_TRUE(analytics->Events().empty());

  // The tap: the composition root's hooks, then the starter: lobby (empty, so over at once),
  // the level's scenario, "level_start".
  TapOn("TutorScreen");
  EXPECT_FALSE(Active("TutorScreen"));
  // Only the last two entries are compared, since the journal still holds the lines of the first
  // frame.
  EXPECT_EQ(std::vector<std::string>(journal->end() - 2, journal->end()),
            (std::vector<std::string>{"hidden call", "before level_start"}));
  // The starter has played the level's scenario exactly once.
  EXPECT_EQ(Level()->GetComponentInChildren<level_flow_test::HeldStep>()->plays, 1);
  const auto starts = analytics->EventsNamed("level_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Find("level_number")->AsInt(), 1);
  // No document was stored, so the count is 0, while the loop figure already starts at 1: the
  // ceiling of 1/10.
  EXPECT_EQ(starts[0].Find("level_count")->AsInt(), 0);
  EXPECT_EQ(starts[0].Find("level_loop")->AsInt(), 1);
  EXPECT_EQ(starts[0].Find("level_type")->AsText(), "normal");
  EXPECT_EQ(starts[0].Find("level_name")->AsText(), "Quay");
  // A second tap on the (hidden, then shown again) screen runs no hook: the loop has left it.
  Find<Ui::TutorScreen>("TutorScreen").Show();
  // Show has made the object active again, so this tap tests the loop's own state and not merely a
  // hidden screen.
  TapOn("TutorScreen");
  EXPECT_EQ(std::count(journal->begin(), journal->end(), "hidden call"), 1);

  Report(false, 0, 0.0f);
  EXPECT_TRUE(Active("FailScreen"));
  EXPECT_EQ(TextOf("FailLevel"), "LEVEL 1");
  const auto finishes = analytics->EventsNamed("level_finish");
  ASSERT_EQ(finishes.size(), 1u);  // the loader is injected twice, but listens once
  EXPECT_EQ(finishes[0].Find("level_number")->AsInt(), 1);
  EXPECT_EQ(finishes[0].Find("level_count")->AsInt(), 0);
  EXPECT_EQ(finishes[0].Find("level_loop")->AsInt(), 1);
  EXPECT_EQ(finishes[0].Find("result")->AsText(), "lose");
  EXPECT_EQ(std::vector<std::string>(journal->end() - 2, journal->end()),
            (std::vector<std::string>{"ended loss", "ended2 loss"}));
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// One stored position and the figures expected from it. The pair gl and cl is written to the save
// document; gl is also the number expected on the win screen and in the events, while cl picks the
// template, wrapping after ten levels: 9 gives the boss level and 10 starts again at the first.
struct LoopCase {
  int gl, cl;
  int loop;
  const char* level;  // the spawned copy's name
  const char* type;
};

class LevelLoopFigures : public GameLoopUnitTest, public ::testing::WithParamInterface<LoopCase> {};

// Plays one level from the stored position to a win and checks that both events agree on the
// figures. With ten levels, number 20 gives 20/10 = 2 and loop 2, while 21 gives 2.1 and loop 3.
TEST_P(LevelLoopFigures, StartAndFinishCarryTheCeilingOfNumberOverCatalogueSize) {
  const LoopCase& c = GetParam();
  StoreProgress(c.gl, c.cl);
  PlayToTheLevel();
  EXPECT_EQ(Level()->GetName(), c.level);
  Report(true, 100);
  EXPECT_EQ(TextOf("WinLevel"), "LEVEL " + std::to_string(c.gl));
  for (const char* event : {"level_start", "level_finish"}) {
    const auto events = analytics->EventsNamed(event);
    // Also guards the indexing below, and would catch an event that is sent twice.
    ASSERT_EQ(events.size(), 1u) << event;
    EXPECT_EQ(events[0].Find("level_number")->AsInt(), c.gl) << event;
    EXPECT_EQ(events[0].Find("level_loop")->AsInt(), c.loop) << event;
    EXPECT_EQ(events[0].Find("level_count")->AsInt(), 3) << event;
    EXPECT_EQ(events[0].Find("level_type")->AsText(), c.type) << event;
  }
}

// The cases sit on both sides of each full pass: 10 is still loop 1 and 11 is loop 2, 20 is still
// loop 2 and 21 is loop 3. The boss level closes each pass.
INSTANTIATE_TEST_SUITE_P(TenLevels, LevelLoopFigures,
                         ::testing::Values(LoopCase{9, 8, 1, "Quay 1", "normal"},
                                           LoopCase{10, 9, 1, "Harbour 1", "boss"},
                                           LoopCase{11, 10, 2, "Quay 1", "normal"},
                                           LoopCase{20, 19, 2, "Harbour 1", "boss"},
                                           LoopCase{21, 20, 3, "Quay 1", "normal"}));

// Integer division would give 1 for 11 over 10, where the ceiling of 1.1 is 2. A catalogue size of
// zero must yield 0 instead of a division result.
TEST(GameLoaderLevelLoop, IsTheCeilingInFloatAndZeroWithoutACatalogue) {
  EXPECT_EQ(GameLoader::LevelLoop(1, 10), 1);
  EXPECT_EQ(GameLoader::LevelLoop(10, 10), 1);
  EXPECT_EQ(GameLoader::LevelLoop(11, 10), 2);
  EXPECT_EQ(GameLoader::LevelLoop(0, 10), 0);
  EXPECT_EQ(GameLoader::LevelLoop(-5, 10), 0);  // the ceiling of -0.5
  EXPECT_EQ(GameLoader::LevelLoop(3, 0), 0);
  EXPECT_EQ(GameLoader::LevelLoop(0, 0), 0);
}

// The reward shown and the sum paid are separate: the screen says 250, while the wallet goes from
// 40 to 140. The number moves from 4 to 5 and the stored index from 3 to 4.
TEST_F(GameLoopUnitTest, AWinShowsTheAuthoredRewardPaysOneHundredAdvancesAndReloadsTheNextLevel) {
  StoreProgress(4, 3, 40);
  PlayToTheLevel();
  Report(true, 250);
  EXPECT_TRUE(Active("WinScreen"));
  EXPECT_EQ(TextOf("WinReward"), "+250 ");
  EXPECT_EQ(TextOf("WinLevel"), "LEVEL 4");
  EXPECT_EQ(LastBuild().wallet->Currency(), 40);  // nothing is paid before the close

  TapOn("WinNext");  // closes; the reload comes at the end of the same frame
  ASSERT_EQ(Builds().size(), 2u);
  // Bound only after the reload, because appending a build may move the vector's entries and leave
  // an earlier reference dangling. The first scene is gone, but its shared objects are still held
  // here.
  const Build& first = Builds()[0];
  EXPECT_EQ(first.wallet->Currency(), 140);
  EXPECT_EQ(first.progress->CurrentGlobalLevelIndex(), 5);
  EXPECT_EQ(first.progress->CurrentLevel(), 4);
  const nlohmann::json saved = Document();
  EXPECT_EQ(saved["c"], 140);
  EXPECT_EQ(saved["gl"], 5);
  EXPECT_EQ(saved["cl"], 4);
  // Winning a level leaves this counter as it was stored.
  EXPECT_EQ(saved["gameCount"], 3);
  // The new scene's own loop, from the document.
  EXPECT_EQ(LastBuild().progress->CurrentGlobalLevelIndex(), 5);
  EXPECT_EQ(LastBuild().wallet->Currency(), 140);
  EXPECT_FALSE(Active("WinScreen"));
  Frames(1);
  ASSERT_NE(Level(), nullptr);
  // Level() asks the loader of the scene's game loop, so this shows that the composition root and
  // the loop share one loader.
  EXPECT_EQ(LastBuild().loader->CurrentLevel().Get(), Level()->GetComponent<GameLevel>());
  EXPECT_TRUE(Active("TutorScreen"));
  // Each scene's loop initialises the platform in its own first frame, hence once before and once
  // after the reload.
  EXPECT_EQ(social->InitializeCount(), 2);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(GameLoopUnitTest, ALossLeavesProgressAndCoinsAloneAndReloadsTheSameLevel) {
  StoreProgress(10, 9, 70);
  // The raw text is kept, so the later comparison covers the whole document and not only the
  // counters.
  const std::string before = store->GetString("p");
  PlayToTheLevel();
  Report(false, 0, 0.25f);
  EXPECT_FALSE(Active("WinScreen"));
  EXPECT_EQ(TextOf("FailLevel"), "LEVEL 10");
  EXPECT_FLOAT_EQ(analytics->EventsNamed("level_finish")[0].Find("progress")->AsFloat(), 25.0f);

  TapOn("FailNext");
  ASSERT_EQ(Builds().size(), 2u);
  EXPECT_EQ(store->GetString("p"), before);  // nothing was saved
  EXPECT_EQ(LastBuild().wallet->Currency(), 70);
  EXPECT_EQ(LastBuild().progress->CurrentGlobalLevelIndex(), 10);
  // The reload has only built the scene; its first frame spawns the level, index 9 again.
  Frames(1);
  EXPECT_EQ(Level()->GetName(), "Harbour 1");
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// The first result of a scene load stands. Whatever comes after it (another report, a shot
// that lands on the character after a win, a win after the character was hit) is neither shown,
// nor sent, nor acted on, whichever screen is closed first.
struct LevelEndCase {
  const char* name;
  /// In order: "win" (reward 250) and "win120" and "loss" are reports, "hit" is a shot on the
  /// character, "wait" lets two seconds pass.
  std::vector<std::string> events;
  bool won;                 // the result that stands
  const char* firstClosed;  // the screen closed first; the other is closed after it
};

class FirstResultStands : public GameLoopUnitTest,
                          public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(FirstResultStands, OneScreenOneLevelFinishOneCloseAndOneSave) {
  const LevelEndCase& c = GetParam();
  auto recording = std::make_shared<testing_support::DocumentRecordingStore>();
  UseStore(recording);
  StoreProgress(2, 1, 500);
  PlayToTheLevel();
  Loop().LevelEndHandlers.push_back(Hook("end"));
  const std::vector<PlayerCharacter*> actors = ActiveScene().FindComponents<PlayerCharacter>();
  ASSERT_EQ(actors.size(), 1u);
  PlayerCharacter& actor = *actors[0];
  int falls = 0;
  actor.OnTriggered().Subscribe([&](Weapon::WeaponHit) { ++falls; });
  for (const std::string& event : c.events) {
    if (event == "win") Report(true, 250);
    if (event == "win120") Report(true, 120);
    if (event == "loss") Report(false, 0, 0.0f);
    if (event == "hit") actor.Trigger(Weapon::WeaponHit());
    if (event == "wait") Seconds(2.0);
  }
  Seconds(2.0);  // a hit's report has come by now

  const auto finishes = analytics->EventsNamed("level_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].Find("result")->AsText(), c.won ? "win" : "lose");
  EXPECT_EQ(*journal, (std::vector<std::string>{c.won ? "end win" : "end loss"}));
  EXPECT_EQ(Active("WinScreen"), c.won);
  EXPECT_EQ(Active("FailScreen"), !c.won);
  if (c.won) {
    EXPECT_EQ(TextOf("WinReward"), "+250 ");
  }
  // A shot after the win does not drop the character; of two hits only the first does.
  const bool hit = std::find(c.events.begin(), c.events.end(), "hit") != c.events.end();
  EXPECT_EQ(falls, !c.won && hit ? 1 : 0);
  EXPECT_EQ(LastBuild().handler->Decided()->Win, c.won);

  recording->Forget();
  const std::string first = c.firstClosed;
  Find<Ui::LevelEndScreen>(first).Close();
  Find<Ui::LevelEndScreen>(first == "WinScreen" ? "FailScreen" : "WinScreen").Close();
  const Build& build = LastBuild();
  EXPECT_EQ(build.wallet->Currency(), c.won ? 600 : 500);
  EXPECT_EQ(build.progress->CurrentGlobalLevelIndex(), c.won ? 3 : 2);
  // The win's payment and its progress are one save; a loss saves nothing.
  ASSERT_EQ(recording->Saved().size(), c.won ? 1u : 0u);
  if (c.won) {
    EXPECT_EQ(recording->Saved()[0]["c"], 600);
    EXPECT_EQ(recording->Saved()[0]["gl"], 3);
    EXPECT_EQ(recording->Saved()[0]["cl"], 2);
  }
  EXPECT_TRUE(Eng().IsSceneLoadPending());
  Frames(1);  // the reload
  ASSERT_EQ(Builds().size(), 2u);
  EXPECT_EQ(LastBuild().progress->CurrentGlobalLevelIndex(), c.won ? 3 : 2);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

INSTANTIATE_TEST_SUITE_P(
    OneLevel, FirstResultStands,
    ::testing::Values(
        LevelEndCase{"WinThenHitFailClosedFirst", {"win", "hit"}, true, "FailScreen"},
        LevelEndCase{"WinThenHitWinClosedFirst", {"win", "hit"}, true, "WinScreen"},
        LevelEndCase{"HitThenWinFailClosedFirst", {"hit", "win"}, false, "FailScreen"},
        LevelEndCase{"HitThenWinWinClosedFirst", {"hit", "win"}, false, "WinScreen"},
        LevelEndCase{"HitThenWinAfterTheLoss", {"hit", "wait", "win"}, false, "WinScreen"},
        LevelEndCase{"TwoHits", {"hit", "hit"}, false, "FailScreen"},
        LevelEndCase{"TwoWins", {"win", "win120"}, true, "WinScreen"},
        LevelEndCase{"WinThenLoss", {"win", "loss"}, true, "FailScreen"},
        LevelEndCase{"LossThenWin", {"loss", "win"}, false, "WinScreen"}),
    [](const ::testing::TestParamInfo<LevelEndCase>& param) { return param.param.name; });

TEST_F(GameLoopUnitTest, AResultRaisedAgainByHandIsNotHandledAgain) {
  PlayToTheLevel();
  Result win;
  win.Win = true;
  LastBuild().handler->OnLevelFinished.Raise(win);
  LastBuild().handler->OnLevelFinished.Raise(Result());
  EXPECT_EQ(analytics->EventsNamed("level_finish").size(), 1u);
  EXPECT_TRUE(Active("WinScreen"));
  EXPECT_FALSE(Active("FailScreen"));
  EXPECT_EQ(Find<Ui::LevelFailScreen>("FailScreen").OnClosed.Count(), 0);
}

TEST_F(GameLoopUnitTest, AFailingTutorialHookEndsTheWalkBeforeTheLevelStarter) {
  Load();
  auto failing = Hook("failing");
  failing->fail = true;
  // The loop appends its starter behind these two in the first frame, so the throw has to stop
  // both the second hook and the starter.
  Loop().LevelTutorCompleteHandlers = {failing, Hook("after")};
  Frames(1);
  TapOn("TutorScreen");
  // The failing hook is listed because it journals its call before it throws.
  EXPECT_EQ(*journal, std::vector<std::string>{"failing call"});
  EXPECT_TRUE(analytics->EventsNamed("level_start").empty());
  EXPECT_EQ(Level()->GetComponentInChildren<level_flow_test::HeldStep>()->plays, 0);
  // The exception does not reach the test; it is caught during the frame and logged as a single
  // error that keeps the hook's message.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("failing failed"), std::string::npos);
}

// ---- the level loader ---------------------------------------------------------------------------

/// A level type the game's loader does not take.
class OtherLevel : public Velmora::Leveling::ALevel {
 public:
  // Regular like an ordinary level, so the loader can reject it only for its class, not for this
  // value.
  Velmora::Leveling::LevelType LevelType() const override {
    return Velmora::Leveling::LevelType::Regular;
  }
  void OnLevelLoaded(const std::string&) override {}
};

class LevelLoaderTest : public testing_support::EngineTest {
 protected:
  // Builds a catalogue of one biome with two entries: index 0 is a usable GameLevel, index 1 a
  // level of another class. The templates are detached from the scene and owned by the fixture,
  // while the catalogue itself is a scene object.
  LevelLoaderTest() {
    auto& quay = quayTemplate->AddComponent<GameLevel>();
    quayTemplate->GetTransform().SetPosition({3, 0, 40});
    quayTemplate->GetTransform().SetEulerAngles({0, 180, 0});
    other->AddComponent<OtherLevel>();
    auto& biome = biomeObject->AddComponent<Velmora::Leveling::Biome>();
    biome.levels = {&quay, other->GetComponent<OtherLevel>()};
    catalogue = &Create("Catalogue").AddComponent<Velmora::Leveling::Levels>();
    catalogue->biomes = {&biome};
  }
  // Counts objects in the active scene only. The detached templates bear the same names but are
  // not in it, so the result is the number of spawned copies.
  int Copies(const std::string& name) {
    int count = 0;
    for (engine::SceneObject* o : ActiveScene().AllObjects())
      if (o->GetName() == name) ++count;
    return count;
  }

  std::unique_ptr<engine::SceneObject> quayTemplate = engine::SceneObject::CreateDetached("Quay");
  std::unique_ptr<engine::SceneObject> other = engine::SceneObject::CreateDetached("Other");
  std::unique_ptr<engine::SceneObject> biomeObject = engine::SceneObject::CreateDetached("Biome");
  Velmora::Leveling::Levels* catalogue = nullptr;
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress =
      std::make_shared<Velmora::Leveling::ProgressHolder>(0, 2);
};

TEST_F(LevelLoaderTest, SpawnsTheSelectedTemplateAtItsPoseAndReplacesTheLevelItHolds) {
  Velmora::Leveling::LevelLoader<GameLevel> loader(catalogue, progress);
  EXPECT_EQ(loader.CurrentLevel().Get(), nullptr);
  progress->SetCurrentLevel(2);  // wraps to catalogue index 0
  loader.LoadLevel();
  GameLevel* first = loader.CurrentLevel().Get();
  ASSERT_NE(first, nullptr);
  // The loader must hand out a spawned copy, since the catalogue keeps using the template for
  // later loads.
  EXPECT_NE(first, quayTemplate->GetComponent<GameLevel>());
  EXPECT_EQ(first->GetSceneObject().GetScene(), &ActiveScene());
  testing_support::ExpectNear(first->GetTransform().GetPosition(), {3, 0, 40});
  testing_support::ExpectNear(first->GetTransform().GetEulerAngles(), {0, 180, 0}, 1e-3f);

  loader.LoadLevel(0);
  // The old copy is destroyed only at the end of the frame, so it still occupies its address here
  // and differing pointers prove a new object.
  EXPECT_NE(loader.CurrentLevel().Get(), first);
  Frames(1);  // the first copy goes at the end of the frame
  EXPECT_EQ(Copies("Quay"), 1);

  // No template at the index, or one of another level type: the held level is gone, nothing new.
  EXPECT_THROW(loader.LoadLevel(5), engine::EngineError);
  EXPECT_EQ(loader.CurrentLevel().Get(), nullptr);
  // The template exists but is not a GameLevel. The count of "Other" below shows that the failed
  // load leaves no copy behind.
  EXPECT_THROW(loader.LoadLevel(1), engine::EngineError);
  Frames(1);
  EXPECT_EQ(Copies("Quay"), 0);
  EXPECT_EQ(Copies("Other"), 0);
  loader.UnloadCurrentLevel();  // holding nothing: nothing to do
}

}  // namespace
}  // namespace game_loop_test
