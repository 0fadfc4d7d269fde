// Images: fill amount and the part of the rectangle a filled image covers.

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::FillMethod;
using engine::ImageType;
using engine::Rect;
using engine::SceneObject;

// Checks the part of its rectangle that FilledRect gives for an image's type, method, origin and
// amount, and that taps are tested against the whole rectangle instead. SetFillAmount brings the
// amount into 0 to 1 first.
class ImageTest : public UiTest {};

TEST_F(ImageTest, FilledImageCoversItsShareFromTheFillOrigin) {
  // Rects are x, y, width, height with y going up, so origin 1 is the right or the top edge. From
  // the right, 0.25 of 400 is 100 wide and starts at 100 + 400 - 100 = 400; from the top, half of
  // 50 starts at 200 + 25 = 225.
  const struct {
    const char* name;
    ImageType type;
    FillMethod method;
    int origin;
    float amount;
    Rect expected;
  } cases[] = {
      {"simple ignores the fill",
       ImageType::Simple,
       FillMethod::Horizontal,
       0,
       0.25f,
       {100, 200, 400, 50}},
      {"horizontal from the left",
       ImageType::Filled,
       FillMethod::Horizontal,
       0,
       0.25f,
       {100, 200, 100, 50}},
      {"horizontal from the right",
       ImageType::Filled,
       FillMethod::Horizontal,
       1,
       0.25f,
       {400, 200, 100, 50}},
      {"vertical from the bottom",
       ImageType::Filled,
       FillMethod::Vertical,
       0,
       0.5f,
       {100, 200, 400, 25}},
      {"vertical from the top",
       ImageType::Filled,
       FillMethod::Vertical,
       1,
       0.5f,
       {100, 225, 400, 25}},
      {"empty", ImageType::Filled, FillMethod::Horizontal, 0, 0.0f, {100, 200, 0, 50}},
  };
  SceneObject& canvas = MakeCanvas();
  auto& image = *ImageElement(canvas, "bar", {100, 200, 400, 50}).GetComponent<engine::Image>();
  for (const auto& c : cases) {
    // One image serves all the cases, so each sets all four properties; one left out would carry
    // over from the case before.
    image.type = c.type;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    const Rect r = image.FilledRect(image.GetScreenRect());
    EXPECT_EQ(r, c.expected) << c.name;
  }
}

TEST_F(ImageTest, FillAmountIsClampedAndAPartlyFilledBarStillTakesTapsOnItsWholeRect) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& bar = ImageElement(canvas, "bar", {0, 0, 400, 50});
  auto& image = *bar.GetComponent<engine::Image>();
  image.SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image.GetFillAmount(), 1.0f);
  image.SetFillAmount(-2.0f);
  EXPECT_FLOAT_EQ(image.GetFillAmount(), 0.0f);

  image.type = ImageType::Filled;
  image.SetFillAmount(0.1f);
  auto& handler = bar.AddComponent<ClickRecorder>();
  // x 390 is near the right end of the 400 wide bar. The tap counts although only a tenth of the
  // bar is filled.
  Tap({390, 10});
  EXPECT_EQ(handler.clicks.size(), 1u);
}

}  // namespace
}  // namespace ui_test
