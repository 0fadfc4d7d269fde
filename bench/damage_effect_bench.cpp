// The cost of one elemental damage effect from the hit on an enemy's zone to its final body
// state: the run's tweens and delayed calls over the frames it lasts (60 frames a second), with
// the enemy's ragdoll switch, shells, particles and dust. Building the enemy is not timed.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/validation/register_all_types.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_bodypart.h"
#include "game/enemies/skinned_mesh_dustifier.h"
#include "game/weapons/acid_bubble_damage_handler.h"
#include "game/weapons/fire_damage_handler.h"
#include "game/weapons/ice_damage_handler.h"
#include "game/weapons/stone_damage_handler.h"

namespace {

using Weapon::Ammo::WeaponAbility;
using namespace Weapon::AmmoEffects;

// Gives the benchmark its end signal: the override only raises a flag and calls nothing of the
// base class, so the object stays in the scene until the benchmark destroys it.
class BenchEnemy : public Enemy::BaseEnemy {
 public:
  bool done = false;

 protected:
  void BodyComplete() override { done = true; }
};

constexpr const char* kController = R"({"parameters": [{"name": "Burning", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}],
    "clips": [{"name": "Idle", "length": 1, "loop": true}]})";

// Creates the object detached, hands it to the parent's transform and only then sets its active
// flag. The returned reference lets callers add components in the same expression.
engine::SceneObject& Child(engine::SceneObject& parent, const char* name, bool active = true) {
  engine::SceneObject& child =
      parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name));
  child.SetActive(active);
  return child;
}

// Plain pointers into objects the engine holds. They must not be used once the root has been
// destroyed.
struct Rig {
  engine::SceneObject* root = nullptr;
  BenchEnemy* enemy = nullptr;
  Enemy::EnemyBodypart* torso = nullptr;
};

// An enemy of eleven bones with a body mesh of three materials and a skinned mesh, its effect
// pieces, and the effect for `ability`.
Rig Build(engine::Engine& eng, WeaponAbility ability) {
  Rig out;
  out.root = &eng.CreateObject("Grunt");
  // The root stays inactive while it is assembled and is switched on as the last step, after the
  // references and maps below are filled. Keep that order when adding parts.
  out.root->SetActive(false);
  out.root->AddComponent<engine::Rigidbody>();
  // Parsed once per process and shared by each enemy built later.
  static const auto controller = engine::ParseAnimationController(kController, "grunt.json");
  out.root->AddComponent<engine::AnimationController>().SetController(controller);
  for (int i = 0; i < 11; ++i) {
    engine::SceneObject& bone = Child(*out.root, "Bone");
    // Bones stand in rows of four, using integer division for the row: bone 5 is at x 0.5, y 0.4,
    // and the last one, bone 10, at x 1.0, y 0.8.
    bone.GetTransform().SetLocalPosition({0.5f * static_cast<float>(i % 4), 0.4f * (i / 4), 0});
    bone.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(0.2f));
    bone.AddComponent<engine::Rigidbody>();
    auto& part = bone.AddComponent<Enemy::EnemyBodypart>();
    if (i == 0) out.torso = &part;
  }
  auto& mesh = Child(*out.root, "Armour").AddComponent<engine::MeshRenderer>();
  mesh.SetMaterials({std::make_shared<engine::Material>("Body"),
                     std::make_shared<engine::Material>("Body"),
                     std::make_shared<engine::Material>("Standard")});
  auto& skin = Child(*out.root, "Skin").AddComponent<engine::SkinnedMeshRenderer>();
  skin.SetMaterials({std::make_shared<engine::Material>("Body")});

  auto looping = [](engine::SceneObject& o) -> engine::ParticleEffect& {
    auto& fx = o.AddComponent<engine::ParticleEffect>();
    fx.looping = true;
    fx.rateOverTime = 60;
    return fx;
  };
  // Starts inactive. The dustifier holds its particle effect, and the stone case below uses the
  // same object as its dust.
  engine::SceneObject& dust = Child(*out.root, "Dust", false);
  auto& dustFx = dust.AddComponent<engine::ParticleEffect>();
  dustFx.playOnAwake = false;
  dustFx.burstCount = 200;
  auto& dustifier = out.root->AddComponent<Misc::SkinnedMeshDustifier>();
  dustifier.systems = {&dustFx};

  engine::SceneObject& effects = Child(*out.root, "Effects");
  ElementalDamageHandler* effect = nullptr;
  // An ability without a case here leaves the effect null, and that null would go into the enemy's
  // hit map.
  switch (ability) {
    case WeaponAbility::Burn: {
      auto& fire = effects.AddComponent<FireDamageHandler>();
      fire.fireFx = &looping(Child(*out.root, "Flames", false));
      effect = &fire;
      break;
    }
    case WeaponAbility::Freeze: {
      auto& ice = effects.AddComponent<IceDamageHandler>();
      ice.iceFx = &looping(Child(*out.root, "Frost", false));
      ice.ice = &Child(*out.root, "Shell", false).GetTransform();
      effect = &ice;
      break;
    }
    case WeaponAbility::Stone: {
      auto& stone = effects.AddComponent<StoneDamageHandler>();
      stone.dustParticleSystem = &dust;
      stone.ice = &Child(*out.root, "Shell", false).GetTransform();
      effect = &stone;
      break;
    }
    // This is the enumerator named Default, not a fallback label: it selects the acid effect.
    case WeaponAbility::Default: {
      auto& acid = effects.AddComponent<AcidBubbleDamageHandler>();
      acid.acidParticleSystem = &Child(*out.root, "Acid", false);
      looping(*acid.acidParticleSystem);
      effect = &acid;
      break;
    }
  }
  out.enemy = &out.root->AddComponent<BenchEnemy>();
  out.enemy->hitMap = {{Weapon::TriggerCallbackPair::HitTarget::Body, *out.torso}};
  // The key must equal the handler set on the hit, since both come from the same benchmark
  // argument.
  out.enemy->hitEffectMap = {{ability, effect}};
  out.enemy->dustifier = &dustifier;
  out.root->SetActive(true);
  return out;
}

