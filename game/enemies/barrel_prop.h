#pragma once
// BarrelProp: a prop that bursts into pieces. The pieces wait hidden until the barrel breaks,
// then appear and fly away from its centre while the whole barrel disappears and the explosion
// plays. `normal` and `explosionFx` are authoring requirements.

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"
#include "game/enemies/base_prop.h"

namespace Enemy {

class BarrelProp : public BaseProp {
 public:
  /// Authored: the whole barrel.
  engine::Ref<engine::SceneObject> normal;
  /// Authored: played with its children when the barrel breaks.
  engine::Ref<engine::ParticleEffect> explosionFx;
  /// Authored: the pieces, dynamic bodies whose objects stay inactive until the barrel breaks.
  std::vector<engine::Ref<engine::Rigidbody>> brokenParts;

  /// Hides every piece and shows `normal`.
  void Awake() override;

 protected:
  /// Shows every piece and blows it away (see BaseProp::BlowPieceAway), in list order; then hides
  /// `normal` and plays `explosionFx` with its children.
  void Hit() override;
};

}  // namespace Enemy
