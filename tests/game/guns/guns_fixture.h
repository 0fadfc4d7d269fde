#pragma once
// GunsTest: an engine test with helpers that build weapons, ammunition templates, nozzles and a
// shoot target that records its hits, and that count the bullets spawned into the scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/injection/injector.h"
#include "game/player_data/abilities_holder.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/shoot_target.h"
#include "game/weapons/skin_selector.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "game/weapons/weapon_hit.h"
#include "tests/support/engine_test.h"
#include "tests/support/shoot_target_double.h"

namespace guns_test {

/// A shoot target that keeps every hit it is given and accepts it.
using GunTarget = testing_support::ShootTargetDouble;

/// Calls `onLateUpdate` after every frame update.
class LateObserver : public engine::Behaviour {
 public:
  std::function<void()> onLateUpdate;
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

class GunsTest : public testing_support::EngineTest {
 protected:
  // Weapons inject themselves at their wake-up. The container starts with their collaborators
  // bound as absent, so a weapon made here starts unwired and quietly; tests that wire weapons
  // bind their own.
  GunsTest() {
    kantrel::Injector::ResetForTesting();
    kantrel::Injector::Bind<TapToShootHandler>(static_cast<TapToShootHandler*>(nullptr));
    kantrel::Injector::Bind<Misc::ISkinSelector>(static_cast<Misc::ISkinSelector*>(nullptr));
    kantrel::Injector::Bind<AbilitiesHolder>(std::shared_ptr<AbilitiesHolder>());
  }
  // Tap handlers raise StateChanged(false) when the scene is torn down; the recorders the tests
  // subscribe must still be alive then.
  ~GunsTest() override {
    engine_.reset();
    kantrel::Injector::ResetForTesting();
  }

  /// A template (an object of no scene) named `name` carrying plain ammunition. The default
  /// flight is slow, so copies stay in the scene long enough to be counted.
  Weapon::Ammo::GenericAmmo& AmmoTemplate(const std::string& name = "Bullet",
                                          bool instantHit = false, float flySpeed = 0.01f) {
    templates_.push_back(engine::SceneObject::CreateDetached(name));
    auto& ammo = templates_.back()->AddComponent<Weapon::Ammo::GenericAmmo>();
    ammo.instantHit = instantHit;
    ammo.flySpeed = flySpeed;
    return ammo;
  }

  GunTarget& MakeTarget(const std::string& name, const engine::Vec3& position) {
    engine::SceneObject& object = Create(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<GunTarget>();
  }

  engine::Transform& Nozzle(const std::string& name, const engine::Vec3& position,
                            const engine::Vec3& euler = engine::Vec3(0.0f)) {
    engine::Transform& t = Create(name).GetTransform();
    t.SetPosition(position);
    t.SetEulerAngles(euler);
    return t;
  }

  /// A weapon of type W, set up before it wakes (so that its magazine holds `magSize`).
  template <class W>
  W& MakeWeapon(int magSize, Weapon::Ammo::GenericAmmo& ammo, engine::Transform& nozzle,
                const std::function<void(W&)>& author = {}) {
    engine::SceneObject& object = Create("Gun");
    object.SetActive(false);
    W& weapon = object.template AddComponent<W>();
    weapon.magSize = magSize;
    weapon.ammo = &ammo;
    weapon.nozzle = &nozzle;
    if (author) author(weapon);
    object.SetActive(true);
    return weapon;
  }

  /// Records every AmmoChanged of `weapon` (which makes it a watched weapon).
  std::vector<int>& Watch(Weapon::GenericWeapon& weapon) {
    reports_.push_back(std::make_unique<std::vector<int>>());
    std::vector<int>* out = reports_.back().get();
    weapon.AmmoChanged.Subscribe([out](int remaining) { out->push_back(remaining); });
    return *out;
  }

  TapToShootHandler& MakeHandler(const std::string& name = "Tap") {
    return Create(name).AddComponent<TapToShootHandler>();
  }

  /// Objects of the active scene named `name`, in scene order.
  std::vector<engine::SceneObject*> Named(const std::string& name) {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* o : ActiveScene().AllObjects())
      if (o->GetName() == name) out.push_back(o);
    return out;
  }
  int Bullets(const std::string& name = "Bullet") { return static_cast<int>(Named(name).size()); }

 private:
  std::vector<std::unique_ptr<engine::SceneObject>> templates_;
  std::vector<std::unique_ptr<std::vector<int>>> reports_;
};

}  // namespace guns_test
