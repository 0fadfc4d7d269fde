// Soft masks: which elements below a mask are clipped to it, hidden by it, or untouched.

#include <gtest/gtest.h>

#include "engine/ui/soft_mask.h"
#include "engine/ui/soft_maskable.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::SceneObject;
using engine::SoftClip;
using engine::SoftMask;

// Every test calls Build first, as the pointers are null until then. List carries the mask,
// Outside sits beside it, and Row lies two levels below it, inside Content.
class SoftMaskTest : public UiTest {
 protected:
  void Build() {
    SceneObject& canvas = MakeCanvas();
    list = &Element(canvas, "List", {100, 200, 400, 600});
    mask = &list->AddComponent<SoftMask>();
    mask->softness = 30;
    // Offsets add up from the parent's corner: Content starts at 200 - 100 = 100 on screen, so Row
    // spans y 100 to 180, wholly below List's 200 to 800.
    row = &ImageElement(Element(*list, "Content", {0, -100, 400, 900}), "Row", {0, 0, 400, 80});
    outside = &ImageElement(canvas, "Outside", {0, 0, 50, 50});
  }
  SceneObject* list = nullptr;
  SoftMask* mask = nullptr;
  SceneObject* row = nullptr;
  SceneObject* outside = nullptr;
};

TEST_F(SoftMaskTest, ElementsBelowAMaskAreClippedToItsScreenRectangle) {
  Build();
  const SoftClip clip = SoftMask::ClipOf(*row);
  EXPECT_TRUE(clip.clipped);
  // Row lies outside the mask's rectangle and still is not hidden: this flag reports the layer
  // rule, while the rectangle does the cutting.
  EXPECT_FALSE(clip.hidden);
  EXPECT_EQ(clip.rect, (Rect{100, 200, 400, 600}));
  EXPECT_FLOAT_EQ(clip.softness, 30.0f);
  // The mask object's own graphic and elements beside the mask are not clipped.
  EXPECT_FALSE(SoftMask::ClipOf(*list).clipped);
  EXPECT_FALSE(SoftMask::ClipOf(*outside).clipped);
  EXPECT_TRUE(SoftMask::HidesOwnGraphic(*list));
  mask->showMaskGraphic = true;
  EXPECT_FALSE(SoftMask::HidesOwnGraphic(*list));
}

TEST_F(SoftMaskTest, LayersDecideWhetherAnElementShowsThroughTheMask) {
  Build();
  struct Case {
    int maskLayer;
    bool hasMaskable;
    bool layers[4];
    bool hidden;
  };
  // The mask layer indexes the four flags from zero. In the fourth case layer 0 looks up the first
  // flag, which is false, so Row is hidden although its second flag is set.
  const Case cases[] = {
      {0, false, {}, false},  // no SoftMaskable: first layer only
      {1, false, {}, true},
      {1, true, {false, true, false, false}, false},  // visible in the mask's layer
      {0, true, {false, true, false, false}, true},
      {3, true, {true, true, true, true}, false},
      {7, true, {true, true, true, true}, true},  // no such layer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mask layer " + std::to_string(c.maskLayer));
    // The cases share one Row, so the SoftMaskable of the case before must be gone before this one
    // is set up.
    if (auto* old = row->GetComponent<engine::SoftMaskable>()) Eng().DestroyImmediate(old);
    if (c.hasMaskable)
      row->AddComponent<engine::SoftMaskable>().SetMaskInteraction(c.layers[0], c.layers[1],
                                                                   c.layers[2], c.layers[3]);
    mask->layer = c.maskLayer;
    EXPECT_EQ(SoftMask::ClipOf(*row).hidden, c.hidden);
  }
}

TEST_F(SoftMaskTest, NestedMasksIntersectAndDisabledOnesDoNothing) {
  Build();
  SceneObject& content = *row->Parent();
  auto& inner = content.AddComponent<SoftMask>();
  inner.softness = 10;
  // Content covers (100, 100) .. (500, 1000); the list (100, 200) .. (500, 800).
  SoftClip clip = SoftMask::ClipOf(*row);
  // The overlap runs from y max(100, 200) = 200 to min(1000, 800) = 800, hence a height of 600;
  // both masks share x 100 to 500.
  EXPECT_EQ(clip.rect, (Rect{100, 200, 400, 600}));
  EXPECT_FLOAT_EQ(clip.softness, 30.0f);

  mask->SetEnabled(false);
  clip = SoftMask::ClipOf(*row);
  EXPECT_EQ(clip.rect, (Rect{100, 100, 400, 900}));
  EXPECT_FLOAT_EQ(clip.softness, 10.0f);

  content.SetActive(false);
  list->SetActive(true);
  // The list's mask is still disabled from above, so switching this one off leaves no enabled mask
  // over Row.
  inner.SetEnabled(false);
  EXPECT_FALSE(SoftMask::ClipOf(*row).clipped);
}

}  // namespace
}  // namespace ui_test
