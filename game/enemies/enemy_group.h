#pragma once
// EnemyGroup: standard enemies of one encounter that react together.
//
// - Hive sight: the first time a member sees the character, the whole group is alerted
//   `hiveSightDelay` seconds of real time later (members not alerted yet turn to the character
//   without a first shot of their own). Each member can start that at most once.
// - Shooting chain: when a member's own first shot comes due, the group stops listening to
//   sightings and first shots, discards that member from the chain (and from Count), and
//   `hiveSightDelay` seconds of scaled time later starts asking the other members to shoot, one
//   every `hiveSightDelay` seconds, until the chain has no member left. NextShot draws from the
//   same chain (the scenario's shooting step calls it), so each member shoots through the chain
//   at most once; a member that is dying or dead has lost its turn and is passed over.
// - Kill switches: the first hit on any of the `killswitches` props kills every member.
//   Breaking a prop without a shot (BaseProp::Break) raises no hit and kills nobody.
// - Group death: GroupDead (from EnemyGroupInternal).

#include <vector>

#include "engine/core/ref.h"
#include "engine/runtime/routine.h"
#include "engine/tween/tween.h"
#include "game/enemies/base_prop.h"
#include "game/enemies/enemy_group_internal.h"
#include "game/weapons/weapon_hit.h"

class PlayerCharacter;

namespace Enemy {

class EnemyGroup : public EnemyGroupInternal {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// Props whose hit kills the whole group.
  std::vector<engine::Ref<BaseProp>> killswitches;
  /// Real seconds from the first sighting to the hive sight; also the pace (scaled seconds) of
  /// the group's own shooting chain.
  float hiveSightDelay = 1.5f;

  /// Alerts the members not alerted yet (every member, discarded ones included, with
  /// `forceAll`): each living one takes `target` as its character and enters the seeing state
  /// without a first shot of its own, unless its own first shot is pending; dying and dead
  /// members stay as they are. Afterwards no member counts as not alerted.
  void SetTargetPlayer(PlayerCharacter* target, bool forceAll);
  /// One step of the shooting chain: the next living member that exists and is not discarded is
  /// asked to shoot. False when the chain has no member left (also before wake-up).
  bool NextShot();

  /// Members not alerted by the group yet, in group order.
  const std::vector<engine::Ref<GenericEnemy>>& Idle() const { return idle_; }
  /// The pending hive sight (a default handle before the first sighting).
  const engine::tween::Tween& HiveSightTween() const { return hiveSightTween_; }
  /// Whether the group's own shooting chain has been started.
  bool ChainStarted() const { return chainStarted_; }

 protected:
  /// EnemyGroupInternal's wake-up (its death listener comes first on every member), then the
  /// group's listeners on every member and kill switch.
  void Awake() override;

 private:
  void OnEnemyDead(GenericEnemy& enemy);
  void OnEnemySeeVictim(GenericEnemy& sender, PlayerCharacter* victim);
  void OnEnemyAutoshot(GenericEnemy& enemy);
  void OnKillswitchTrigger(Weapon::WeaponHit hit);
  engine::Routine ShootingChainAutostart();

  std::vector<engine::Ref<GenericEnemy>> idle_;
  engine::tween::Tween hiveSightTween_;
  bool chainStarted_ = false;
};

}  // namespace Enemy
