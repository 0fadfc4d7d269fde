/*
 * Describes the UI types to the type registry under string names. One function does it all: enums
 * and the plain record first, then the click interface and the components, each with its base, its
 * fields and, for some, methods. A constraint call such as Positive or Between qualifies the field
 * named just before it, so a Field line has to move together with its constraint. One rule goes
 * beyond ranges and checks an image's picture against the content folder.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/outline.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/soft_mask.h"
#include "engine/ui/soft_maskable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.SetModule("Engine.UI");

  // The numbers run row by row, three to a row: 5 is row 5 / 3 = 1 (middle) and column 5 % 3 = 2
  // (right).
  registry.Enum<TextAnchor>("Engine.UI.TextAnchor", {{"UpperLeft", 0},
                                                     {"UpperCenter", 1},
                                                     {"UpperRight", 2},
                                                     {"MiddleLeft", 3},
                                                     {"MiddleCenter", 4},
                                                     {"MiddleRight", 5},
                                                     {"LowerLeft", 6},
                                                     {"LowerCenter", 7},
                                                     {"LowerRight", 8}});
  // These pairs repeat the enum's declaration by hand, so a new enumerator needs the same name and
  // number added here as well; the same goes for FillMethod below.
  registry.Enum<ImageType>("Engine.UI.ImageType",
                           {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
  registry.Enum<FillMethod>(
      "Engine.UI.FillMethod",
      {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
  // A plain struct, so it is a record and not a component; HorizontalLayoutGroup's padding is of
  // this type. Margins may be negative, which widens the inner area: left -10 and right 0 on a
  // width of 200 leave 200 + 10 = 210.
  registry.Record<RectOffset>("Engine.UI.RectOffset")
      .Field("left", &RectOffset::left)
      .AnyNumber()
      .Field("right", &RectOffset::right)
      .AnyNumber()
      .Field("top", &RectOffset::top)
      .AnyNumber()
      .Field("bottom", &RectOffset::bottom)
      .AnyNumber();

  // Registered by name alone: it is an abstract interface without fields, which components inherit
  // next to Behaviour.
  registry.Class<IPointerClickHandler>("Engine.UI.IPointerClickHandler");

  registry.Component<Canvas>("Engine.UI.Canvas")
      .Base<Behaviour>()
      .Field("sortingOrder", &Canvas::sortingOrder)
      .AnyNumber();
  // Positive matches ScaleFactor, which divides by both sides and falls back to 1 unless each is
  // above zero. With the default 1080 x 1920, a 540 x 1200 screen gives min(0.5, 0.625) = 0.5
  // pixels per canvas unit.
  registry.Component<CanvasScaler>("Engine.UI.CanvasScaler")
      .Base<Behaviour>()
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Positive();

  // Serves as the base of Image and Text, which therefore list only what they add to the colour
  // and the click flag.
  registry.Component<Graphic>("Engine.UI.Graphic")
      .Base<Behaviour>()
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Method("SetRaycastTarget", &Graphic::SetRaycastTarget);

  // The range of fillOrigin is the same whatever fillMethod holds; horizontal and vertical fills
  // use just 0 and 1 of it. The constraint on fillAmount matters because a value written straight
  // to the field does not pass through the clamp in SetFillAmount.
  registry.Component<Image>("Engine.UI.Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Between(0, 3)
      .Field("fillAmount", &Image::fillAmount)
      .Percent()
      .Field("preserveAspect", &Image::preserveAspect)
      .Method("SetFillAmount", &Image::SetFillAmount);
  // A picture that is not there draws as a plain rectangle of the image's colour: it works, but
  // is a mistyped path far more often than a choice.
  registry.Rule<Image>("sprite-file", RuleSeverity::Warning,
                       "a picture named by content exists in the content folder",
                       [](const Image& image, RuleReport& report) {
                         // The lookup goes through the report, so the rule needs no knowledge of
                         // where the content folder lies. The finding is tied to the field by its
                         // registered name, so renaming "sprite" above means changing the string
                         // here too.
                         if (report.MissingContentFile(image.sprite.path))
                           report.Flag("sprite", "no picture '" + image.sprite.path +
                                                     "' in the content folder: the image shows "
                                                     "a plain rectangle");
                       });

  registry.Component<Text>("Engine.UI.Text")
      .Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Positive()
      .Field("alignment", &Text::alignment)
      .Method("SetText", &Text::SetText);

  registry.Component<Button>("Engine.UI.Button")
      .Base<Behaviour>()
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Method("SetInteractable", &Button::SetInteractable)
      .Method("Press", &Button::Press);

  // The first three fields also have setter methods registered; ignoreParentGroups is offered as a
  // field only.
  registry.Component<CanvasGroup>("Engine.UI.CanvasGroup")
      .Base<Behaviour>()
      .Field("alpha", &CanvasGroup::alpha)
      .Percent()
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .Method("SetAlpha", &CanvasGroup::SetAlpha)
      .Method("SetInteractable", &CanvasGroup::SetInteractable)
      .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);

  // The offset has to accept negative numbers, as its default of (1, -1) already holds one.
  registry.Component<Outline>("Engine.UI.Outline")
      .Base<Behaviour>()
      .Field("effectColor", &Outline::effectColor)
      .Field("effectDistance", &Outline::effectDistance)
      .AnyNumber()
      .Field("useGraphicAlpha", &Outline::useGraphicAlpha);

  // The lower bound is -1 and not 0 because a negative size means "not set": the layout row takes
  // a preferred size only when it is at least 0. So 0 asks for a child of no width, while -1 keeps
  // its current width.
  registry.Component<LayoutElement>("Engine.UI.LayoutElement")
      .Base<Behaviour>()
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .AtLeast(-1)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .AtLeast(-1);

  // Negative spacing makes neighbours overlap: three children 100 wide at -20 take 300 - 40 = 260.
  // The padding needs no constraint here, since the RectOffset record carries one for each margin.
  registry.Component<HorizontalLayoutGroup>("Engine.UI.HorizontalLayoutGroup")
      .Base<Behaviour>()
      .Field("padding", &HorizontalLayoutGroup::padding)
      .Field("spacing", &HorizontalLayoutGroup::spacing)
      .AnyNumber()
      .Field("childAlignment", &HorizontalLayoutGroup::childAlignment)
      .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight)
      .Field("reverseArrangement", &HorizontalLayoutGroup::reverseArrangement)
      .Method("ApplyLayout", &HorizontalLayoutGroup::ApplyLayout);

  // The names count layers from 1 while SoftMask::layer counts from 0, so layer 0 goes with
  // visibleLayer1 and layer 3 with visibleLayer4.
  registry.Component<SoftMaskable>("Engine.UI.SoftMaskable")
      .Base<Behaviour>()
      .Field("visibleLayer1", &SoftMaskable::visibleLayer1)
      .Field("visibleLayer2", &SoftMaskable::visibleLayer2)
      .Field("visibleLayer3", &SoftMaskable::visibleLayer3)
      .Field("visibleLayer4", &SoftMaskable::visibleLayer4);

  // The layer range covers the indexes SoftMaskable knows; with any other value the mask would
  // hide every element below it, as no element counts as visible there.
  registry.Component<SoftMask>("Engine.UI.SoftMask")
      .Base<Behaviour>()
      .Field("softness", &SoftMask::softness)
      .NonNegative()
      .Field("layer", &SoftMask::layer)
      .Between(0, 3)
      .Field("showMaskGraphic", &SoftMask::showMaskGraphic);
}

}  // namespace engine
