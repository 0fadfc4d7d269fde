#pragma once
// SoftMaskFixer: sets the soft-mask layers of the UI element on its own object once, at the end
// of its first frame (after everything that builds the UI in that frame has run).

#include "engine/core/component.h"
#include "engine/runtime/routine.h"

namespace Ui {

class SoftMaskFixer : public engine::Behaviour {
 public:
  /// Whether the element shows through the masks of layers 1 to 4.
  bool visible1 = false;
  bool visible2 = false;
  bool visible3 = false;
  bool visible4 = false;

  void Start() override;

 private:
  engine::Routine Fix();
};

}  // namespace Ui
