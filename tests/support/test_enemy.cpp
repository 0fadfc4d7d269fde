/*
 * Builds a small enemy in code and records the hooks called on it. EnemyRig::Build leaves the
 * enemy inactive so that a test can adjust it, and Wake then starts it. From there each hook adds
 * a line to the journal through Note, and a completion hook goes on to ragdoll and disable the
 * enemy unless dieOnCompletion is off.
 */
#include "tests/support/test_enemy.h"

#include <algorithm>
#include <mutex>

#include "engine/animation/animation_controller_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"

namespace testing_support {

int TestEnemy::Count(const std::string& line) const {
  // Lines are compared whole: "Ragdoll" counts nothing, while "Ragdoll(true)" does.
  return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

void TestEnemy::OnRagdollSwitch(bool ragdoll) {
  // The base class switches first, so onNote sees the state after its part of the switch.
  BaseEnemy::OnRagdollSwitch(ragdoll);
  Note(ragdoll ? "Ragdoll(true)" : "Ragdoll(false)");
}

void TestEnemy::Note(const std::string& line) {
  journal.push_back(line);
  if (onNote) onNote(line);
}

void TestEnemy::Complete(const std::string& line) {
  // Noted before the enemy dies, so onNote sees it still enabled and the completion line comes
  // ahead of what Ragdoll causes.
  Note(line);
  if (!dieOnCompletion) return;
  Ragdoll(true);
  SetEnabled(false);
}

void RegisterTestEnemyTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule("Tests");
    registry.Component<TestEnemy>("Tests.TestEnemy")
        .Base<Enemy::BaseEnemy>()
        .Field("dieOnCompletion", &TestEnemy::dieOnCompletion);
  });
}

namespace {

constexpr const char* kController = R"({"parameters": [{"name": "Burning", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}],
    "clips": [{"name": "Idle", "length": 1, "loop": true}]})";

std::shared_ptr<engine::Material> Mat(const std::string& shader, const std::string& name) {
  return std::make_shared<engine::Material>(shader, name);
}

}  // namespace

engine::SceneObject& EnemyRig::Child(const std::string& name, engine::SceneObject* parent) const {
  engine::SceneObject& under = parent != nullptr ? *parent : *root;
  // The new object goes straight from detached to its parent and never stands alone in the scene.
  // Without a parent argument it needs root to be set.
  return under.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name));
}

EnemyRig EnemyRig::Build(engine::Engine& engine, const std::function<void(EnemyRig&)>& setUp) {
  RegisterTestEnemyTypes();
  EnemyRig rig;
  rig.root = &engine.CreateObject("Grunt");
  // Inactive from here until Wake, so the components and fields added below, and by setUp, are in
  // place when the enemy wakes.
  rig.root->SetActive(false);
  rig.body = &rig.root->AddComponent<engine::Rigidbody>();
  rig.animator = &rig.root->AddComponent<engine::AnimationController>();
  rig.animator->SetController(engine::ParseAnimationController(kController, "grunt.json"));

  engine::SceneObject& head = rig.Child("Head");
  // The head covers heights 1.55 to 1.85 and the torso below it 0.8 to 1.4, so the two zones do
  // not overlap.
  head.GetTransform().SetLocalPosition({0, 1.7f, 0});
  head.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
  head.AddComponent<engine::Rigidbody>();
  rig.head = &head.AddComponent<Enemy::EnemyBodypart>();

  engine::SceneObject& torso = rig.Child("Torso");
  torso.GetTransform().SetLocalPosition({0, 1.1f, 0});
  torso.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.6f, 0.3f});
  torso.AddComponent<engine::Rigidbody>();
  rig.torso = &torso.AddComponent<Enemy::EnemyBodypart>();

  rig.mesh = &rig.Child("Armour").AddComponent<engine::MeshRenderer>();
  rig.mesh->SetMaterials({Mat("Body", "Plate"), Mat("Body", "Strap"), Mat("Standard", "Visor")});
  rig.skin = &rig.Child("Skin").AddComponent<engine::SkinnedMeshRenderer>();
  rig.skin->SetMaterials({Mat("Body", "Flesh")});

  // Added after the zones because its hitMap refers to both.
  rig.enemy = &rig.root->AddComponent<TestEnemy>();
  rig.enemy->hitMap = {{Weapon::TriggerCallbackPair::HitTarget::Head, *rig.head},
                       {Weapon::TriggerCallbackPair::HitTarget::Body, *rig.torso}};
  // The rig is a local returned by value, so setUp may keep the pointers in it but not a reference
  // to the rig itself.
  if (setUp) setUp(rig);
  return rig;
}

std::vector<engine::Material*> EnemyRig::Materials() const {
  // The pointers own nothing and rely on the renderers keeping their materials. For an unchanged
  // rig the order is Plate, Strap, Visor, Flesh.
  std::vector<engine::Material*> out;
  for (const auto& m : mesh->GetMaterials()) out.push_back(m.get());
  for (const auto& m : skin->GetMaterials()) out.push_back(m.get());
  return out;
}

}  // namespace testing_support
