#pragma once
// TestEnemy: a small enemy for tests. It notes its hooks in a journal ("HitBegin",
// "Ragdoll(true)", "BodyComplete", ...) and, on either completion, dies the way a standard enemy
// does: Ragdoll(true), then it disables itself. EnemyRig builds one with a main rigid body, a
// head and a torso zone, an animation controller with the bool "Burning", a mesh with three
// materials (two "Body", one "Standard") and a skinned mesh with one "Body" material.

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_bodypart.h"

namespace testing_support {

class TestEnemy : public Enemy::BaseEnemy {
 public:
  std::vector<std::string> journal;
  /// Called after every journal line with that line, to look at the state at that moment.
  std::function<void(const std::string&)> onNote;
  /// Whether a completion ragdolls and disables the enemy.
  bool dieOnCompletion = true;

  int Count(const std::string& line) const;

  using BaseEnemy::Body;
  using BaseEnemy::Headshot;

 protected:
  void HitBegin() override { Note("HitBegin"); }
  void HeadshotComplete() override { Complete("HeadshotComplete"); }
  void BodyComplete() override { Complete("BodyComplete"); }
  void OnRagdollSwitch(bool ragdoll) override;

 private:
  void Note(const std::string& line);
  void Complete(const std::string& line);
};

/// Registers "Tests.TestEnemy" (module "Tests") once.
void RegisterTestEnemyTypes();

/// A test enemy named "Grunt" at the origin of the active scene.
struct EnemyRig {
  engine::SceneObject* root = nullptr;
  TestEnemy* enemy = nullptr;
  engine::Rigidbody* body = nullptr;  ///< the main rigid body, on the root
  Enemy::EnemyBodypart* head = nullptr;
  Enemy::EnemyBodypart* torso = nullptr;
  engine::AnimationController* animator = nullptr;
  engine::MeshRenderer* mesh = nullptr;
  engine::SkinnedMeshRenderer* skin = nullptr;

  /// Builds the enemy inactive (head first in its hitMap, then the torso); `setUp` may add
  /// effects and set fields before `Wake`.
  static EnemyRig Build(engine::Engine& engine,
                        const std::function<void(EnemyRig&)>& setUp = nullptr);
  /// Activates the root: the enemy wakes.
  void Wake() const { root->SetActive(true); }
  /// A new child of `parent` (of the root when null).
  engine::SceneObject& Child(const std::string& name, engine::SceneObject* parent = nullptr) const;
  /// Every material of the mesh and the skinned mesh, in that order.
  std::vector<engine::Material*> Materials() const;
};

}  // namespace testing_support
