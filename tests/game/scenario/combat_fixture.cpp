/*
 * Assembles the enemies and squads that the combat step tests play against, and the weapon that
 * records their shots. Grunts and squads are built inactive, filled in and then activated, so
 * their components wake with the fields already set. The grunts' weapons share the fixture's one
 * shot list, so Shooters can read back the firing order across a whole squad.
 */
#include "tests/game/scenario/combat_fixture.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/enemies/enemy_bodypart.h"

namespace scenario_test {

namespace {

engine::SceneObject& ChildOf(engine::SceneObject& parent, const std::string& name,
                             const engine::Vec3& local) {
  // The child is adopted before its position is set, so local is an offset from the parent: the
  // head of a grunt at (2, 0, 10) ends up at (2, 1.7, 10).
  engine::SceneObject& child =
      parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name));
  child.GetTransform().SetLocalPosition(local);
  return child;
}

}  // namespace

void NotingWeapon::Fire(IShootTarget&) {
  // The gun hangs under the grunt, so the parent's name is the enemy's name. A weapon on an object
  // without a parent is noted under its own name.
  const engine::SceneObject* owner = GetSceneObject().Parent();
  notes->push_back(
      {owner != nullptr ? owner->GetName() : GetName(), engine::Engine::Current().GetClock().time});
}

Enemy::GenericEnemy& CombatStepsTest::Grunt(const std::string& name, float x) {
  using HitTarget = Weapon::TriggerCallbackPair::HitTarget;
  engine::SceneObject& root = Create(name);
  root.SetActive(false);
  root.GetTransform().SetPosition({x, 0, 10});
  auto& body = root.AddComponent<engine::Rigidbody>();

  engine::SceneObject& head = ChildOf(root, "Head", {0, 1.7f, 0});
  head.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
  head.AddComponent<engine::Rigidbody>();
  auto& headZone = head.AddComponent<Enemy::EnemyBodypart>();
  engine::SceneObject& torso = ChildOf(root, "Torso", {0, 1.1f, 0});
  torso.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.6f, 0.3f});
  torso.AddComponent<engine::Rigidbody>();
  auto& torsoZone = torso.AddComponent<Enemy::EnemyBodypart>();
  engine::SceneObject& gun = ChildOf(root, "Gun", {0.3f, 1.2f, 0.4f});
  auto& weapon = gun.AddComponent<NotingWeapon>();
  weapon.notes = shots;
  weapon.nozzle = &gun.GetTransform();

  auto& enemy = root.AddComponent<Enemy::GenericEnemy>();
  enemy.hitMap = {{HitTarget::Head, headZone}, {HitTarget::Body, torsoZone}};
  enemy.rigidbody = &body;
  enemy.weapon = &weapon;
  root.SetActive(true);
  return enemy;
}

Squad CombatStepsTest::MakeSquad(const std::vector<Enemy::GenericEnemy*>& members,
                                 float shootDelay) {
  Squad squad;
  squad.object = &Create("Squad");
  squad.object->SetActive(false);
  squad.group = &squad.object->AddComponent<Enemy::EnemyGroup>();
  // The order of members becomes the group's order, which the shooting chain follows.
  for (Enemy::GenericEnemy* member : members) squad.group->group.emplace_back(member);
  squad.step = &squad.object->AddComponent<CustomScenarioSteps::EnemyGroupShootingStep>();
  squad.step->shootDelay = shootDelay;
  squad.object->SetActive(true);
  return squad;
}

std::vector<std::string> CombatStepsTest::Shooters() const {
  std::vector<std::string> names;
  for (const ShotNote& note : *shots) names.push_back(note.enemy);
  return names;
}

}  // namespace scenario_test
