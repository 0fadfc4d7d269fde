#include "game/enemies/register_enemies_types.h"

#include "engine/reflect/type_registry.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/enemies/animator_done_listener.h"
#include "game/enemies/animator_extensions.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_bodypart.h"
#include "game/enemies/ragdoll_base.h"
#include "game/enemies/skinned_mesh_dustifier.h"
#include "game/injection/module_names.h"

namespace game {

void RegisterEnemiesTypes(engine::TypeRegistry& registry) {
  using namespace Misc;
  registry.SetModule(kantrel::modules::kGame);

  registry.Component<RagdollBase>("Misc.RagdollBase")
      .Base<engine::Behaviour>()
      .Method("Ragdoll", &RagdollBase::Ragdoll);
  // Authored callbacks and animation events reach the one-argument operations by name.
  registry.Component<AnimatedRagdollEntity>("Misc.AnimatedRagdollEntity")
      .Base<RagdollBase>()
      .Field("eventListener", &AnimatedRagdollEntity::eventListener)
      .Field("animators", &AnimatedRagdollEntity::animators)
      .Method("StateTrigger", &AnimatedRagdollEntity::StateTrigger)
      .Method("Play", static_cast<void (AnimatedRagdollEntity::*)(const std::string&)>(
                          &AnimatedRagdollEntity::Play));
  registry.Class<AnimatorExtensions>("Misc.AnimatorExtensions");
  registry.Component<AnimatorDoneListener>("Misc.AnimatorDoneListener")
      .Base<engine::Behaviour>()
      .Method("Done", &AnimatorDoneListener::Done);
  registry.Component<SkinnedMeshDustifier>("Misc.SkinnedMeshDustifier")
      .Base<engine::Behaviour>()
      .Field("systems", &SkinnedMeshDustifier::systems)
      .Method("Dustify", &SkinnedMeshDustifier::Dustify);

  // Enemies: authored callbacks may kill an enemy outright (the hit record is not used).
  registry.Component<Enemy::BaseEnemy>("Enemy.BaseEnemy")
      .Base<AnimatedRagdollEntity>()
      .Field("hitMap", &Enemy::BaseEnemy::hitMap)
      .Field("hitEffectMap", &Enemy::BaseEnemy::hitEffectMap)
      .Field("rigidbody", &Enemy::BaseEnemy::rigidbody)
      .Field("dustifier", &Enemy::BaseEnemy::dustifier)
      .Method("Kill", [](Enemy::BaseEnemy& enemy, const engine::MethodArg&) {
        enemy.Kill(Weapon::WeaponHit());
      });
  registry.Component<Enemy::EnemyBodypart>("Enemy.EnemyBodypart")
      .Base<engine::Behaviour>()
      .Field("emitHitMarker", &Enemy::EnemyBodypart::emitHitMarker);
}

}  // namespace game
