/*
 * Answers two questions about a shot on the screen by querying the running engine, and keeps no
 * state between calls. One function raycasts the UI at a point and lets the topmost graphic
 * decide; the other finds a scene object by its path, climbs to the enemy or prop around it and
 * gathers the renderers below.
 */
#include "app/tap_outcome.h"

#include "engine/core/hierarchy_path.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/base_prop.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace app {

bool TapIsTaken(engine::Engine& engine, const engine::Vec2& point) {
  auto* ui = engine.FindSystem<engine::UiSystem>();
  if (ui == nullptr) return false;
  const engine::Graphic* top = ui->Raycast(point);
  if (top == nullptr) return false;
  // Only a handler on the topmost graphic's own object is asked; a graphic without one takes the
  // tap.
  if (const auto* handler = top->GetSceneObject().GetComponent<TapToShootHandler>())
    return handler->IsActiveAndEnabled();
  return true;
}

std::vector<const void*> HitRenderers(engine::Engine& engine, const std::string& hierarchyPath) {
  std::vector<const void*> out;
  engine::SceneObject* hit = nullptr;
  for (engine::SceneObject* object : engine.GetActiveScene().AllObjects())
    if (engine::HierarchyPath(*object) == hierarchyPath) {
      hit = object;
      break;
    }
  if (hit == nullptr) return out;
  engine::SceneObject* whole = hit;
  // The climb starts at the hit object itself, so the nearest enemy or prop wins.
  for (engine::SceneObject* o = hit; o != nullptr; o = o->Parent())
    if (o->GetComponent<Enemy::BaseEnemy>() != nullptr || o->GetComponent<BaseProp>() != nullptr) {
      whole = o;
      break;
    }
  for (engine::MeshRenderer* r : whole->GetComponentsInChildren<engine::MeshRenderer>())
    out.push_back(r);
  for (engine::SkinnedMeshRenderer* r :
       whole->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
    out.push_back(r);
  return out;
}

}  // namespace app
