#pragma once
// MultiSwitchProp: a prop that switches several parts when it breaks: it may swap a whole look
// for a broken one, switches two lists of parts on and off, and blows pieces away. Only
// `breakFx` is an authoring requirement.

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"
#include "game/enemies/base_prop.h"

namespace Enemy {

class MultiSwitchProp : public BaseProp {
 public:
  /// Authored: the whole look; may be unset.
  engine::Ref<engine::SceneObject> normal;
  /// Authored: the broken look; may be unset.
  engine::Ref<engine::SceneObject> broken;
  /// Authored: played with its children when the prop breaks.
  engine::Ref<engine::ParticleEffect> breakFx;
  /// Authored: off while whole, on once broken.
  std::vector<engine::Ref<engine::SceneObject>> brokenEnableParts;
  /// Authored: on while whole, off once broken.
  std::vector<engine::Ref<engine::SceneObject>> brokenDisableParts;
  /// Authored: pieces blown away on breaking. Their objects are switched on at wake-up (unlike a
  /// barrel's pieces), so they sit in the set as part of the whole prop until then.
  std::vector<engine::Ref<engine::Rigidbody>> brokenExplosionProjectiles;

  /// Hides `broken` and shows `normal` (each if set), hides the enable parts, shows the disable
  /// parts and the projectiles.
  void Awake() override;

 protected:
  /// Shows `broken` and hides `normal` (each if set), plays `breakFx` with its children, shows the
  /// enable parts, hides the disable parts, and blows every projectile away (see
  /// BaseProp::BlowPieceAway).
  void Hit() override;
};

}  // namespace Enemy
