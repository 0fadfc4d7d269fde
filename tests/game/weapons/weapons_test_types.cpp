/*
 * Fires a copy of an ammunition template for each shot request of the tap handler, and registers
 * the types that do so with the engine. BuildSetup binds the handler, Inject subscribes the gun to
 * its two events, and both listeners go through Spawn before they call the matching Shot.
 */
#include "tests/game/weapons/weapons_test_types.h"

#include <mutex>

#include "engine/assets/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"
#include "game/player/cam_controller.h"
#include "tests/support/probe.h"

namespace weapons_test {

void TestGun::Inject(TapToShootHandler* handler) {
  handler->Shot.Subscribe(this, &TestGun::OnShot);
  handler->ShotNowhere.Subscribe(this, &TestGun::OnShotNowhere);
}

Weapon::Ammo::GenericAmmo& TestGun::Spawn() {
  ++fired;
  // Both references must be set by now, since they are used unchecked.
  return engine::Instantiate(*ammo, nozzle->GetPosition(), nozzle->GetRotation());
}

void TestGun::OnShot(IShootTarget& target) {
  Spawn().Shot(nozzle->GetPosition(), target);
}

void TestGun::OnShotNowhere(engine::Vec3 direction, float distance) {
  Spawn().Shot(nozzle->GetPosition(), direction, distance);
}

void TestWeaponsRoot::BuildSetup() {
  // at() throws when the scene has no such component.
  kantrel::Injector::Bind<CamController>(GetInstancedComponents<CamController>().at(0));
  kantrel::Injector::Bind<TapToShootHandler>(GetInstancedComponents<TapToShootHandler>().at(0));
}

void RegisterTestTypes() {
  static std::once_flag once;
  // The registry is global, while every fixture calls this function anew.
  std::call_once(once, [] {
    testing_support::RegisterTestTypes();
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule(kModule);
    registry.Component<TestGun>("Tests.Weapons.TestGun")
        .Base<engine::Behaviour>()
        .Field("ammo", &TestGun::ammo)
        .Field("nozzle", &TestGun::nozzle)
        .Inject(&TestGun::Inject);
    registry.Component<TestWeaponsRoot>("Tests.Weapons.TestWeaponsRoot")
        .Base<kantrel::BaseInjectorSetup>();
  });
}

}  // namespace weapons_test
