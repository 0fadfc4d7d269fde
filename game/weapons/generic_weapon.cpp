#include "game/weapons/generic_weapon.h"

#include <typeindex>

#include "engine/assets/instantiate.h"
#include "engine/core/scene_object.h"
#include "game/injection/injector.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace Weapon {

void GenericWeapon::Awake() {
  ammoCount_ = magSize;
  // The scene pass never reaches a weapon spawned later (an enemy's gun in a level copy), so
  // every weapon takes its collaborators at its own wake-up, under its run-time type. For a gun
  // the pass has injected already this only moves the subscription.
  kantrel::Injector::InjectToCmp(std::type_index(typeid(*this)), *this);
}

void GenericWeapon::Inject(TapToShootHandler* tapToShootHandler) {
  // The scene pass injects a derived weapon once per weapon type it is, and the weapon injects
  // itself again at wake-up; one subscription is enough for one refill per StateChanged(true).
  // The same handler keeps the subscription where it is: moving it behind other listeners
  // would let them hear the switch before the refill.
  if (tapToShootHandler != nullptr && tapToShootHandler == tapToShootHandler_.Get()) return;
  if (TapToShootHandler* previous = tapToShootHandler_.Get())
    previous->StateChanged.Unsubscribe(this, &GenericWeapon::OnShootingStateChanged);
  tapToShootHandler_ = tapToShootHandler;
  if (tapToShootHandler != nullptr)
    tapToShootHandler->StateChanged.Subscribe(this, &GenericWeapon::OnShootingStateChanged);
}

void GenericWeapon::OnShootingStateChanged(bool active) {
  if (active) ResetAmmo();
}

void GenericWeapon::ResetAmmo() {
  ammoCount_ = magSize;
  AmmoChanged.Raise(magSize);
}

void GenericWeapon::Fire(IShootTarget& target) {
  if (target.Enabled() && ammoCount_ != 0)
    engine::StartRoutine(*this, LateShot(engine::Ref<IShootTarget>(&target)));
}

void GenericWeapon::Fire(const engine::Vec3& direction, float distance) {
  if (ammoCount_ != 0) engine::StartRoutine(*this, LateShot(direction, distance));
}

engine::Routine GenericWeapon::LateShot(engine::Ref<IShootTarget> target) {
  co_await engine::EndOfFrame();
  co_await engine::EndOfFrame();
  IShootTarget* aimed = target.Get();
  if (aimed == nullptr || !SpendBullet()) co_return;
  Ammo::GenericAmmo& piece = SpawnAmmo();
  piece.Shot(nozzle->GetPosition(), *aimed);
}

engine::Routine GenericWeapon::LateShot(engine::Vec3 direction, float distance) {
  co_await engine::EndOfFrame();
  co_await engine::EndOfFrame();
  if (!SpendBullet()) co_return;
  const engine::Vec3 from = nozzle->GetPosition();
  Ammo::GenericAmmo& piece = SpawnAmmo();
  piece.Shot(from, direction, distance);
}

bool GenericWeapon::SpendBullet() {
  // Counting and reporting go together: without a listener nothing is spent.
  if (AmmoChanged.Empty()) return true;
  if (ammoCount_ <= 0) return false;
  --ammoCount_;
  AmmoChanged.Raise(ammoCount_);
  return true;
}

Ammo::GenericAmmo& GenericWeapon::SpawnAmmo() {
  Ammo::GenericAmmo& piece = engine::Instantiate(*ammo);
  piece.GetTransform().SetPositionAndRotation(nozzle->GetPosition(), nozzle->GetRotation());
  return piece;
}

}  // namespace Weapon
