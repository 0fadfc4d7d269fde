// Shootable props: the record their listeners receive, the push of the shot, each kind's looks
// and pieces, breaking again from a shot already in flight, Break without OnTriggered, and props
// authored in a scene file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/particle_effect.h"
#include "game/enemies/barrel_prop.h"
#include "game/enemies/base_prop.h"
#include "game/enemies/generic_prop.h"
#include "game/enemies/multi_switch_prop.h"
#include "game/weapons/generic_ammo.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Rigidbody;
using engine::SceneObject;
using engine::Vec3;
using testing_support::ExpectNear;
using Weapon::WeaponHit;
using Weapon::Ammo::WeaponAbility;

class PropsTest : public testing_support::EngineTest {
 protected:
  /// A root object that stays inactive until it is activated, so that fields are set before
  /// wake-up.
  SceneObject& Inactive(const std::string& name, const Vec3& position = Vec3(0.0f)) {
    // The object is switched off before it gets components, so their wake-up waits for
    // SetActive(true) and finds the fields the test has set.
    SceneObject& o = Create(name);
    o.SetActive(false);
    o.GetTransform().SetPosition(position);
    return o;
  }
  static SceneObject& Child(SceneObject& parent, const std::string& name,
                            const Vec3& local = Vec3(0.0f)) {
    // The position is set after the adoption, so it is relative to the parent. A piece at (1, 0,
    // 0) under a barrel at (0, 0, 10) therefore starts at (1, 0, 10) in the world.
    SceneObject& c = parent.GetTransform().AdoptChild(SceneObject::CreateDetached(name));
    c.GetTransform().SetLocalPosition(local);
    return c;
  }
  /// A weightless-by-gravity dynamic piece under `parent`, so that only pushes move it.
  static Rigidbody& Piece(SceneObject& parent, const std::string& name, const Vec3& local) {
    SceneObject& o = Child(parent, name, local);
    o.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    auto& body = o.AddComponent<Rigidbody>();
    // With gravity off, a velocity read after some frames still shows the pushes alone and can be
    // compared with Blast.
    body.SetUseGravity(false);
    return body;
  }
  /// Counts the calls of a prop's onBroken and of its OnTriggered.
  struct Listen {
    // The two records are separate because they can differ: a shot raises both events, while Break
    // raises onBroken alone.
    int broken = 0;
    std::vector<WeaponHit> triggered;
  };
  // Both callbacks share ownership of the record, so it stays valid as long as the prop can call
  // them, even after the test has let go of its own pointer.
  static std::shared_ptr<Listen> ListenTo(BaseProp& prop) {
    auto listen = std::make_shared<Listen>();
    prop.onBroken.AddListener([listen] { ++listen->broken; });
    prop.OnTriggered().Subscribe([listen](WeaponHit hit) { listen->triggered.push_back(hit); });
    return listen;
  }
  /// The velocity change the blast of a prop at `center` gives a piece at `piece`.
  static Vec3 Blast(const Vec3& center, const Vec3& piece) {
    // The push fades linearly to zero at 3.5 units. At distance 1 the factor is 1 - 1 / 3.5 =
    // 0.714, giving a speed of about 5.14. Beyond the radius the factor turns negative, so this
    // helper holds for pieces inside it, and a farther piece is compared with zero instead.
    const float falloff = 1.0f - glm::distance(piece, center) / 3.5f;
    // The direction starts 0.05 above the centre while the distance is measured from the centre
    // itself, so a piece level with the prop is pushed slightly downwards.
    return glm::normalize(piece - (center + Vec3(0.0f, 0.05f, 0.0f))) * (7.2f * falloff);
  }
};

