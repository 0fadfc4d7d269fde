// The coin counter: its wake-up, the truncated count to a new balance, a change during a count,
// balances a float cannot hold, its authored animation; and the three hooks that show and hide it.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween_animation.h"
#include "game/player_data/currency_holder.h"
#include "game/ui/currency_view.h"
#include "game/ui/hide_hud_on_tutor_complete.h"
#include "game/ui/show_hud_on_level_end.h"
#include "game/ui/show_hud_on_level_start.h"
#include "tests/game/ui/ui_fixture.h"

namespace game_ui_test {
namespace {

using Velmora::CurrencyHolder::CurrencyHolder;

class CurrencyViewTest : public GameUiTest {
 protected:
  // An inactive coin view with its two labels, injected with `wallet`, as the scene holds it
  // before the first level-start hook shows it.
  Framework::UI::CurrencyView& MakeView() {
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& hud = Element(canvas, "Coins");
    hud.SetActive(false);
    auto& view = hud.AddComponent<Framework::UI::CurrencyView>();
    view.amount = &Label(hud, "Amount");
    view.a2 = &Label(hud, "Shadow");
    view.Inject(wallet);
    return view;
  }
  static int Shown(const Framework::UI::CurrencyView& view) {
    EXPECT_EQ(view.amount->GetText(), view.a2->GetText());
    return std::stoi(view.amount->GetText());
  }

  std::shared_ptr<CurrencyHolder> wallet = std::make_shared<CurrencyHolder>();
};

TEST_F(CurrencyViewTest, AChangeCountsUpThroughWholeNumbersAndEndsExactlyOnTheNewBalance) {
  wallet->AddCurrency(250);
  auto& view = MakeView();
  EXPECT_EQ(view.amount->GetText(), "");  // not awake yet: nothing read
  view.GetSceneObject().SetActive(true);
  EXPECT_EQ(Shown(view), 250);

  wallet->AddCurrency(100);
  std::vector<int> seen;
  for (int frame = 0; frame < 30; ++frame) {  // half a second
    Frames(1);
    seen.push_back(Shown(view));
    EXPECT_EQ(view.CurValue(), static_cast<float>(seen.back()));  // whole numbers only
  }
  EXPECT_GT(seen.back(), 250);
  EXPECT_LT(seen.back(), 350);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);

  Seconds(0.6);
  EXPECT_EQ(view.amount->GetText(), "350");
  EXPECT_EQ(view.a2->GetText(), "350");
  EXPECT_EQ(view.CurValue(), 350.0f);
}

TEST_F(CurrencyViewTest, AChangeDuringACountStartsFromTheNumberShown) {
  wallet->AddCurrency(250);
  auto& view = MakeView();
  view.GetSceneObject().SetActive(true);
  wallet->AddCurrency(100);
  Seconds(0.5);
  const int midway = Shown(view);
  ASSERT_GT(midway, 250);
  ASSERT_LT(midway, 350);

  wallet->AddCurrency(-150);  // 200 now
  Frames(2);
  const int after = Shown(view);
  EXPECT_LE(after, midway);  // heading down from where it was, not jumping to 350 first
  EXPECT_GT(after, 200);
  Seconds(0.6);  // past the end of the first count: it no longer writes
  EXPECT_LT(Shown(view), after);
  EXPECT_GT(Shown(view), 200);
  Seconds(0.5);
  EXPECT_EQ(Shown(view), 200);
}

TEST_F(CurrencyViewTest, BalancesBeyondAFloatsWholeNumbersStillEndExact) {
  auto& view = MakeView();
  view.GetSceneObject().SetActive(true);
  EXPECT_EQ(Shown(view), 0);
  for (const int balance : {16777217, INT_MAX}) {
    wallet->AddCurrency(balance - wallet->Currency());
    Seconds(1.1);
    EXPECT_EQ(view.amount->GetText(), std::to_string(balance));
  }
}

TEST_F(CurrencyViewTest, EveryChangeRestartsTheAuthoredAnimation) {
  auto& view = MakeView();
  auto& punch = view.GetSceneObject().AddComponent<engine::tween::TweenAnimation>();
  punch.kind = engine::tween::TweenAnimationKind::LocalScale;
  punch.endValue = engine::Vec3(1.2f);
  punch.duration = 0.2f;
  punch.autoPlay = false;
  view.tween = &punch;
  view.GetSceneObject().SetActive(true);
  Frames(1);
  EXPECT_FALSE(punch.GetTween().IsPlaying());

  wallet->AddCurrency(5);
  Frames(1);
  EXPECT_TRUE(punch.GetTween().IsPlaying());
  Seconds(0.3);
  EXPECT_FALSE(punch.GetTween().IsPlaying());
  wallet->AddCurrency(5);
  Frames(1);
  EXPECT_TRUE(punch.GetTween().IsPlaying());
}

TEST_F(CurrencyViewTest, ADestroyedViewNoLongerFollowsTheWallet) {
  auto& view = MakeView();
  view.GetSceneObject().SetActive(true);
  EXPECT_EQ(wallet->CurrencyChange.Count(), 1);
  Eng().DestroyImmediate(&view.GetSceneObject());
  EXPECT_EQ(wallet->CurrencyChange.Count(), 0);
  wallet->AddCurrency(10);
  Seconds(1.1);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CurrencyViewTest, TheHooksShowTheViewAtTheStartAndEndAndHideItAtTheTutorialTap) {
  auto& view = MakeView();
  wallet->AddCurrency(40);
  engine::SceneObject& hud = view.GetSceneObject();
  CurrencyViewHideShow::ShowHudOnLevelStart start(&view);
  CurrencyViewHideShow::HideHudOnTutorComplete tutor(&view);
  CurrencyViewHideShow::ShowHudOnLevelEnd end(&view);

  start.Handle();
  EXPECT_TRUE(hud.IsActiveSelf());
  EXPECT_EQ(Shown(view), 40);  // the first activation woke it after its injection
  tutor.Handle();
  EXPECT_FALSE(hud.IsActiveSelf());
  for (const bool win : {true, false}) {
    LevelCompletionHandler::LevelFinishResult result;
    result.Win = win;
    end.Handle(result);
    EXPECT_TRUE(hud.IsActiveSelf());
    tutor.Handle();
  }

  // A view that is gone makes its hook fail loudly.
  Eng().DestroyImmediate(&hud);
  EXPECT_THROW(start.Handle(), engine::DeadReferenceError);
}

}  // namespace
}  // namespace game_ui_test
