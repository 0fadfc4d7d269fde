// The level-end and tutorial screens: texts, showing and hiding, and their two events.

#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/type_registry.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/tutor_screen.h"
#include "tests/game/ui/ui_fixture.h"

namespace game_ui_test {
namespace {

// Drives the win, fail and tutorial screens with taps on a test canvas and checks their label
// texts, active state and events. The level screens start inactive: Show writes the level label
// and activates the panel, and a tap on the wired button hides it. The win screen raises OnClosed
// after hiding, while the tutorial screen raises OnComplete before it hides, so listeners see
// opposite states. The last test builds a win screen from JSON and calls it by method name through
// the type registry.
class ScreensTest : public GameUiTest {
 protected:
  // A hidden win screen with its level label, reward label and a close button at
  // (400, 100, 200, 100).
  Ui::LevelWinScreen& MakeWinScreen() {
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& panel = Element(canvas, "WinScreen", {0, 0, 1000, 2000});
    // The panel is inactive while the component is added and its fields are wired, so the first
    // Show activates it with the labels and the button in place.
    panel.SetActive(false);
    auto& screen = panel.AddComponent<Ui::LevelWinScreen>();
    screen.levelText = &Label(panel, "Level");
    screen.rewardText = &Label(panel, "Reward");
    screen.next = &ButtonAt(panel, "Next", {400, 100, 200, 100});
    return screen;
  }
};

TEST_F(ScreensTest, AWinScreenShowsItsLevelAndRewardAndClosesThroughItsButton) {
  Ui::LevelWinScreen& screen = MakeWinScreen();
  int closed = 0;
  screen.OnClosed.Subscribe([&] {
    EXPECT_FALSE(screen.GetSceneObject().IsActiveSelf());  // hidden before the event
    ++closed;
  });

  // The reward is written while the panel is still hidden, and Show must not overwrite it: "+100 "
  // is read back after Show(12).
  screen.SetData(100);
  screen.Show(12);
  EXPECT_TRUE(screen.GetSceneObject().IsActiveInHierarchy());
  EXPECT_EQ(screen.levelText->GetText(), "LEVEL 12");
  EXPECT_EQ(screen.rewardText->GetText(), "+100 ");

  TapOn(*screen.next);
  EXPECT_FALSE(screen.GetSceneObject().IsActiveSelf());
  EXPECT_EQ(closed, 1);

  // Shown twice, closed once: one event. The button stays wired across activations.
  screen.Show(13);
  screen.Show(13);
  TapOn(*screen.next);
  // The count goes from 1 to 2. Had each Show or activation hooked the button again, this one tap
  // would have raised several events.
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(screen.levelText->GetText(), "LEVEL 13");
}

TEST_F(ScreensTest, TheRewardTextIsThePlainNumberWithAPlusAndATrailingSpace) {
  Ui::LevelWinScreen& screen = MakeWinScreen();
  // The plus is a fixed prefix, not a sign, so -40 reads "+-40 ", and 1234567 gets no digit
  // grouping.
  const struct {
    int coins;
    const char* text;
  } cases[] = {{250, "+250 "}, {0, "+0 "}, {-40, "+-40 "}, {1234567, "+1234567 "}};
  for (const auto& c : cases) {
    // Show is never called here: the label is written on the inactive panel, and each call
    // replaces the text of the previous case.
    screen.SetData(c.coins);
    EXPECT_EQ(screen.rewardText->GetText(), c.text) << c.coins;
  }
}

TEST_F(ScreensTest, AClosedFailScreenWithoutListenersOnlyHides) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& panel = Element(canvas, "FailScreen", {0, 0, 1000, 2000});
  panel.SetActive(false);
  auto& screen = panel.AddComponent<Ui::LevelFailScreen>();
  screen.levelText = &Label(panel, "Level");
  screen.next = &ButtonAt(panel, "Retry", {0, 0, 300, 100});