void BM_ElementalEffectRun(benchmark::State& state) {
  app::RegisterAllTypes();
  const auto ability = static_cast<WeaponAbility>(state.range(0));
  // One engine serves all iterations, so each enemy is destroyed before the next is built;
  // otherwise the timed frames would step the earlier ones too.
  engine::Engine eng;
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Rig e = Build(eng, ability);
    eng.StepFrames(1);  // the enemy's first frame: its zones listen
    Weapon::WeaponHit hit({0, 1, -5}, {0, 0, 1}, {0, 1, 0});
    hit.handler = ability;
    state.ResumeTiming();

    e.torso->Trigger(hit);
    // The flag is read before each step, so an effect that completed within the trigger call would
    // count no frames. There is no frame limit: the loop relies on the effect reaching
    // BodyComplete.
    while (!e.enemy->done) {
      eng.StepFrames(1);
      ++frames;
    }

    state.PauseTiming();
    eng.DestroyImmediate(e.root);
    state.ResumeTiming();
  }
  // The counter divides the total by the iterations: 360 frames over 3 runs shows as 120.
  state.counters["frames/run"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
// Each argument is an enumerator's number, cast back in the benchmark. A new one also needs a case
// in Build.
BENCHMARK(BM_ElementalEffectRun)
    ->ArgName("ability")
    ->Arg(static_cast<int>(WeaponAbility::Burn))
    ->Arg(static_cast<int>(WeaponAbility::Freeze))
    ->Arg(static_cast<int>(WeaponAbility::Stone))
    ->Arg(static_cast<int>(WeaponAbility::Default))
    ->Unit(benchmark::kMicrosecond);

// The same enemy for the 120 frames of a fire run without a hit: the frames' own cost, to read
// the effect's share off the runs above.
void BM_EnemyFramesWithoutEffect(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::Engine eng;
  Build(eng, WeaponAbility::Burn);
  eng.StepFrames(1);
  // One iteration is 120 frames of the same enemy, so divide the time by 120 before scaling it to
  // another run's frames/run.
  for (auto _ : state) eng.StepFrames(120);
}
BENCHMARK(BM_EnemyFramesWithoutEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