// A shot has two separate results: listeners get a fresh record holding the prop's position and
// default values, while the direction and impulse go to the rigid body. A listener that needs the
// shot's ability or impulse cannot get it from OnTriggered.
TEST_F(PropsTest, ListenersGetThePropsPositionAndNothingOfTheShotWhichPushesTheBody) {
  struct Case {
    Vec3 dir;
    float impulse;
    WeaponAbility ability;
    float mass;
  };
  // The masses differ so that an impulse can be told from a plain velocity change: 10 on mass 2
  // gives a speed of 5, and 3 on mass 1 gives 3. The last case has no impulse and must leave the
  // body at rest, yet the prop still breaks.
  const std::vector<Case> cases = {
      {{0, 0, 1}, 10.0f, WeaponAbility::Default, 2.0f},
      {{1, 0, 0}, 3.0f, WeaponAbility::Burn, 1.0f},
      {{0, -1, 0}, 0.0f, WeaponAbility::Stone, 0.5f},
  };
  for (const Case& c : cases) {
    SceneObject& object = Inactive("Crate", {2, 1, 7});
    auto& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(c.mass);
    auto& prop = object.AddComponent<BaseProp>();
    object.SetActive(true);
    auto listen = ListenTo(prop);

    WeaponHit shot({0, 1, 0}, c.dir, {2, 1, 7});
    shot.impulse = c.impulse;
    shot.handler = c.ability;
    prop.Trigger(shot);

    ASSERT_EQ(listen->triggered.size(), 1u);
    const WeaponHit& got = listen->triggered[0];
    ExpectNear(got.pos, {2, 1, 7});
    ExpectNear(got.dir, Vec3(0.0f));
    ExpectNear(got.dst, Vec3(0.0f));
    EXPECT_EQ(got.impulse, 0.0f);
    EXPECT_EQ(got.handler, WeaponAbility::Default);
    // The shot's own push reaches the body as an impulse: mass matters.
    ExpectNear(body.GetVelocity(), c.dir * c.impulse / c.mass);
    EXPECT_EQ(listen->broken, 1);
    // A broken prop reports itself as not enabled and asks for no hit marker, but its target stays
    // valid, which a shot already on its way needs.
    EXPECT_FALSE(prop.Enabled());
    EXPECT_FALSE(prop.EmitHitMarker());
    EXPECT_EQ(prop.Target(), &object.GetTransform());
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PropsTest, AGenericPropSwapsItsLooksAndBreaksWithoutARigidBody) {
  SceneObject& object = Inactive("Vase");
  SceneObject& normal = Child(object, "Whole");
  SceneObject& broken = Child(object, "Shards");
  auto& prop = object.AddComponent<Enemy::GenericProp>();
  prop.normal = &normal;
  prop.broken = &broken;
  normal.SetActive(false);  // the wake-up puts the looks right whatever the authoring left
  object.SetActive(true);
  EXPECT_TRUE(normal.IsActiveSelf());
  EXPECT_FALSE(broken.IsActiveSelf());
  auto listen = ListenTo(prop);

  WeaponHit shot({0, 0, 0}, {0, 0, 1}, {0, 0, 5});
  // The impulse is large although there is no rigid body to take it: the push must be skipped
  // without an error, and the looks must still change.
  shot.impulse = 50.0f;
  prop.Trigger(shot);

  EXPECT_FALSE(normal.IsActiveSelf());
  EXPECT_TRUE(broken.IsActiveSelf());
  EXPECT_EQ(listen->triggered.size(), 1u);
  EXPECT_EQ(listen->broken, 1);
  EXPECT_FALSE(prop.IsEnabled());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PropsTest, ABarrelHidesItsPiecesUntilItBurstsAndThenBlowsThemAway) {
  SceneObject& object = Inactive("Barrel", {0, 0, 10});
  SceneObject& whole = Child(object, "Whole");
  auto& fx = Child(object, "Explosion").AddComponent<engine::ParticleEffect>();
  // The effect must stay silent at wake-up, or the check that it is not playing before the burst
  // would fail.
  fx.playOnAwake = false;
  // The three pieces lie 1, 2 and 4 units from the barrel against a blast radius of 3.5. Near
  // should get a speed of about 5.14 and High about 3.09, while Far is switched on with the others
  // but stays at rest.
  auto& near = Piece(object, "Near", {1, 0, 0});
  auto& high = Piece(object, "High", {0, 2, 0});
  auto& far = Piece(object, "Far", {0, 0, 4});  // beyond the blast's radius
  auto& barrel = object.AddComponent<Enemy::BarrelProp>();
  barrel.normal = &whole;
  barrel.explosionFx = &fx;
  barrel.brokenParts = {&near, &high, &far};
  object.SetActive(true);
  for (Rigidbody* piece : {&near, &high, &far})
    EXPECT_FALSE(piece->GetSceneObject().IsActiveSelf()) << piece->GetName();
  EXPECT_TRUE(whole.IsActiveSelf());
  EXPECT_FALSE(fx.IsPlaying());

  // The velocities are read with no frame in between, so the pieces must be switched on and pushed
  // within this call, from the places where they were authored.
  barrel.Trigger(WeaponHit({0, 0, 0}, {0, 0, 1}, {0, 0, 10}));

  for (Rigidbody* piece : {&near, &high, &far})
    EXPECT_TRUE(piece->GetSceneObject().IsActiveSelf()) << piece->GetName();
  ExpectNear(near.GetVelocity(), Blast({0, 0, 10}, {1, 0, 10}));
  ExpectNear(high.GetVelocity(), Blast({0, 0, 10}, {0, 2, 10}));
  ExpectNear(far.GetVelocity(), Vec3(0.0f));
  EXPECT_FALSE(whole.IsActiveSelf());
  EXPECT_TRUE(fx.IsEmitting());
}

TEST_F(PropsTest, AMultiSwitchPropSwitchesItsListsAndMayLackItsLooks) {
  for (bool withLooks : {true, false}) {
    SceneObject& object = Inactive("Stall", {0, 1, 0});
    auto& fx = Child(object, "Sparks").AddComponent<engine::ParticleEffect>();
    fx.playOnAwake = false;
    SceneObject& sign = Child(object, "Sign");
    SceneObject& awning = Child(object, "Awning");
    SceneObject& torn = Child(object, "Torn");
    SceneObject& debris = Child(object, "Debris");
    auto& plank = Piece(object, "Plank", {0, 0, 1});
    plank.GetSceneObject().SetActive(false);  // projectiles are switched on at wake-up
    // The torn part and the awning start in the opposite of their intact state, so the checks
    // after activation prove that wake-up sets both lists, whatever was authored.
    torn.SetActive(true);
    awning.SetActive(false);
    auto& prop = object.AddComponent<Enemy::MultiSwitchProp>();
    prop.breakFx = &fx;
    // The debris is in this list in both rounds and is also the broken look in the first. Being
    // named twice must do no harm, and without looks the list alone has to switch it.
    prop.brokenEnableParts = {&torn, &debris};
    prop.brokenDisableParts = {&awning};
    prop.brokenExplosionProjectiles = {&plank};
    if (withLooks) {
      prop.normal = &sign;
      prop.broken = &debris;
    }
    object.SetActive(true);
    EXPECT_FALSE(torn.IsActiveSelf());
    EXPECT_FALSE(debris.IsActiveSelf());
    EXPECT_TRUE(awning.IsActiveSelf());
    EXPECT_TRUE(plank.GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(sign.IsActiveSelf());

    prop.Trigger(WeaponHit({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));

    EXPECT_TRUE(torn.IsActiveSelf());
    EXPECT_TRUE(debris.IsActiveSelf());
    EXPECT_FALSE(awning.IsActiveSelf());
    // The sign belongs to no list, so it is hidden just when it serves as the normal look and
    // stays visible in the round without looks.
    EXPECT_EQ(sign.IsActiveSelf(), !withLooks);
    EXPECT_TRUE(fx.IsEmitting());
    ExpectNear(plank.GetVelocity(), Blast({0, 1, 0}, {0, 1, 1}));
    EXPECT_FALSE(prop.IsEnabled());
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PropsTest, AShotStillInFlightBreaksABarrelASecondTime) {
  SceneObject& object = Inactive("Barrel", {0, 0, 10});
  SceneObject& whole = Child(object, "Whole");
  auto& fx = Child(object, "Explosion").AddComponent<engine::ParticleEffect>();
  fx.playOnAwake = false;
  // Both times are cut to 0.05 s so that the first explosion ends about 0.1 s after the first hit,
  // well before the second shot lands. Otherwise the last check could not tell a restarted effect
  // from one still running.
  fx.duration = 0.05f;
  fx.startLifetime = 0.05f;
  auto& piece = Piece(object, "Stave", {1, 0, 0});
  auto& barrel = object.AddComponent<Enemy::BarrelProp>();
  barrel.normal = &whole;
  barrel.explosionFx = &fx;
  barrel.brokenParts = {&piece};
  object.SetActive(true);
  auto listen = ListenTo(barrel);

  // Two shots fired together from 5 and 7 units away at 10 units per second: the second lands
  // 0.2 s after the first has broken the barrel, while the piece is still inside the blast.
  for (float from : {5.0f, 3.0f}) {
    SceneObject& bolt = Create("Bolt");
    auto& ammo = bolt.AddComponent<Weapon::Ammo::GenericAmmo>();
    ammo.flySpeed = 10.0f;
    // The bolts carry no impulse of their own, so the changes in the piece's velocity come from
    // the blasts alone.
    ammo.impulse = 0.0f;
    ammo.Shot({0, 0, from}, barrel);
  }
  // The first bolt covers 5 units in 0.5 s, so it has just landed at 0.52 s, while the second
  // needs 0.7 s for its 7 units.
  Seconds(0.52);
  ASSERT_EQ(listen->broken, 1);
  EXPECT_FALSE(barrel.Enabled());
  // At about 5.14 units per second the piece moves roughly 1 unit in the 0.2 s between the hits,
  // from 1 to about 2 units out. The second blast then adds about 7.2 * (1 - 2 / 3.5) = 3.1, which
  // leaves room above the margin of 2 checked at the end.
  const Vec3 afterFirst = piece.GetVelocity();
  ExpectNear(afterFirst, Blast({0, 0, 10}, {1, 0, 10}));
  Seconds(0.12);
  EXPECT_FALSE(fx.IsPlaying());  // the first explosion is over

  // The loop stops in the frame of the second break, so the short effect is still emitting when it
  // is checked. The limit of 12 frames keeps a bolt that never lands from hanging the test.
  for (int frame = 0; frame < 12 && listen->broken < 2; ++frame) Frames(1);
  EXPECT_EQ(listen->broken, 2);
  EXPECT_EQ(listen->triggered.size(), 2u);
  EXPECT_TRUE(fx.IsEmitting());  // and the second one plays
  // The second blast pushed the piece again, from where it had flown to (about 2 units out).
  EXPECT_GT(glm::length(piece.GetVelocity()), glm::length(afterFirst) + 2.0f);
  EXPECT_FALSE(barrel.Enabled());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PropsTest, BreakPushesUpAndBreaksWithoutRaisingOnTriggered) {
  SceneObject& object = Inactive("Crate");
  SceneObject& normal = Child(object, "Whole");
  SceneObject& broken = Child(object, "Planks");
  auto& body = object.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  // Mass 4 makes the push readable: a unit impulse divided by 4 gives the upward speed of 0.25
  // expected at the end.
  body.SetMass(4.0f);
  auto& prop = object.AddComponent<Enemy::GenericProp>();
  prop.normal = &normal;
  prop.broken = &broken;
  object.SetActive(true);
  auto listen = ListenTo(prop);

  prop.Break();

  // A group that uses the prop as its kill switch listens to OnTriggered: it hears nothing.
  EXPECT_TRUE(listen->triggered.empty());
  EXPECT_EQ(listen->broken, 1);
  EXPECT_TRUE(broken.IsActiveSelf());
  EXPECT_FALSE(normal.IsActiveSelf());
  EXPECT_FALSE(prop.Enabled());
  ExpectNear(body.GetVelocity(), {0, 0.25f, 0});  // a unit impulse upwards
}

TEST_F(PropsTest, PropsAuthoredInASceneFileBreakThroughAnAuthoredCallback) {
  // References go by id, not by name, which is why two children can both be called Whole. The
  // barrel's callback names stallProp, which is defined further down, so references have to be
  // resolved after the objects of the file exist.
  const std::string scene = R"({"name": "Yard", "objects": [
    {"name": "Barrel", "id": "barrel", "transform": {"position": [0, 0, 3]},
     "components": [{"type": "Enemy.BarrelProp", "id": "barrelProp", "fields": {
        "normal": {"ref": "whole"}, "explosionFx": {"ref": "boom"},
        "brokenParts": [{"ref": "stave"}],
        "onBroken": [{"target": {"ref": "stallProp"}, "method": "Break"}]}}],
     "children": [
       {"name": "Whole", "id": "whole"},
       {"name": "Boom", "components": [{"type": "Engine.ParticleEffect", "id": "boom",
                                        "fields": {"playOnAwake": false}}]},
       {"name": "Stave", "transform": {"position": [0, 0, 1]},
        "components": [{"type": "Engine.Rigidbody", "id": "stave", "fields": {"useGravity": false}}]}]},
    {"name": "Stall", "id": "stall", "transform": {"position": [5, 0, 3]},
     "components": [{"type": "Enemy.MultiSwitchProp", "id": "stallProp", "fields": {
        "breakFx": {"ref": "sparks"}, "brokenEnableParts": [{"ref": "torn"}],
        "brokenDisableParts": [{"ref": "awning"}], "brokenExplosionProjectiles": []}}],
     "children": [
       {"name": "Sparks", "components": [{"type": "Engine.ParticleEffect", "id": "sparks",
                                          "fields": {"playOnAwake": false}}]},
       {"name": "Torn", "id": "torn"}, {"name": "Awning", "id": "awning"}]},
    {"name": "Vase", "components": [{"type": "Enemy.GenericProp", "fields": {
        "normal": {"ref": "vaseWhole"}, "broken": {"ref": "vaseShards"}}}],
     "children": [{"name": "Whole", "id": "vaseWhole"}, {"name": "Shards", "id": "vaseShards"}]}
  ]})";
  Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(scene, "yard.json", ActiveScene());
  auto* barrel = ActiveScene().FindObject("Barrel")->GetComponent<Enemy::BarrelProp>();
  auto* stall = ActiveScene().FindObject("Stall")->GetComponent<Enemy::MultiSwitchProp>();
  auto* vase = ActiveScene().FindObject("Vase")->GetComponent<Enemy::GenericProp>();
  ASSERT_NE(barrel, nullptr);
  ASSERT_NE(stall, nullptr);
  ASSERT_NE(vase, nullptr);
  ASSERT_EQ(barrel->brokenParts.size(), 1u);
  // The file sets no active flags, so the hidden stave and torn part show that the props woke up
  // with their references already filled in.
  EXPECT_FALSE(barrel->brokenParts[0]->GetSceneObject().IsActiveSelf());
  EXPECT_FALSE(stall->brokenEnableParts[0]->IsActiveSelf());

  // An authored callback may break a prop by name; the barrel's onBroken breaks the stall.
  EXPECT_TRUE(engine::TypeRegistry::Global().InvokeMethod(*barrel, "Break", {}));
  // One call by name runs the whole chain: the barrel breaks, its onBroken calls Break on the
  // stall, and the stall switches its own lists, all before InvokeMethod returns.
  EXPECT_FALSE(barrel->Enabled());
  EXPECT_TRUE(barrel->brokenParts[0]->GetSceneObject().IsActiveSelf());
  EXPECT_FALSE(stall->Enabled());
  EXPECT_TRUE(stall->brokenEnableParts[0]->IsActiveSelf());
  EXPECT_FALSE(stall->brokenDisableParts[0]->IsActiveSelf());
  // The vase has no part in the callback and must stay whole, which shows that the break follows
  // the authored reference and does not reach other props.
  EXPECT_TRUE(vase->Enabled());
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
