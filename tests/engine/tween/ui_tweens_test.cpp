// UI shortcuts: anchored positions (both axes or one), group alpha and graphic colours.

#include <gtest/gtest.h>

#include "engine/core/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/support/engine_test.h"

namespace {

namespace tw = engine::tween;
using engine::Vec2;
using tw::Ease;

class UiTweensTest : public testing_support::EngineTest {
 protected:
  // The true asks for an object with a RectTransform, and the cast relies on it: on an object with
  // a plain Transform it would be invalid.
  engine::RectTransform& MakeRect(const std::string& name) {
    return static_cast<engine::RectTransform&>(Eng().CreateObject(name, true).GetTransform());
  }
};

TEST_F(UiTweensTest, AnchoredPositionSlides) {
  auto& rect = MakeRect("panel");
  rect.SetAnchoredPosition({10, -400});
  // Halfway, x is (10 + 30) / 2 = 20 and y is (-400 + 25) / 2 = -187.5. The tolerance for y is
  // wider because its range is larger.
  tw::AnchorPos(rect, {30, 25}, 0.4f).SetEase(Ease::Linear);
  Seconds(0.2);
  EXPECT_NEAR(rect.GetAnchoredPosition().x, 20.0f, 1e-3f);
  EXPECT_NEAR(rect.GetAnchoredPosition().y, -187.5f, 1e-2f);
  Seconds(0.2);
  EXPECT_EQ(rect.GetAnchoredPosition(), Vec2(30, 25));
}

TEST_F(UiTweensTest, OneAxisSlideLeavesTheOtherAxisToOthers) {
  auto& rect = MakeRect("indicator");
  rect.SetAnchoredPosition({-125, 40});
  // Each tween may write only its own axis. One that wrote the whole position would undo the
  // other's work and the change made from outside.
  tw::AnchorPosX(rect, 25, 1);
  tw::AnchorPosY(rect, 0, 0.5f).SetDelay(0.5f);
  Seconds(0.5);
  // Passes the current x back unchanged so that only y jumps while the x tween is halfway through
  // its time.
  rect.SetAnchoredPosition({rect.GetAnchoredPosition().x, 100});  // y moved by someone else
  Seconds(0.5);
  // Both end at 1 s, the y tween after 0.5 s of delay and 0.5 s of motion, and both end values are
  // exact.
  EXPECT_EQ(rect.GetAnchoredPosition(), Vec2(25, 0));
}

TEST_F(UiTweensTest, GroupAlphaAndGraphicColour) {
  auto& object = Eng().CreateObject("window", true);
  auto& group = object.AddComponent<engine::CanvasGroup>();
  auto& image = object.AddComponent<engine::Image>();
  group.SetAlpha(0);
  tw::GroupFade(group, 1, 0.1f).SetEase(Ease::Linear);
  // Keeps the default ease, so only its end is checked, while the linear group fade is also
  // checked halfway.
  tw::GraphicFade(image, 0.5f, 0.1f);
  Seconds(0.05);
  EXPECT_NEAR(group.GetAlpha(), 0.5f, 1e-3f);
  Seconds(0.05);
  EXPECT_EQ(group.GetAlpha(), 1.0f);
  // The fade changes alpha alone; red, green and blue keep their 1.
  EXPECT_EQ(image.GetColor(), (engine::Color{1, 1, 1, 0.5f}));
  // Started after the fade has finished, so that two tweens do not write the same colour.
  tw::GraphicColor(image, engine::Color::Red(), 0.1f);
  Seconds(0.1);
  EXPECT_EQ(image.GetColor(), engine::Color::Red());
}

}  // namespace
