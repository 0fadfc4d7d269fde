/*
 * Gates hits on a zone: a disabled zone or one without a rigid body drops them, and the others
 * push the bone and forward the hit.
 */
#include "game/enemies/enemy_bodypart.h"

#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"

namespace Enemy {

void EnemyBodypart::Trigger(Weapon::WeaponHit hit) {
  if (!IsEnabled()) return;
  engine::Rigidbody* bone = GetComponent<engine::Rigidbody>();
  if (bone == nullptr) {
    if (!reportedNoBody_) {
      reportedNoBody_ = true;
      engine::Log::Error("Hit zone '" + engine::HierarchyPath(GetSceneObject()) +
                             "' has no rigid body: its hits are ignored",
                         this);
    }
    return;
  }
  // The bone is pushed before a listener can react to the hit.
  bone->AddForce(hit.dir * hit.impulse, engine::ForceMode::Impulse);
  onTriggered_.Raise(hit);
}

}  // namespace Enemy
