#pragma once
// HorizontalLayoutGroup: arranges the active children with RectTransforms of its object in a row,
// left to right in sibling order, inside its rectangle less `padding`, `spacing` pixels apart.
//
// Along the row: each child takes its width (its preferred width from a LayoutElement when the
// row controls widths, else its current width). With `childForceExpandWidth` the spare width is
// shared out equally among the children's slots (a child grows into its slot only when the row
// controls widths; else it sits in the slot by `childAlignment`). Without it the row as a whole
// is placed by `childAlignment`.
// Across the row: a child keeps its height, or takes its preferred height when the row controls
// heights, or the whole inner height when the row also force-expands heights; it is placed by
// `childAlignment` (upper, middle, lower).
// The layout moves children by setting their anchors to the parent's bottom-left corner; scale is
// not taken into account. Children with a LayoutElement that ignores layout are left alone.

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class HorizontalLayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  /// Lay the children out right to left instead.
  bool reverseArrangement = false;

  /// Arranges the children now (the layout pass calls this; see Canvas::ForceUpdateCanvases).
  void ApplyLayout();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
