// The enemy base: what a default hit does and in which order, zones closing after a hit, a
// second shot on a fallen enemy, elemental runs each ending in a completion, Kill, the effect
// map, the main body and the aim point, injection before the first frame, and authoring errors
// reported once without stopping the enemy.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/render/particle_effect.h"
#include "engine/tween/tweens.h"
#include "game/injection/injector.h"
#include "game/weapons/fire_damage_handler.h"
#include "tests/game/enemies/enemies_test_support.h"
#include "tests/support/test_enemy.h"

namespace enemies_test {
namespace {

using engine::Vec3;
using testing_support::EnemyRig;
using testing_support::TestEnemy;
using Weapon::WeaponHit;
using Weapon::Ammo::WeaponAbility;
using Weapon::AmmoEffects::FireDamageHandler;
using Lines = std::vector<std::string>;

WeaponHit Shot(WeaponAbility ability = WeaponAbility::Default, float impulse = 5.0f) {
  WeaponHit hit({0, 1, -5}, {1, 0, 0}, {0, 1, 0});
  hit.impulse = impulse;
  hit.handler = ability;
  return hit;
}

class BaseEnemyTest : public ActorTest {
 protected:
  /// A woken enemy that has had its first frame.
  EnemyRig Ready(const std::function<void(EnemyRig&)>& setUp = nullptr) {
    EnemyRig rig = EnemyRig::Build(Eng(), setUp);
    rig.Wake();
    Frames(1);
    return rig;
  }
  /// A fire effect on child "Flames" of the enemy, mapped to Burn.
  static FireDamageHandler& AddFire(EnemyRig& rig) {
    engine::SceneObject& flames = rig.Child("Flames");
    flames.SetActive(false);
    auto& fx = flames.AddComponent<engine::ParticleEffect>();
    auto& fire = rig.Child("Fire").AddComponent<FireDamageHandler>();
    fire.fireFx = &fx;
    rig.enemy->hitEffectMap = {{WeaponAbility::Burn, &fire}};
    return fire;
  }
  /// Runs frames until the next physics step has run.
  void UntilPhysicsStep() {
    const double before = Eng().GetClock().fixedTime;
    while (Eng().GetClock().fixedTime == before) Frames(1);
  }
  static float Mono(engine::Material* m) { return m->GetFloat("_Mono"); }
};

TEST_F(BaseEnemyTest, ADefaultHitPushesThePartRagdollsCompletesAndPushesTheBodyAStepLater) {
  EnemyRig rig = EnemyRig::Build(Eng());
  rig.Wake();
  // A free bone shows the part's own push: the listener, subscribed before the enemy's first
  // frame, hears the part's event before the enemy's handler.
  auto* bone = rig.torso->GetComponent<engine::Rigidbody>();
  bone->SetKinematic(false);
  bone->SetUseGravity(false);
  TestEnemy& enemy = *rig.enemy;
  rig.torso->OnTriggered().Subscribe([&](WeaponHit hit) {
    enemy.journal.push_back("part event");
    EXPECT_NEAR(bone->GetVelocity().x, 5.0f, 1e-4f);  // the impulse came first
    EXPECT_EQ(hit.handler, WeaponAbility::Default);
  });
  Frames(1);
  enemy.journal.clear();

  const int tweensBefore = engine::tween::ActiveTweenCount();
  int monoTweens = -1;
  int routinesAtCompletion = -1;
  int torsoListenersAtCompletion = -1;
  int tweensAtFall = -1;
  enemy.onNote = [&](const std::string& line) {
    if (line == "Ragdoll(true)" && tweensAtFall < 0)
      tweensAtFall = engine::tween::ActiveTweenCount() - tweensBefore;
    if (line != "BodyComplete") return;
    monoTweens = engine::tween::ActiveTweenCount() - tweensBefore;
    routinesAtCompletion = enemy.RunningRoutineCount();
    torsoListenersAtCompletion = rig.torso->OnTriggered().Count();
    for (engine::Material* m : rig.Materials()) EXPECT_EQ(Mono(m), 0.0f);  // not moved yet
  };
  rig.torso->Trigger(Shot());

  EXPECT_EQ(enemy.journal,
            (Lines{"part event", "HitBegin", "Ragdoll(true)", "BodyComplete", "Ragdoll(true)"}));
  EXPECT_EQ(tweensAtFall, 1);          // the fall's freeze call, before the default effect,
  EXPECT_EQ(monoTweens, 5);            // which ran before the completion
  EXPECT_EQ(routinesAtCompletion, 0);  // the push is started after it
  EXPECT_EQ(torsoListenersAtCompletion, 2);
  EXPECT_EQ(enemy.RunningRoutineCount(), 1);
  EXPECT_EQ(rig.torso->OnTriggered().Count(), 1);  // the enemy's handler is gone
  EXPECT_FALSE(rig.torso->Enabled());
  EXPECT_FALSE(enemy.IsEnabled());

  // The main body gets the shot's direction times its impulse one physics step later.
  EXPECT_EQ(rig.body->GetVelocity().x, 0.0f);
  UntilPhysicsStep();
  EXPECT_NEAR(rig.body->GetVelocity().x, 5.0f, 1e-4f);
  EXPECT_EQ(enemy.RunningRoutineCount(), 0);
  Seconds(1.5);
  for (engine::Material* m : rig.Materials()) EXPECT_FLOAT_EQ(Mono(m), 1.0f);
}

TEST_F(BaseEnemyTest, ASecondShotOnARagdolledEnemyDoesNothing) {
  EnemyRig rig = Ready();
  rig.torso->Trigger(Shot());
  const Lines after = rig.enemy->journal;
  int heard = 0;
  rig.head->OnTriggered().Subscribe([&](WeaponHit) { ++heard; });

  rig.head->Trigger(Shot(WeaponAbility::Default, 9));
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(rig.enemy->journal, after);
  EXPECT_EQ(rig.enemy->RunningRoutineCount(), 1);  // only the first shot's push
}

TEST_F(BaseEnemyTest, AFatalElementalHitMakesTheEnemyDyingAndClosesItToFurtherHits) {
  EnemyRig rig = Ready([](EnemyRig& r) { AddFire(r); });
  TestEnemy& enemy = *rig.enemy;
  enemy.journal.clear();

  rig.torso->Trigger(Shot(WeaponAbility::Burn));
  EXPECT_EQ(enemy.journal, Lines{"HitBegin"});  // the effect ragdolls in its own time
  EXPECT_FALSE(rig.torso->Enabled());           // that zone is closed at once
  EXPECT_EQ(enemy.RunningRoutineCount(), 0);    // and nothing is pushed
  EXPECT_EQ(enemy.Life(), Enemy::EnemyLife::Dying);
  Seconds(0.5);
  // The first fatal hit kills: a shot on the other zone of the burning body does nothing.
  rig.head->Trigger(Shot(WeaponAbility::Burn));
  EXPECT_EQ(enemy.Count("HitBegin"), 1);
  Seconds(2.1);

  // The run falls and completes; the completion (a standard enemy's death) ragdolls once more.
  EXPECT_EQ(enemy.journal, (Lines{"HitBegin", "Ragdoll(true)", "BodyComplete", "Ragdoll(true)"}));
  EXPECT_EQ(enemy.RunningRoutineCount(), 0);
}

TEST_F(BaseEnemyTest, ADefaultShotTakesAnEffectMappedToDefault) {
  EnemyRig rig = Ready([](EnemyRig& r) {
    FireDamageHandler& fire = AddFire(r);
    r.enemy->hitEffectMap = {{WeaponAbility::Default, &fire}};
  });
  rig.enemy->journal.clear();
  rig.head->Trigger(Shot());
  EXPECT_EQ(rig.enemy->journal, Lines{"HitBegin"});
  EXPECT_EQ(rig.enemy->RunningRoutineCount(), 0);
  Seconds(2.1);
  EXPECT_EQ(rig.enemy->Count("HeadshotComplete"), 1);
}

TEST_F(BaseEnemyTest, KillRunsTheDefaultEffectAndTheCompletionOnceAndNeverOnAHitEnemy) {
  EnemyRig rig = Ready();
  rig.enemy->dieOnCompletion = false;
  const int torsoListeners = rig.torso->OnTriggered().Count();
  const int headListeners = rig.head->OnTriggered().Count();
  rig.enemy->journal.clear();
  const int tweensBefore = engine::tween::ActiveTweenCount();

  rig.enemy->Kill(Shot(WeaponAbility::Burn, 20));
  EXPECT_EQ(rig.enemy->Life(), Enemy::EnemyLife::Dying);
  // Through the registry as an authored callback does it: the enemy is dying already.
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(*rig.enemy, "Kill", {}));

