/*
 * Start launches a routine that waits for the frame's end; an object without a SoftMaskable is
 * left unchanged.
 */
#include "game/ui/soft_mask_fixer.h"

#include "engine/core/scene_object.h"
#include "engine/ui/soft_maskable.h"

namespace Ui {

void SoftMaskFixer::Start() {
  engine::StartRoutine(*this, Fix());
}

engine::Routine SoftMaskFixer::Fix() {
  co_await engine::EndOfFrame();
  if (auto* maskable = GetComponent<engine::SoftMaskable>())
    maskable->SetMaskInteraction(visible1, visible2, visible3, visible4);
}

}  // namespace Ui
