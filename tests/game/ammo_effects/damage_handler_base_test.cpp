// The default effect (the "_Mono" blend in scaled time and its immediate completion) and the
// effect base: the renderers an effect finds at wake-up, an effect with no enemy above it, and
// the setting that picks the rampage run.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/time.h"
#include "engine/tween/tweens.h"
#include "game/weapons/default_damage_handler.h"
#include "tests/game/ammo_effects/effects_fixture.h"

namespace effects_test {
namespace {

using namespace Weapon::AmmoEffects;

// A material that has no value for the property reads as 0, so a result of 0 means the blend has
// not touched it.
float Mono(const engine::Material* m) {
  return m->GetFloat("_Mono");
}

// The completion has to run inside Handle itself, before any blend step, whereas the blend follows
// the scaled clock. Halving the time scale separates the two clocks.
TEST_F(EffectTest, TheDefaultEffectCallsBackAtOnceAndBlendsEveryMaterialInScaledTime) {
  Build<FireDamageHandler>(WeaponAbility::Burn);
  // A renderer under an inactive child is not the body's.
  engine::SceneObject& spare = rig.Child("Spare");
  // This renderer is added after the enemy woke. The default effect is called without an instance,
  // so it has to leave the renderer out by itself when Handle runs.
  auto& hidden = spare.AddComponent<engine::MeshRenderer>();
  hidden.SetMaterials({std::make_shared<engine::Material>("Body")});
  spare.SetActive(false);
  engine::Time::SetTimeScale(0.5f);

  // The count covers tweens of the whole engine, so the test compares the difference and not the
  // total.
  const int before = engine::tween::ActiveTweenCount();
  int calls = 0;
  DefaultDamageHandler::Handle(*rig.enemy, [&] {
    ++calls;
    // The materials still read 0 here, which shows that the completion comes before the blend has
    // moved at all.
    for (engine::Material* m : rig.Materials()) EXPECT_EQ(Mono(m), 0.0f);
  });
  EXPECT_EQ(calls, 1);
  // Three materials on the mesh, one on the skinned mesh ("Standard" included: the blend does
  // not ask whether a material declares the property).
  EXPECT_EQ(engine::tween::ActiveTweenCount() - before, 4);
  DefaultDamageHandler::Handle(*rig.enemy, nullptr);  // an empty completion is skipped

  Seconds(1.5);  // real seconds: half the blend
  for (engine::Material* m : rig.Materials()) {
    // The bounds are loose on purpose: they show a blend under way without fixing its curve.
    EXPECT_GT(Mono(m), 0.2f);
    EXPECT_LT(Mono(m), 1.0f);
  }
  // In total 3 real seconds have passed, which at scale 0.5 are 1.5 scaled seconds, the full
  // blend. The slack allows for the frame in which the end is seen.
  Seconds(1.5 + kSlack);
  for (engine::Material* m : rig.Materials()) EXPECT_FLOAT_EQ(Mono(m), 1.0f);
  EXPECT_EQ(hidden.GetMaterial()->GetFloat("_Mono"), 0.0f);
}

// The extra objects are added in the tune callback, which runs before the enemy wakes, because the
// effect collects its renderers at wake-up. Added later, they would be missing from the list
// whatever the order.
TEST_F(EffectTest, AnEffectTakesTheEnemysActiveMeshesThenItsSkinnedMeshes) {
  engine::MeshRenderer* late = nullptr;
  FireDamageHandler& fire =
      Build<FireDamageHandler>(WeaponAbility::Burn, Variant::Standalone,
                               [&](FireDamageHandler&, testing_support::EnemyRig& r) {
                                 // Hierarchy order puts the skinned mesh before this mesh; the
                                 // meshes still come first.
                                 late = &r.Child("Backpack").AddComponent<engine::MeshRenderer>();
                                 // The object is switched off before the wake-up, so its renderer
                                 // must not show up among those found.
                                 engine::SceneObject& off = r.Child("Off");
                                 off.AddComponent<engine::MeshRenderer>();
                                 off.SetActive(false);
                               });
  // The references are turned into plain pointers so that one comparison checks identity, order
  // and the absence of extras.
  std::vector<engine::Renderer*> found;
  for (const auto& ref : fire.Renderers()) found.push_back(ref.Get());
  EXPECT_EQ(found, (std::vector<engine::Renderer*>{rig.mesh, late, rig.skin}));
}

TEST_F(EffectTest, AnEffectWithNoEnemyAboveItWorksOnNothingAndStillCallsBack) {
  Build<FireDamageHandler>(WeaponAbility::Burn);
  engine::SceneObject& loose = Create("Loose");
  // The object is active, so the component wakes as soon as it is added, before fireFx could be
  // set. That is why the report about fireFx is expected here.
  auto& fire = loose.AddComponent<FireDamageHandler>();
  EXPECT_TRUE(fire.Renderers().empty());
  EXPECT_EQ(log_.Count("Weapon.AmmoEffects.FireDamageHandler on 'Loose' has no fireFx; the "
                       "effect plays without it"),
            1);
  fire.variant = Variant::Rampage;
  int calls = 0;
  // The enemy to bring down comes from the argument, while the materials to colour come from the
  // effect's own list. With that list empty the enemy still ragdolls but its materials stay white.
  // The rampage run calls back at 0.4 s, so half a second is enough.
  fire.Handle(*rig.enemy, true, [&] { ++calls; });
  Seconds(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Ragdolled());
  for (engine::Material* m : rig.Materials()) EXPECT_EQ(m->GetColor(), engine::Color::White());
}

TEST_F(EffectTest, TheVariantSettingPicksTheRunAndTheHeadshotFlagChangesNothing) {
  FireDamageHandler& fire = Build<FireDamageHandler>(WeaponAbility::Burn);
  EXPECT_EQ(fire.variant, Variant::Standalone);
  // Times are stored in the order the completions arrive, not in the order of the Handle calls, so
  // the run started last comes first: 0.4, 2.0, 2.0.
  std::vector<double> calls;
  const double start = RealNow();
  fire.Handle(*rig.enemy, true, [&] { calls.push_back(RealNow() - start); });
  fire.Handle(*rig.enemy, false, [&] { calls.push_back(RealNow() - start); });
  // The setting is read when a run starts. Changing it now must leave the two runs already under
  // way on their 2 second course.
  fire.variant = Variant::Rampage;
  fire.Handle(*rig.enemy, false, [&] { calls.push_back(RealNow() - start); });
  Seconds(2.5);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NEAR(calls[0], 0.4, kSlack);  // the rampage run
  EXPECT_NEAR(calls[1], 2.0, kSlack);
  EXPECT_NEAR(calls[2], 2.0, kSlack);
}

TEST_F(EffectTest, MissingPiecesAreReportedOnceAndTheRunStillEnds) {
  // The expected errors are compared as a whole list, so a repeated report or a different order
  // fails as well as a missing one.
  struct Case {
    const char* name;
    std::function<void()> build;
    WeaponAbility ability;
    std::vector<std::string> errors;
  };
  // In each build the fixture has already wired the effect's pieces when the callback clears them,
  // and the enemy wakes afterwards, so the effect finds them null from the start.
  const std::vector<Case> cases = {
      {"fire",
       [this] {
         Build<FireDamageHandler>(WeaponAbility::Burn, Variant::Standalone,
                                  [](FireDamageHandler& e, auto&) { e.fireFx = nullptr; });
       },
       WeaponAbility::Burn,
       {"Weapon.AmmoEffects.FireDamageHandler on 'Grunt/Effects' has no fireFx; the effect "
        "plays without it"}},
      {"ice",
       [this] {
         Build<IceDamageHandler>(WeaponAbility::Freeze, Variant::Standalone,
                                 [](IceDamageHandler& e, auto&) {
                                   e.iceFx = nullptr;
                                   e.ice = nullptr;
                                 });
       },
       WeaponAbility::Freeze,
       {"Weapon.AmmoEffects.IceDamageHandler on 'Grunt/Effects' has no iceFx; the effect plays "
        "without it",
        "Weapon.AmmoEffects.IceDamageHandler on 'Grunt/Effects' has no ice; the effect plays "
        "without it"}},
      {"stone",
       [this] {
         Build<StoneDamageHandler>(WeaponAbility::Stone, Variant::Standalone,
                                   [](StoneDamageHandler& e, auto&) {
                                     e.dustParticleSystem = nullptr;
                                     e.ice = nullptr;
                                   });
       },
       WeaponAbility::Stone,
       {"Weapon.AmmoEffects.StoneDamageHandler on 'Grunt/Effects' has no dustParticleSystem; "
        "the effect plays without it",
        "Weapon.AmmoEffects.StoneDamageHandler on 'Grunt/Effects' has no ice; the effect plays "
        "without it"}},
      {"acid bubble",
       [this] {
         // The rampage run is the one chosen here because it hangs the bubble on its anchor and so
         // meets both null fields while it plays.
         Build<AcidBubbleDamageHandler>(WeaponAbility::Default, Variant::Rampage,
                                        [](AcidBubbleDamageHandler& e, auto&) {
                                          e.acidBubbleTemplate = nullptr;
                                          e.acidBubble = nullptr;
                                        });
       },
       WeaponAbility::Default,
       {"Weapon.AmmoEffects.AcidBubbleDamageHandler on 'Grunt/Effects' has no "
        "acidBubbleTemplate; the effect plays without it",
        "Weapon.AmmoEffects.AcidBubbleDamageHandler on 'Grunt/Effects' has no acidBubble; the "
        "effect plays without it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    completions.clear();
    // A negative time makes the next Hit restart the clock; otherwise times would be counted from
    // the previous case's hit.
    hitTime = -1;
    c.build();
    Hit(c.ability);
    // Fire has the longest run in the table at 2.0 s, so by 2.5 s a run that ends at all has
    // called back.
    At(2.5);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(Errors(), c.errors);
    Eng().DestroyImmediate(rig.root);
  }
}

}  // namespace
}  // namespace effects_test
