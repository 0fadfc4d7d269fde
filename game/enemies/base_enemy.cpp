/*
 * Carries an enemy from wake-up through its first hit to its death. Awake prepares the body, the
 * effect table and the aim point, and Start subscribes to the hit zones. A zone's hit then runs
 * through OnZoneHit to Body or Headshot and on to Hit, which starts the dying and picks either an
 * elemental handler or the default ragdoll death. The state in `life_` guards the whole path: it
 * moves from Alive to Dying to Dead, or straight to Dead, and never back here.
 */
#include "game/enemies/base_enemy.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/injection/injector.h"
#include "game/weapons/default_damage_handler.h"
#include "game/weapons/elemental_damage_handler.h"

namespace Enemy {

using Weapon::TriggerCallbackPair;
using HitTarget = Weapon::TriggerCallbackPair::HitTarget;

void BaseEnemy::Awake() {
  AnimatedRagdollEntity::Awake();
  if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
  if (engine::Rigidbody* body = rigidbody.Get()) {
    kinematic_ = body->IsKinematic();
    body->SetUseGravity(!kinematic_);
  }
  // When two records share a key, the later one wins. A record without a handler is left out, so
  // hits of that kind get the default death.
  for (const Weapon::HitEffectorRecord& record : hitEffectMap)
    if (record.handler) effects_[record.key] = record.handler;
  // The enemy's own collaborators (the player, for enemies that look for one) are in place
  // before any first frame.
  kantrel::Injector::InjectToSceneObject(GetSceneObject(), false);

  // Only the first zone decides the aim point; with no zones, or none given by that target, the
  // enemy's own transform serves.
  IShootTarget* first = hitMap.empty() ? nullptr : hitMap.front().Target();
  engine::Transform* aim = first != nullptr ? first->Target() : nullptr;
  shootingTarget_ = aim != nullptr ? aim : &GetTransform();
}

void BaseEnemy::Start() {
  const engine::Ref<BaseEnemy> self(this);
  for (const TriggerCallbackPair& entry : hitMap) {
    IShootTarget* target = entry.Target();
    if (target == nullptr) continue;  // reported at wake-up
    const size_t index = zones_.size();
    HitZone& zone = zones_.emplace_back();
    zone.target = target;
    zone.key = entry.key;
    // The lambda keeps an index and a Ref instead of pointers: `zones_` is still growing in this
    // loop, and the enemy may be gone when the target fires.
    zone.subscription = target->OnTriggered().Subscribe([self, index](Weapon::WeaponHit hit) {
      if (BaseEnemy* enemy = self.Get()) enemy->OnZoneHit(index, hit);
    });
  }
}

void BaseEnemy::OnZoneHit(size_t index, const Weapon::WeaponHit& hit) {
  // The first fatal hit kills: a dying or dead body takes no more hits.
  if (!IsAlive()) return;
  // Copied, so the target and subscription stay usable below whatever the hit's reactions do to
  // `zones_`.
  const HitZone zone = zones_[index];
  // True would keep the zone open for further hits. Body and Headshot here return false, so the
  // zone is unsubscribed and disabled.
  const bool open = zone.key == HitTarget::Body ? Body(hit) : Headshot(hit);
  if (open) return;
  if (IShootTarget* target = zone.target.Get()) {
    target->OnTriggered().Unsubscribe(zone.subscription);
    target->SetEnabled(false);
  }
}

bool BaseEnemy::Headshot(Weapon::WeaponHit hit) {
  Hit(hit, true);
  return false;
}

bool BaseEnemy::Body(Weapon::WeaponHit hit) {
  Hit(hit, false);
  return false;
}

void BaseEnemy::Hit(const Weapon::WeaponHit& hit, bool headshot) {
  BeginDying();
  HitBegin();
  const engine::Ref<BaseEnemy> self(this);
  std::function<void()> completion;
  if (headshot)
    completion = [self] {
      if (BaseEnemy* enemy = self.Get()) enemy->HeadshotComplete();
    };
  else
    completion = [self] {
      if (BaseEnemy* enemy = self.Get()) enemy->BodyComplete();
    };

  // An unknown key and a handler that no longer exists both fall through to the default death.
  // `completion` is moved only on the branch that returns, so it is still intact further down.
  auto found = effects_.find(hit.handler);
  if (found != effects_.end()) {
    if (Weapon::AmmoEffects::ElementalDamageHandler* effect = found->second.Get()) {
      effect->Handle(*this, headshot, std::move(completion));
      return;
    }
  }
  Ragdoll(true);
  Weapon::AmmoEffects::DefaultDamageHandler::Handle(*this, completion);
  engine::StartRoutine(*this, Impulse(hit.dir * hit.impulse));
}

// The velocity is taken by value because the coroutine outlives the caller's expression. The body
// is looked up after the wait, as it may have gone by then.
engine::Routine BaseEnemy::Impulse(engine::Vec3 velocityChange) {
  co_await engine::PhysicsStep();
  if (engine::Rigidbody* body = rigidbody.Get())
    body->AddForce(velocityChange, engine::ForceMode::VelocityChange);
}

// Skips the hit reactions, the effect table and the ragdoll impulse. The default handler gets an
// empty completion because BodyComplete is called directly, and a second Kill stops at BeginDying.
void BaseEnemy::Kill(Weapon::WeaponHit /*hit*/) {
  if (!BeginDying()) return;
  Weapon::AmmoEffects::DefaultDamageHandler::Handle(*this, {});
  BodyComplete();
}

bool BaseEnemy::BeginDying() {
  if (life_ != EnemyLife::Alive) return false;
  life_ = EnemyLife::Dying;
  StopShooting();
  return true;
}

// The state is set before Died is raised, so a listener that calls back in gets false and the
// event is not raised twice. Shooting is stopped here only when the Dying step, which already does
// it, was skipped.
bool BaseEnemy::MarkDead() {
  if (life_ == EnemyLife::Dead) return false;
  const bool wasAlive = life_ == EnemyLife::Alive;
  life_ = EnemyLife::Dead;
  if (wasAlive) StopShooting();
  Died.Raise(*this);
  return true;
}

void BaseEnemy::CloseHitZones() {
  for (HitZone& zone : zones_) {
    if (IShootTarget* target = zone.target.Get()) {
      target->OnTriggered().Unsubscribe(zone.subscription);
      target->SetEnabled(false);
    }
  }
}

FastIKFabric* BaseEnemy::SetUpArmSolver(FastIKFabric* solver) {
  if (solver == nullptr) return nullptr;
  FastIKFabric* usable = solver;
  // A solver that cannot take a target or build its chain would throw at every aim; it is
  // reported here once and left switched off instead.
  try {
    // The enemy's own transform stands in as a target so that Init can be tried now.
    solver->SetTarget(&GetTransform());
    solver->Init();
  } catch (const engine::EngineError& error) {
    engine::Log::Error("Enemy '" + engine::HierarchyPath(GetSceneObject()) +
                           "': its arm solver cannot be used: " + error.what(),
                       this);
    usable = nullptr;
  }
  solver->SetEnabled(false);
  return usable;
}

// Removed covers an enemy destroyed before it was marked dead, including one still dying; a scene
// being unloaded raises nothing.
void BaseEnemy::OnDestroy() {
  if (life_ == EnemyLife::Dead) return;
  const engine::Scene* scene = GetSceneObject().GetScene();
  if (scene != nullptr && scene->IsUnloading()) return;
  Removed.Raise(*this);
}

void BaseEnemy::SetKinematic(bool value) {
  kinematic_ = value;
  if (engine::Rigidbody* body = rigidbody.Get()) {
    body->SetKinematic(value);
    body->SetUseGravity(!value);
  }
}

}  // namespace Enemy
