#include "app/tap_outcome.h"

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace app {

bool TapIsTaken(engine::Engine& engine, const engine::Vec2& point) {
  auto* ui = engine.FindSystem<engine::UiSystem>();
  if (ui == nullptr) return false;
  const engine::Graphic* top = ui->Raycast(point);
  if (top == nullptr) return false;
  if (const auto* handler = top->GetSceneObject().GetComponent<TapToShootHandler>())
    return handler->IsActiveAndEnabled();
  return true;
}

}  // namespace app