  // No ragdoll call of its own, no push, no zone closed.
  EXPECT_EQ(rig.enemy->journal, (Lines{"BodyComplete"}));
  EXPECT_EQ(engine::tween::ActiveTweenCount() - tweensBefore, 4);
  EXPECT_EQ(rig.enemy->RunningRoutineCount(), 0);
  EXPECT_EQ(rig.torso->OnTriggered().Count(), torsoListeners);
  EXPECT_EQ(rig.head->OnTriggered().Count(), headListeners);

  // An enemy that a shot has hit is not killed again.
  EnemyRig other = Ready();
  other.enemy->dieOnCompletion = false;
  other.torso->Trigger(Shot());
  other.enemy->journal.clear();
  other.enemy->Kill(Shot());
  EXPECT_TRUE(other.enemy->journal.empty());
}

TEST_F(BaseEnemyTest, TheEffectMapKeepsTheLaterEntryAndReportsAnEmptyOne) {
  EnemyRig rig = Ready([](EnemyRig& r) {
    FireDamageHandler& first = AddFire(r);
    auto& second = r.Child("Fire2").AddComponent<FireDamageHandler>();
    second.fireFx = first.fireFx;
    r.enemy->hitEffectMap = {{WeaponAbility::Burn, &first},
                             {WeaponAbility::Burn, &second},
                             {WeaponAbility::Stone, nullptr}};
  });
  const auto& effects = rig.enemy->Effects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects.at(WeaponAbility::Burn).Get(), rig.enemy->hitEffectMap[1].Handler());
  EXPECT_EQ(log_.Count("'Grunt' Tests.TestEnemy.hitEffectMap: hitEffectMap entry 2 (Stone) names "
                       "no damage effect; that ability falls back to the default"),
            1);
  // The empty entry does not stop a Stone shot: it falls with the default effect.
  rig.enemy->journal.clear();
  rig.head->Trigger(Shot(WeaponAbility::Stone));
  EXPECT_EQ(rig.enemy->journal,
            (Lines{"HitBegin", "Ragdoll(true)", "HeadshotComplete", "Ragdoll(true)"}));
}

