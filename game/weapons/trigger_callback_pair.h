#pragma once
// TriggerCallbackPair: one entry of an enemy's hit map, naming a shoot target of the enemy's body
// as its head or its body. The entry keeps the target's scene object and looks the shoot target
// up on it at every read.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/weapons/shoot_target.h"

namespace Weapon {

struct TriggerCallbackPair {
  enum class HitTarget : int { Head = 0, Body = 1 };

  /// Authored: which part of the enemy the target is.
  HitTarget key = HitTarget::Head;
  /// Authored: the scene object that carries the shoot target.
  engine::Ref<engine::SceneObject> target;

  TriggerCallbackPair() = default;
  /// Keeps `hitKey` and the scene object of `collider`'s aim point (its Target transform).
  TriggerCallbackPair(HitTarget hitKey, IShootTarget& collider);

  HitTarget Key() const { return key; }
  /// The shoot target on `target`'s scene object now; null when it has none or is gone.
  IShootTarget* Target() const;
};

}  // namespace Weapon
