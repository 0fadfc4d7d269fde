#pragma once
// EffectTest: an engine test with a test enemy carrying every piece the damage effects work on:
// flames and frost (looping particle effects on inactive objects), an ice and a stone shell
// (inactive), dust (an inactive object whose particle effect the enemy's dustifier fires), an
// acid object, and an anchor for the acid bubble with its template. One effect is added under
// child "Effects" (local height 0.25) and mapped to an ability; hits go through the enemy's
// zones, and the fixture notes the real time of every completion after the hit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/particle_effect.h"
#include "engine/runtime/time.h"
#include "game/enemies/skinned_mesh_dustifier.h"
#include "game/weapons/acid_bubble_damage_handler.h"
#include "game/weapons/fire_damage_handler.h"
#include "game/weapons/ice_damage_handler.h"
#include "game/weapons/stone_damage_handler.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_enemy.h"

namespace effects_test {

using Weapon::Ammo::WeaponAbility;
using Variant = Weapon::AmmoEffects::ElementalDamageHandler::EffectVariant;

class EffectTest : public testing_support::EngineTest {
 protected:
  struct Pieces {
    engine::ParticleEffect* flames = nullptr;
    engine::ParticleEffect* frost = nullptr;
    engine::Transform* iceShell = nullptr;
    engine::Transform* stoneShell = nullptr;
    engine::SceneObject* dust = nullptr;
    engine::ParticleEffect* dustFx = nullptr;
    engine::SceneObject* acid = nullptr;
    engine::Transform* anchor = nullptr;
    Misc::SkinnedMeshDustifier* dustifier = nullptr;
  };

  /// The enemy with effect T (of `variant`) mapped to `ability`, woken and past its first frame.
  /// `tune` may change the effect's and the enemy's fields before the enemy wakes.
  template <class T>
  T& Build(WeaponAbility ability, Variant variant = Variant::Standalone,
           const std::function<void(T&, testing_support::EnemyRig&)>& tune = nullptr) {
    T* effect = nullptr;
    rig = testing_support::EnemyRig::Build(Eng(), [&](testing_support::EnemyRig& r) {
      AddPieces(r);
      engine::SceneObject& holder = r.Child("Effects");
      holder.GetTransform().SetLocalPosition({0, 0.25f, 0});
      effect = &holder.AddComponent<T>();
      effect->variant = variant;
      Wire(*effect);
      r.enemy->hitEffectMap = {{ability, effect}};
      r.enemy->dieOnCompletion = false;
      if (tune) tune(*effect, r);
    });
    rig.enemy->onNote = [this](const std::string& line) {
      if (line == "BodyComplete" || line == "HeadshotComplete") completions.push_back(SinceHit());
    };
    rig.Wake();
    Frames(1);
    return *effect;
  }

  /// A shot of `ability` on the torso (or the head); the clock of SinceHit starts here.
  void Hit(WeaponAbility ability, bool head = false) {
    Weapon::WeaponHit hit({0, 1, -5}, {0, 0, 1}, {0, 1, 0});
    hit.handler = ability;
    hit.impulse = 4;
    if (hitTime < 0) {
      hitTime = RealNow();
      rig.enemy->journal.clear();
    }
    (head ? rig.head : rig.torso)->Trigger(hit);
  }

  double RealNow() { return Eng().GetClock().realTime; }
  double SinceHit() { return RealNow() - hitTime; }
  /// Runs frames until `done` holds; returns the real seconds since the hit (a large number when
  /// it never held within `limit` seconds).
  double Until(const std::function<bool()>& done, double limit = 5.0) {
    while (!done()) {
      if (SinceHit() > limit) return 1e9;
      Frames(1);
    }
    return SinceHit();
  }
  /// Runs frames until `seconds` of real time have passed since the hit.
  void At(double seconds) {
    while (SinceHit() < seconds - 1e-9) Frames(1);
  }

  /// Ragdolled: the bones (head and torso) dynamic and the controller off. Animated: the
  /// opposite.
  bool Ragdolled() const;
  bool Animated() const;
  bool Burning() const { return rig.animator->GetBool("Burning"); }

  testing_support::EnemyRig rig;
  Pieces pieces;
  std::vector<double> completions;
  double hitTime = -1;
  /// The acid bubble's template: a particle effect "Splash" under a skinned mesh "Bubble".
  std::unique_ptr<engine::SceneObject> bubbleTemplate;

  /// A frame and a little: how late a timed stage may be seen.
  static constexpr double kSlack = kFrame + 1e-6;

 private:
  void AddPieces(testing_support::EnemyRig& r);
  void Wire(Weapon::AmmoEffects::FireDamageHandler& e) { e.fireFx = pieces.flames; }
  void Wire(Weapon::AmmoEffects::IceDamageHandler& e) {
    e.iceFx = pieces.frost;
    e.ice = pieces.iceShell;
  }
  void Wire(Weapon::AmmoEffects::StoneDamageHandler& e) {
    e.dustParticleSystem = pieces.dust;
    e.ice = pieces.stoneShell;
  }
  void Wire(Weapon::AmmoEffects::AcidBubbleDamageHandler& e);
};

}  // namespace effects_test
