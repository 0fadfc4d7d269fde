// The four elemental effects in both runs: when each calls back, in which order it falls, and
// the body it leaves; then the stages of each effect in real and scaled time, its colours and
// shells, and independent runs of one effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/game/ammo_effects/effects_fixture.h"
#include "tests/support/expect_near.h"

namespace effects_test {
namespace {

using engine::Color;
using engine::Vec3;
using testing_support::ExpectNear;
using namespace Weapon::AmmoEffects;
using Lines = std::vector<std::string>;

// Compares channel by channel with a tolerance, for colours that come out of arithmetic or are
// written here as rounded decimals. The waits below compare whole colours exactly instead, because
// a finished fade has to land on its end value.
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// ---- every run ---------------------------------------------------------------------------------

TEST_F(EffectTest, EveryRunCallsBackOnTimeInItsOrderAndLeavesItsBody) {
  // One row of the table. `build` hides which effect type is made, so effects of different classes
  // can share one loop, and `journal` fixes the order of events as well as their presence.
  struct Case {
    const char* name;
    std::function<void(Variant)> build;
    WeaponAbility ability;
    Variant variant;
    double callbackAt;  // real seconds after the hit
    Lines journal;      // from the hit to the end
    bool ragdolled;     // else animated
    bool burning;
  };
  const auto fire = [this](Variant v) { Build<FireDamageHandler>(WeaponAbility::Burn, v); };
  const auto ice = [this](Variant v) { Build<IceDamageHandler>(WeaponAbility::Freeze, v); };
  const auto stone = [this](Variant v) { Build<StoneDamageHandler>(WeaponAbility::Stone, v); };
  const auto acid = [this](Variant v) {
    Build<AcidBubbleDamageHandler>(WeaponAbility::Default, v);
  };
  // The enemy notes its fall and its completion as separate lines, so comparing whole journals
  // tells a body that drops before the callback from one that drops after it.
  const Lines fallThenBack{"HitBegin", "Ragdoll(true)", "BodyComplete"};
  const Lines backThenFall{"HitBegin", "BodyComplete", "Ragdoll(true)"};
  const std::vector<Case> cases = {
      {"fire", fire, WeaponAbility::Burn, Variant::Standalone, 2.0, fallThenBack, true, true},
      {"fire rampage", fire, WeaponAbility::Burn, Variant::Rampage, 0.4, fallThenBack, true, false},
      {"ice",
       ice,
       WeaponAbility::Freeze,
       Variant::Standalone,
       1.2,
       {"HitBegin", "BodyComplete", "Ragdoll(false)"},
       false,
       true},
      {"ice rampage", ice, WeaponAbility::Freeze, Variant::Rampage, 0.2, fallThenBack, true, false},
      {"stone", stone, WeaponAbility::Stone, Variant::Standalone, 0.8, fallThenBack, true, true},
      {"stone rampage", stone, WeaponAbility::Stone, Variant::Rampage, 0.4, backThenFall, true,
       false},
      {"acid",
       acid,
       WeaponAbility::Default,
       Variant::Standalone,
       1.3,
       {"HitBegin", "BodyComplete"},
       false,
       false},
      {"acid rampage",
       acid,
       WeaponAbility::Default,
       Variant::Rampage,
       1.75,
       {"HitBegin", "BodyComplete"},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one fixture. `Hit` starts the clock and clears the journal only while
    // `hitTime` is negative, so without this reset the second row would be timed from the first
    // row's hit.
    completions.clear();
    hitTime = -1;
    c.build(c.variant);
    Hit(c.ability);
    EXPECT_EQ(rig.enemy->journal, Lines{"HitBegin"});  // nothing falls in the hit itself
    // The extra half second leaves room for what follows the callback, such as the late fall of
    // the stone rampage, and would also expose a second completion.
    At(c.callbackAt + 0.5);
    ASSERT_EQ(completions.size(), 1u);
    // The bounds are lopsided on purpose: a callback may be seen up to a frame late, but not early
    // beyond rounding. For fire that means from 2.0 to 2.0 plus `kSlack`.
    EXPECT_GE(completions[0], c.callbackAt - 1e-6);
    EXPECT_LE(completions[0], c.callbackAt + kSlack);
    EXPECT_EQ(rig.enemy->journal, c.journal);
    EXPECT_EQ(Ragdolled(), c.ragdolled);
    // Not a repeat of the check above: a body switched halfway, say with dynamic bones but the
    // controller still on, is neither ragdolled nor animated.
    EXPECT_EQ(Animated(), !c.ragdolled);
    EXPECT_EQ(Burning(), c.burning);
    EXPECT_TRUE(Errors().empty());
    // Clears the scene for the next row. From here `rig` refers to a destroyed enemy until the
    // next `Build` replaces it.
    Eng().DestroyImmediate(rig.root);
  }
}

// ---- fire --------------------------------------------------------------------------------------

TEST_F(EffectTest, FireLightsTheFlamesCharsEveryMaterialAndStopsTheFlamesAtTheFall) {
  Build<FireDamageHandler>(WeaponAbility::Burn);
  Hit(WeaponAbility::Burn);
  EXPECT_TRUE(pieces.flames->GetSceneObject().IsActiveSelf());
  EXPECT_TRUE(Burning());
  // Three materials on one renderer and one on the skinned mesh: all of them char.
  const double charred = Until([&] {
    // One material that is not yet black in both colours keeps the wait going, so `charred` is the
    // moment the last of them arrives.
    for (engine::Material* m : rig.Materials())
      if (m->GetColor("_Color") != Color::Black() ||
          m->GetColor("_EmissionColor") != Color::Black())
        return false;
    return true;
  });
  // If the colours never got there, `Until` would give up and return 1e9, so a stuck fade fails
  // here instead of hanging the test.
  EXPECT_NEAR(charred, 0.4, kSlack);
  Frames(1);
  EXPECT_TRUE(pieces.flames->IsEmitting());
  // `At` stops on the first frame at or past the given time, so the margin of 0.05 has to be
  // longer than a frame for this look to come before the fall.
  At(2.0 - 0.05);
  EXPECT_TRUE(pieces.flames->IsEmitting());
  EXPECT_FALSE(Ragdolled());
  At(2.0 + kSlack);
  EXPECT_FALSE(pieces.flames->IsEmitting());
  EXPECT_TRUE(Ragdolled());
}

TEST_F(EffectTest, UnderHalfTimeTheFireStillFallsAfterTwoRealSecondsButCharsSlower) {
  Build<FireDamageHandler>(WeaponAbility::Burn);
  // Set after `Build` and before the hit, so the whole run, from its first stage on, plays at half
  // speed.
  engine::Time::SetTimeScale(0.5f);
  Hit(WeaponAbility::Burn);
  engine::Material& plate = *rig.mesh->GetMaterials()[0];
  const double charred = Until([&] { return plate.GetColor("_Color") == Color::Black(); });
  // The charring takes 0.4 scaled seconds, which at scale 0.5 is 0.4 / 0.5 = 0.8 real seconds.
  EXPECT_NEAR(charred, 0.8, 2 * kSlack);
  // A fall counted in scaled time would come at 2.0 / 0.5 = 4.0 real seconds, and `completions`
  // would still be empty here.
  At(2.5);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_NEAR(completions[0], 2.0, kSlack);
}

// ---- ice ---------------------------------------------------------------------------------------

TEST_F(EffectTest, IceGrowsItsShellFreezesThePoseAndLeavesTheDeadBodyStandingAndClosed) {
  Build<IceDamageHandler>(WeaponAbility::Freeze);
  // The completion is a standard enemy's death: it ragdolls and disables the enemy.
  rig.enemy->dieOnCompletion = true;
  Hit(WeaponAbility::Freeze);
  EXPECT_TRUE(pieces.frost->GetSceneObject().IsActiveSelf());
  EXPECT_TRUE(pieces.iceShell->GetSceneObject().IsActiveSelf());
  // Checked before any frame runs: the hit itself has to shrink the shell to nothing, or it would
  // show at full size before it grows.
  ExpectNear(pieces.iceShell->GetLocalScale(), Vec3(0.0f));

  const Color frozen = IceDamageHandler::FrozenEmission();
  ExpectColor(frozen,
              {0.0f, 0.16015625f * 4.53f / 0.3046875f, 0.75390625f * 4.53f / 0.3046875f, 1});
  // The same colour as rounded decimals. The exact blue is about 11.20885, some 0.00015 away from
  // 11.209, so the default tolerance of 1e-4 would be too tight.
  ExpectColor(frozen, {0.0f, 2.381f, 11.209f, 1.0f}, 1e-3f);
  const double coloured = Until([&] {
    for (engine::Material* m : rig.Materials())
      if (m->GetColor("_Color") != Color::White() || m->GetColor("_EmissionColor") != frozen)
        return false;
    return true;
  });
  EXPECT_NEAR(coloured, 0.2, kSlack);
  // The match is exact, so growth that ended just short of 1.2 would time out. Each `Until` goes
  // on from the present frame but returns the time since the hit, so the waits must follow the
  // order of the stages: 0.2, 1.0, 1.2.
  const double grown = Until([&] { return pieces.iceShell->GetLocalScale() == Vec3(1, 1.2f, 1); });
  EXPECT_NEAR(grown, 1.0, kSlack);
  const double stopped = Until([&] { return rig.animator->GetSpeed() == 0.0f; });
  EXPECT_NEAR(stopped, 1.2, kSlack);

  At(1.2 + kSlack);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_FALSE(pieces.frost->IsEmitting());
  // The death fell, then the ice put the frozen body back on its feet: kinematic bones and the
  // controller on at speed 0, but every zone closed, as the body is dead.
  EXPECT_EQ(rig.enemy->journal,
            (Lines{"HitBegin", "BodyComplete", "Ragdoll(true)", "Ragdoll(false)"}));
  EXPECT_TRUE(Animated());
  EXPECT_EQ(rig.animator->GetSpeed(), 0.0f);
  EXPECT_FALSE(rig.head->Enabled());
  EXPECT_FALSE(rig.torso->Enabled());
}

TEST_F(EffectTest, TheIceRampageFreezesInAFifthOfASecondWithoutAShell) {
  Build<IceDamageHandler>(WeaponAbility::Freeze, Variant::Rampage);
  Hit(WeaponAbility::Freeze);
  EXPECT_TRUE(pieces.frost->IsEmitting());
  const double stopped = Until([&] { return rig.animator->GetSpeed() == 0.0f; });
  EXPECT_NEAR(stopped, 0.2, kSlack);
  At(0.2 + kSlack);
  EXPECT_FALSE(pieces.frost->IsEmitting());
  // The shell is wired to the effect in both variants, so its staying inactive is the rampage's
  // own choice and not a missing reference.
  EXPECT_FALSE(pieces.iceShell->GetSceneObject().IsActiveSelf());
  ExpectColor(rig.skin->GetMaterial()->GetColor("_EmissionColor"),
              IceDamageHandler::FrozenEmission());
}

// ---- stone -------------------------------------------------------------------------------------

TEST_F(EffectTest, StoneBlendsTheMonoMaterialsGrowsItsShellAndCrumblesIntoDust) {
  Build<StoneDamageHandler>(WeaponAbility::Stone);
  Hit(WeaponAbility::Stone);
  EXPECT_TRUE(Burning());
  EXPECT_TRUE(pieces.stoneShell->GetSceneObject().IsActiveSelf());
  engine::Material& visor = *rig.mesh->GetMaterials()[2];  // "Standard": no "_Mono"
  // The visor is left out by address. Its "_Mono" reads 0 for good, so including it would keep
  // this wait from ever ending.
  const double blended = Until([&] {
    for (engine::Material* m : rig.Materials())
      if (m != &visor && m->GetFloat("_Mono") != 1.0f) return false;
    return true;
  });
  EXPECT_NEAR(blended, 0.3, kSlack);
  // The value alone proves nothing, since a property that is absent also reads as 0. This check
  // shows that the blend did not add "_Mono" to a material without it.
  EXPECT_FALSE(visor.HasProperty("_Mono"));
  EXPECT_EQ(visor.GetFloat("_Mono"), 0.0f);
  const double grown =
      Until([&] { return pieces.stoneShell->GetLocalScale() == Vec3(1, 1.2f, 1); });
  EXPECT_NEAR(grown, 0.4, kSlack);
  EXPECT_EQ(rig.animator->GetSpeed(), 0.0f);

  // Looks on both sides of 0.8: the body is whole and the dust off just before, then the fall, the
  // hidden skin and the dust are all there just after.
  At(0.8 - 0.05);
  EXPECT_FALSE(pieces.dust->IsActiveSelf());
  EXPECT_TRUE(rig.skin->IsEnabled());
  At(0.8 + kSlack);
  EXPECT_TRUE(pieces.dust->IsActiveSelf());
  EXPECT_TRUE(Ragdolled());
  EXPECT_FALSE(rig.skin->IsEnabled());  // dustified
  EXPECT_TRUE(pieces.dustFx->IsPlaying());
  EXPECT_EQ(pieces.dustFx->shape, engine::EmissionShape::Mesh);
}

TEST_F(EffectTest, StoneOnAnEnemyWithoutADustifierFallsWithoutDust) {
  // `tune` runs after the pieces are added and before the enemy wakes. Only the enemy's reference
  // is cleared, so the dust effect still exists and can be checked for silence below.
  Build<StoneDamageHandler>(
      WeaponAbility::Stone, Variant::Standalone,
      [](StoneDamageHandler&, testing_support::EnemyRig& r) { r.enemy->dustifier = nullptr; });
  Hit(WeaponAbility::Stone);
  At(0.8 + kSlack);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_TRUE(Ragdolled());
  EXPECT_TRUE(rig.skin->IsEnabled());
  EXPECT_FALSE(pieces.dustFx->IsPlaying());
}

// ---- acid --------------------------------------------------------------------------------------

TEST_F(EffectTest, AcidGlowsGreenLetsTheParticlesOutAndKeepsThePose) {
  Build<AcidBubbleDamageHandler>(WeaponAbility::Default);
  Hit(WeaponAbility::Default);
  const Color glow = AcidBubbleDamageHandler::AcidEmission(8);
  ExpectColor(glow, {0, 1.875f, 0, 1});
  const double dissolved = Until([&] {
    for (engine::Material* m : rig.Materials())
      if (m->GetColor("_Color") != Color::White() || m->GetColor("_EmissionColor") != glow)
        return false;
    return true;
  });
  // The glow settles at the same 1.3 seconds at which this variant calls back in the table above.
  EXPECT_NEAR(dissolved, 1.3, kSlack);
  EXPECT_TRUE(pieces.acid->IsActiveSelf());
  EXPECT_FALSE(Burning());
  EXPECT_EQ(rig.enemy->RunningRoutineCount(), 0);  // no push either
}

TEST_F(EffectTest, TheAcidParticlesComeOutAfterEightTenthsOfASecond) {
  Build<AcidBubbleDamageHandler>(WeaponAbility::Default);
  Hit(WeaponAbility::Default);
  const double out = Until([&] { return pieces.acid->IsActiveSelf(); });
  EXPECT_GE(out, 0.8 - 1e-6);
  EXPECT_LE(out, 0.8 + kSlack);
}

TEST_F(EffectTest, TheAcidBubbleRisesWithTheHeldEnemyAndBursts) {
  Build<AcidBubbleDamageHandler>(WeaponAbility::Default, Variant::Rampage);
  // The bubble takes hold by making the enemy kinematic, so the enemy must start out not kinematic
  // for that moment to be visible.
  rig.enemy->SetKinematic(false);
  rig.body->SetUseGravity(false);  // the enemy stays where it is until the bubble holds it
  Hit(WeaponAbility::Default);
  // No frame has run since the hit, so the bubble has to be created within it. The assertion also
  // guards the `GetChild(0)` that follows.
  ASSERT_EQ(pieces.anchor->ChildCount(), 1);
  engine::SceneObject& bubble = pieces.anchor->GetChild(0)->GetSceneObject();
  EXPECT_EQ(bubble.GetName(), "Bubble");
  ExpectNear(bubble.GetTransform().GetPosition(), pieces.anchor->GetPosition());
  // Both pointers are used again after the burst, so the bubble object must still exist then: its
  // skin is switched off while its splash plays.
  auto* skin = bubble.GetComponent<engine::SkinnedMeshRenderer>();
  auto* splash = bubble.GetComponentInChildren<engine::ParticleEffect>();
  ASSERT_NE(splash, nullptr);

  At(0.8 - 0.05);
  EXPECT_FALSE(rig.enemy->Kinematic());
  const double held = Until([&] { return rig.enemy->Kinematic(); });
  EXPECT_NEAR(held, 0.8, kSlack);
  // The rise: the anchor by bubbleElevation, the enemy to that height plus the effect's own
  // local height (0.25) plus 1.5.
  At(0.8 + 0.3 + 2 * kSlack);
  // In numbers, the anchor ends at 0.5 + 1.711 = 2.211 and the enemy at 2.211 + 0.25 + 1.5 =
  // 3.961. Two slacks are allowed above, as the hold may be seen a frame late and the rise of 0.3
  // seconds starts from it.
  EXPECT_NEAR(pieces.anchor->GetLocalPosition().y, 0.5f + 1.711f, 1e-4f);
  EXPECT_NEAR(rig.root->GetTransform().GetLocalPosition().y, 0.5f + 1.711f + 0.25f + 1.5f, 1e-4f);
  EXPECT_TRUE(skin->IsEnabled());
  EXPECT_FALSE(splash->IsPlaying());

  At(1.75 + kSlack);
  ASSERT_EQ(completions.size(), 1u);
  // The burst lets go of the enemy again, in the same step that swaps the bubble's skin for its
  // splash.
  EXPECT_FALSE(rig.enemy->Kinematic());
  EXPECT_TRUE(splash->IsPlaying());
  EXPECT_FALSE(skin->IsEnabled());
  const Color glow = AcidBubbleDamageHandler::AcidEmission(2.85f);
  // Green follows the argument in proportion: 8 gives 1.875, so 2.85 gives 2.85 * 1.875 / 8 =
  // 0.668.
  EXPECT_NEAR(glow.g, 0.668f, 1e-3f);
  const double burst =
      Until([&] { return rig.skin->GetMaterial()->GetColor("_EmissionColor") == glow; });
  // The glow is reached 0.1 seconds after the burst, later than the callback at 1.75.
  EXPECT_NEAR(burst, 1.75 + 0.1, 2 * kSlack);
  EXPECT_FALSE(Ragdolled());
}

// ---- lifetimes ---------------------------------------------------------------------------------

TEST_F(EffectTest, AnEnemyGoneDuringARunEndsItQuietly) {
  for (Variant variant : {Variant::Standalone, Variant::Rampage}) {
    SCOPED_TRACE(static_cast<int>(variant));
    completions.clear();
    hitTime = -1;
    Build<AcidBubbleDamageHandler>(WeaponAbility::Default, variant);
    Hit(WeaponAbility::Default);
    // For the rampage this falls between the hold at 0.8 and the end of the rise at 1.1; for the
    // standalone run it comes before the callback at 1.3.
    At(0.9);  // the rampage bubble is rising with the enemy
    Eng().DestroyImmediate(rig.root);
    // Later than both callbacks, 1.3 and 1.75, so a run that had survived its enemy would have
    // reported by now.
    At(2.5);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(Errors().empty());
  }
  // An effect standing apart from the enemy outlives it: its pending stages skip the enemy.
  FireDamageHandler& fire = Build<FireDamageHandler>(WeaponAbility::Burn);
  engine::SceneObject& apart = Create("Apart");
  // Kept inactive until `fireFx` is set, so the effect goes live already wired.
  apart.SetActive(false);
  auto& outside = apart.AddComponent<FireDamageHandler>();
  outside.fireFx = fire.fireFx;  // the enemy's flames, gone with it
  apart.SetActive(true);
  int calls = 0;
  // Called directly, past the enemy's zones and ability map, so the callback counts only this run.
  outside.Handle(*rig.enemy, false, [&] { ++calls; });
  Eng().DestroyImmediate(rig.root);
  // `Seconds` and not `At`: no `Hit` was made here, so `hitTime` still belongs to the loop's last
  // hit, over 2.5 seconds ago, and `At(2.1)` would return at once.
  Seconds(2.1);
  // The callback still comes, and once only, though the enemy is gone. The runs above ended
  // silently because their effect was destroyed along with the enemy.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Errors().empty());
}

// ---- independent runs --------------------------------------------------------------------------

TEST_F(EffectTest, TwoRunsOfOneEffectAreIndependentButADyingBodyTakesNoSecondHit) {
  AcidBubbleDamageHandler& acid = Build<AcidBubbleDamageHandler>(WeaponAbility::Default);
  Hit(WeaponAbility::Default);
  At(0.5);
  // The first hit was fatal: a shot on the other zone of the dissolving body does nothing.
  Hit(WeaponAbility::Default, true);
  // The effect itself runs twice side by side when it is asked twice.
  acid.Handle(*rig.enemy, true, [this] { completions.push_back(SinceHit()); });
  // Past the end of the later run, which started at 0.5 and takes 1.3 seconds: 1.8. The head shot
  // did not restart the clock, so both times count from the first hit.
  At(2.0);
  ASSERT_EQ(completions.size(), 2u);
  EXPECT_NEAR(completions[0], 1.3, kSlack);
  // Two slacks, because the second run may start up to a frame after 0.5 and its end may be seen a
  // frame late as well.
  EXPECT_NEAR(completions[1], 0.5 + 1.3, 2 * kSlack);
  // Two completions but one journal line: the second run reports through its own callback and not
  // through the enemy. The single "HitBegin" shows that the head shot was turned away.
  EXPECT_EQ(rig.enemy->Count("BodyComplete"), 1);
  EXPECT_EQ(rig.enemy->Count("HitBegin"), 1);
}

}  // namespace
}  // namespace effects_test
