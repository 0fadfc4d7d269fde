#pragma once
// SkinnedMeshDustifier: turns a character's mesh into a burst of dust. Dustify bakes the skinned
// mesh's current pose, fires the authored dust effects from the surface of that mesh, and hides
// the mesh for good.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace Misc {

class SkinnedMeshDustifier : public engine::Behaviour {
 public:
  /// Authored: the dust effects, normally children of the character.
  std::vector<engine::Ref<engine::ParticleEffect>> systems;

  /// Takes the first skinned mesh of the object or its active descendants.
  void Awake() override;
  /// Fires every effect of `systems` whose object is active in the hierarchy from the baked
  /// mesh (inactive ones are skipped), then disables the skinned mesh's renderer. Without a
  /// skinned mesh nothing happens.
  void Dustify();

  engine::SkinnedMeshRenderer* GetSkinnedMeshRenderer() const { return skinnedMeshRenderer_.Get(); }

 private:
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer_;
};

}  // namespace Misc
