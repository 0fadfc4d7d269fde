/*
 * Pairs a hit key with the scene object of a shoot target, and looks the target up again from that
 * object when asked.
 */
#include "game/weapons/trigger_callback_pair.h"

#include "engine/core/transform.h"

namespace Weapon {

TriggerCallbackPair::TriggerCallbackPair(HitTarget hitKey, IShootTarget& collider) : key(hitKey) {
  // A target without an aim transform leaves the ref empty, and Target() then returns null.
  if (engine::Transform* aim = collider.Target()) target = &aim->GetSceneObject();
}

IShootTarget* TriggerCallbackPair::Target() const {
  const engine::SceneObject* object = target.Get();
  return object == nullptr ? nullptr : object->GetComponent<IShootTarget>();
}

}  // namespace Weapon
