#pragma once
// GenericProp: a prop that swaps its whole look for a broken one. Both looks are authoring
// requirements.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/enemies/base_prop.h"

namespace Enemy {

class GenericProp : public BaseProp {
 public:
  /// Authored: the whole look, shown until the prop breaks.
  engine::Ref<engine::SceneObject> normal;
  /// Authored: the broken look, shown once it has broken.
  engine::Ref<engine::SceneObject> broken;

  /// Hides `broken` and shows `normal`.
  void Awake() override;

 protected:
  /// Shows `broken` and hides `normal`.
  void Hit() override;
};

}  // namespace Enemy
