/*
 * Collects the plain and skinned mesh renderers below an object into one list by two typed
 * searches, so a renderer that neither search matches is left out.
 */
#include "game/weapons/body_renderers.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace Weapon::AmmoEffects {

std::vector<engine::Renderer*> BodyRenderers(const engine::SceneObject& body) {
  std::vector<engine::Renderer*> out;
  for (engine::MeshRenderer* r : body.GetComponentsInChildren<engine::MeshRenderer>())
    out.push_back(r);
  for (engine::SkinnedMeshRenderer* r : body.GetComponentsInChildren<engine::SkinnedMeshRenderer>())
    out.push_back(r);
  return out;
}

}  // namespace Weapon::AmmoEffects