  screen.Show(1);
  EXPECT_EQ(screen.levelText->GetText(), "LEVEL 1");
  // Nothing is subscribed, so the close has to get through with no listener, hide the panel and
  // log no error.
  TapOn(*screen.next);
  EXPECT_FALSE(panel.IsActiveSelf());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ScreensTest, ATapOnTheTutorialScreenReportsOnlyWhileSomeoneListensAndAlwaysHides) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& panel = Element(canvas, "Tutor", {0, 0, 1000, 2000});
  panel.AddComponent<engine::Image>();
  auto& screen = panel.AddComponent<Ui::TutorScreen>();
  // This panel was active when the component was added, unlike the level screens, so it is hidden
  // explicitly before the first Show.
  screen.Hide();
  EXPECT_FALSE(panel.IsActiveSelf());

  screen.Show();
  // The tap lands in the middle of the 1000 x 2000 panel. With no listener yet it still hides the
  // screen.
  Tap({500, 1000});
  EXPECT_FALSE(panel.IsActiveSelf());
  EXPECT_TRUE(Errors().empty());

  int completed = 0;
  const engine::Subscription s = screen.OnComplete.Subscribe([&] {
    EXPECT_TRUE(panel.IsActiveSelf());  // raised before hiding
    ++completed;
  });
  screen.Show();
  Tap({500, 1000});
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(panel.IsActiveSelf());

  // A hidden screen takes no taps.
  Tap({500, 1000});
  EXPECT_EQ(completed, 1);
  // The listener holds references to the locals panel and completed, so it is removed before they
  // go out of scope.
  screen.OnComplete.Unsubscribe(s);
}

TEST_F(ScreensTest, ScreensAreAuthoredFromContentAndCallableByName) {
  // The component on "Win" refers to ids that appear only later, in its children, so references
  // must resolve once the whole tree is known.
  LoadScene(R"({"name": "Screens", "objects": [
    {"name": "Canvas", "rect": true, "components": [{"type": "Engine.UI.Canvas"}], "children": [
      {"name": "Win", "rect": true, "active": false,
       "components": [{"type": "Ui.LevelWinScreen", "id": "win", "fields": {
          "levelText": {"ref": "level"}, "rewardText": {"ref": "reward"},
          "next": {"ref": "next"}, "rewardImage": {"ref": "coin"}}}],
       "children": [
         {"name": "Level", "rect": true, "components": [{"type": "Engine.UI.Text", "id": "level"}]},
         {"name": "Reward", "rect": true,
          "components": [{"type": "Engine.UI.Text", "id": "reward"}]},
         {"name": "Coin", "rect": true, "components": [{"type": "Engine.UI.Image", "id": "coin"}]},
         {"name": "Next", "rect": true, "components": [{"type": "Engine.UI.Image"},
                                                       {"type": "Engine.UI.Button", "id": "next"}]}
       ]}]}]})");
  // The object is inactive in the content, and the lookup has to find it all the same.
  engine::SceneObject& screen = *ActiveScene().FindObject("Win");
  auto* win = screen.GetComponent<Ui::LevelWinScreen>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->rewardImage);
  const auto& registry = engine::TypeRegistry::Global();
  // The result tells whether the call by name went through; the effects are checked on the labels
  // and the active flag below. Close takes an empty MethodArg because it has no parameter.
  EXPECT_TRUE(registry.InvokeMethod(*win, "SetData", engine::MethodArg(7)));
  EXPECT_TRUE(registry.InvokeMethod(*win, "Show", engine::MethodArg(3)));
  EXPECT_EQ(win->rewardText->GetText(), "+7 ");
  EXPECT_EQ(win->levelText->GetText(), "LEVEL 3");
  EXPECT_TRUE(screen.IsActiveSelf());
  EXPECT_TRUE(registry.InvokeMethod(*win, "Close", engine::MethodArg()));
  EXPECT_FALSE(screen.IsActiveSelf());
  // The win screen is injectable (an operation with no parameters); the fail screen is not.
  EXPECT_EQ(registry.Find(typeid(Ui::LevelWinScreen))->AllInjectOperations().size(), 1u);
  EXPECT_TRUE(registry.Find(typeid(Ui::LevelFailScreen))->AllInjectOperations().empty());
}

}  // namespace
}  // namespace game_ui_test