TEST_F(BaseEnemyTest, AnEffectDestroyedBeforeTheHitLeavesTheDefaultFall) {
  EnemyRig rig = Ready([](EnemyRig& r) { AddFire(r); });
  Eng().DestroyImmediate(rig.enemy->hitEffectMap[0].Handler());
  rig.enemy->journal.clear();
  rig.torso->Trigger(Shot(WeaponAbility::Burn));
  EXPECT_EQ(rig.enemy->journal,
            (Lines{"HitBegin", "Ragdoll(true)", "BodyComplete", "Ragdoll(true)"}));
  EXPECT_EQ(rig.enemy->RunningRoutineCount(), 1);
}

TEST_F(BaseEnemyTest, WakeUpTakesTheMainBodyMirrorsItsKinematicStateAndAimsAtTheFirstZone) {
  EnemyRig rig = Ready();
  TestEnemy& enemy = *rig.enemy;
  EXPECT_EQ(enemy.rigidbody.Get(), rig.body);
  EXPECT_TRUE(enemy.Kinematic());  // the actor starts animated
  EXPECT_FALSE(rig.body->UseGravity());
  EXPECT_EQ(enemy.ShootingTarget(), &rig.head->GetTransform());
  EXPECT_EQ(enemy.Dustifier(), nullptr);

  enemy.SetKinematic(false);
  EXPECT_FALSE(enemy.Kinematic());
  EXPECT_FALSE(rig.body->IsKinematic());
  EXPECT_TRUE(rig.body->UseGravity());
  enemy.SetKinematic(true);
  EXPECT_TRUE(rig.body->IsKinematic());
  EXPECT_FALSE(rig.body->UseGravity());

  // An authored main body wins over the root's.
  EnemyRig other = Ready([](EnemyRig& r) {
    r.enemy->rigidbody = r.torso->GetComponent<engine::Rigidbody>();
    r.enemy->hitMap = {{Weapon::TriggerCallbackPair::HitTarget::Body, *r.torso}};
  });
  EXPECT_EQ(other.enemy->rigidbody.Get(), other.torso->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(other.enemy->ShootingTarget(), &other.torso->GetTransform());
  other.head->Trigger(Shot());  // the head is in no zone now: nothing happens
  EXPECT_TRUE(other.enemy->IsEnabled());
  EXPECT_TRUE(Errors().empty());
}

// ---- injection ---------------------------------------------------------------------------------

struct Briefing {
  int orders = 3;
};

/// An enemy that takes a collaborator through Inject and notes whether it had it at its first
/// frame.
class BriefedEnemy : public TestEnemy {
 public:
  void Inject(std::shared_ptr<Briefing> b) { briefing = std::move(b); }
  std::shared_ptr<Briefing> briefing;
  bool briefedAtStart = false;

 protected:
  void Start() override {
    briefedAtStart = briefing != nullptr;
    TestEnemy::Start();
  }
};

constexpr const char* kBriefedModule = "Tests.Enemies";

TEST_F(BaseEnemyTest, TheEnemysObjectIsInjectedAtWakeUpBeforeAnyFirstFrame) {
  static std::once_flag once;
  std::call_once(once, [] {
    testing_support::RegisterTestEnemyTypes();
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule(kBriefedModule);
    registry.Component<BriefedEnemy>("Tests.Enemies.BriefedEnemy")
        .Base<TestEnemy>()
        .Inject(&BriefedEnemy::Inject);
  });
  kantrel::Injector::ResetForTesting();
  kantrel::Injector::AddAssemblies({kBriefedModule});
  auto briefing = std::make_shared<Briefing>();
  kantrel::Injector::Bind<Briefing>(briefing);

  engine::SceneObject& root = CreateInactive("Briefed");
  auto& enemy = root.AddComponent<BriefedEnemy>();
  root.SetActive(true);
  EXPECT_EQ(enemy.briefing, briefing);
  Frames(1);
  EXPECT_TRUE(enemy.briefedAtStart);
  kantrel::Injector::ResetForTesting();
}

// ---- authoring errors --------------------------------------------------------------------------

TEST_F(BaseEnemyTest, AuthoringErrorsAreReportedOnceWithThePathAndTheEnemyKeepsWorking) {
  struct Case {
    const char* name;
    std::function<void(EnemyRig&)> setUp;
    std::vector<std::string> errors;
    bool torsoStillKills;
  };
  using HitTarget = Weapon::TriggerCallbackPair::HitTarget;
  const std::vector<Case> cases = {
      {"empty hit map",
       [](EnemyRig& r) { r.enemy->hitMap.clear(); },
       {"'Grunt' Tests.TestEnemy.hitMap: the hitMap is empty: no shot can reach this enemy"},
       false},
      {"entry without object",
       [](EnemyRig& r) {
         r.enemy->hitMap.insert(r.enemy->hitMap.begin(), Weapon::TriggerCallbackPair{});
       },
       {"'Grunt' Tests.TestEnemy.hitMap: hitMap entry 0 names no object"},
       true},
      {"entry without shoot target",
       [](EnemyRig& r) {
         Weapon::TriggerCallbackPair bare;
         bare.key = HitTarget::Body;
         bare.target = &r.Child("Belt");
         r.enemy->hitMap.insert(r.enemy->hitMap.begin(), bare);
       },
       {"'Grunt' Tests.TestEnemy.hitMap: hitMap entry 0 ('Belt') carries no shoot target (an "
        "Enemy.EnemyBodypart, say)"},
       true},
      {"no main body",
       [this](EnemyRig& r) {
         Eng().DestroyImmediate(r.body);
         r.body = nullptr;
       },
       {"'Grunt' Tests.TestEnemy.rigidbody: no rigidbody is set and the object has none: the enemy "
        "falls without the push of the shot"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    EnemyRig rig = EnemyRig::Build(Eng(), c.setUp);
    rig.Wake();
    Frames(2);
    EXPECT_EQ(Errors(), c.errors);
    // A zone that does not work never makes the aim point null.
    ASSERT_NE(rig.enemy->ShootingTarget(), nullptr);
    rig.torso->Trigger(Shot());
    UntilPhysicsStep();
    Frames(2);
    EXPECT_EQ(rig.enemy->Count("BodyComplete"), c.torsoStillKills ? 1 : 0);
    EXPECT_EQ(Errors(), c.errors);  // once, not again on hits or frames
    Eng().DestroyImmediate(rig.root);
  }
}

}  // namespace
}  // namespace enemies_test
