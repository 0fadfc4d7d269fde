/*
 * Replaces a visible skinned mesh with particles emitted from a single bake of its current pose,
 * which all the started effects share.
 */
#include "game/enemies/skinned_mesh_dustifier.h"

#include "engine/core/scene_object.h"

namespace Misc {

void SkinnedMeshDustifier::Awake() {
  skinnedMeshRenderer_ = GetComponentInChildren<engine::SkinnedMeshRenderer>();
}

void SkinnedMeshDustifier::Dustify() {
  // An empty reference is looked up again, so a mesh that Awake did not find can still be used.
  if (!skinnedMeshRenderer_)
    skinnedMeshRenderer_ = GetComponentInChildren<engine::SkinnedMeshRenderer>();
  engine::SkinnedMeshRenderer* mesh = skinnedMeshRenderer_.Get();
  if (mesh == nullptr) return;
  const std::shared_ptr<const engine::Mesh> baked = mesh->BakeMesh();
  for (const auto& ref : systems) {
    engine::ParticleEffect* effect = ref.Get();
    if (effect == nullptr || !effect->GetSceneObject().IsActiveInHierarchy()) continue;
    effect->shape = engine::EmissionShape::Mesh;
    effect->SetShapeMesh(baked);
    effect->Play(true);
  }
  mesh->SetEnabled(false);
}

}  // namespace Misc
