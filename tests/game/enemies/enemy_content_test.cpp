// An enemy authored in a scene file: every field of the enemy, its zones and its four damage
// effects reaches the components, and a copy of the enemy runs its own copied effects.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/render/particle_effect.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_bodypart.h"
#include "game/weapons/acid_bubble_damage_handler.h"
#include "game/weapons/fire_damage_handler.h"
#include "game/weapons/ice_damage_handler.h"
#include "game/weapons/stone_damage_handler.h"
#include "tests/game/enemies/enemies_test_support.h"

namespace enemies_test {
namespace {

using Enemy::BaseEnemy;
using Enemy::EnemyBodypart;
using Weapon::Ammo::WeaponAbility;
using namespace Weapon::AmmoEffects;
using HitTarget = Weapon::TriggerCallbackPair::HitTarget;
using Variant = ElementalDamageHandler::EffectVariant;

// One bubble template and one Grunt, both at the root. Objects and components are tied together by
// id, and the refs in BaseEnemy name zones and effects that appear further down, so loading has to
// cope with forward references. Effect keys and variants are written both as names and as numbers
// (key 3, variant 1) to cover both spellings.
constexpr const char* kBarracks = R"({
  "name": "Barracks",
  "objects": [
    {"name": "Bubble", "id": "bubbleTemplate", "active": false, "components": [
      {"type": "Engine.ParticleEffect", "fields": {"playOnAwake": false}}]},
    {"name": "Grunt", "id": "grunt", "components": [
      {"type": "Engine.Rigidbody", "id": "mainBody"},
      {"type": "Misc.SkinnedMeshDustifier", "id": "dustifier"},
      {"type": "Enemy.BaseEnemy", "fields": {
        "hitMap": [{"key": "Body", "target": {"ref": "torso"}},
                   {"key": "Head", "target": {"ref": "head"}}],
        "hitEffectMap": [{"key": "Burn", "handler": {"ref": "fire"}},
                         {"key": "Freeze", "handler": {"ref": "ice"}},
                         {"key": 3, "handler": {"ref": "stone"}},
                         {"key": "Default", "handler": {"ref": "acid"}}],
        "rigidbody": {"ref": "mainBody"},
        "dustifier": {"ref": "dustifier"}}}],
     "children": [
      {"name": "Torso", "id": "torso", "transform": {"position": [0, 1.1, 0]}, "components": [
        {"type": "Engine.BoxCollider", "fields": {"size": [0.4, 0.6, 0.3]}},
        {"type": "Engine.Rigidbody"}, {"type": "Enemy.EnemyBodypart"}]},
      {"name": "Head", "id": "head", "transform": {"position": [0, 1.7, 0]}, "components": [
        {"type": "Engine.SphereCollider", "fields": {"radius": 0.15}},
        {"type": "Engine.Rigidbody"},
        {"type": "Enemy.EnemyBodypart", "fields": {"emitHitMarker": false}}]},
      {"name": "Skin", "components": [
        {"type": "Engine.SkinnedMeshRenderer", "fields": {"materials": ["Body"]}}]},
      {"name": "Flames", "active": false, "components": [
        {"type": "Engine.ParticleEffect", "id": "flames"}]},
      {"name": "Frost", "active": false, "components": [
        {"type": "Engine.ParticleEffect", "id": "frost"}]},
      {"name": "IceShell", "id": "iceShell", "active": false},
      {"name": "StoneShell", "id": "stoneShell", "active": false},
      {"name": "Dust", "id": "dust", "active": false},
      {"name": "Acid", "id": "acidParticles", "active": false},
      {"name": "BubbleAnchor", "id": "anchor"},
      {"name": "Effects", "components": [
        {"type": "Weapon.AmmoEffects.FireDamageHandler", "id": "fire", "fields": {
          "fireFx": {"ref": "flames"}, "variant": "Rampage"}},
        {"type": "Weapon.AmmoEffects.IceDamageHandler", "id": "ice", "fields": {
          "iceFx": {"ref": "frost"}, "ice": {"ref": "iceShell"}}},
        {"type": "Weapon.AmmoEffects.StoneDamageHandler", "id": "stone", "fields": {
          "dustParticleSystem": {"ref": "dust"}, "ice": {"ref": "stoneShell"}, "variant": 1}},
        {"type": "Weapon.AmmoEffects.AcidBubbleDamageHandler", "id": "acid", "fields": {
          "acidParticleSystem": {"ref": "acidParticles"},
          "acidBubbleTemplate": {"ref": "bubbleTemplate"}, "acidBubble": {"ref": "anchor"},
          "bubbleElevationDelay": 0.5, "bubbleElevationTime": 0.25, "bubbleElevation": 2}}]}
    ]}
  ]
})";

class EnemyContentTest : public ActorTest {
 protected:
  // Returns the scene's sole component of type T. A wrong count is a non-fatal failure, so with
  // several the test goes on with the first; with none, at(0) throws and ends the test instead of
  // giving a bad reference. It fits only types that occur once, which rules out Rigidbody and
  // EnemyBodypart here.
  template <class T>
  T& Only() {
    std::vector<T*> found = ActiveScene().FindComponents<T>();
    EXPECT_EQ(found.size(), 1u);
    return *found.at(0);
  }
  // Dereferences the lookup without a check, so the name must exist in the scene.
  engine::SceneObject& Find(const std::string& name) { return *ActiveScene().FindObject(name); }
};

TEST_F(EnemyContentTest, AnAuthoredEnemyLoadsWithItsZonesEffectsAndEveryField) {
  engine::AssetLibrary::Current().LoadSceneText(kBarracks, "barracks.json", ActiveScene());
  auto& enemy = Only<BaseEnemy>();
  auto& fire = Only<FireDamageHandler>();
  auto& ice = Only<IceDamageHandler>();
  auto& stone = Only<StoneDamageHandler>();
  auto& acid = Only<AcidBubbleDamageHandler>();

  // Fatal on a wrong size, because the lines below index the entries directly.
  ASSERT_EQ(enemy.hitMap.size(), 2u);
  EXPECT_EQ(enemy.hitMap[0].Key(), HitTarget::Body);
  EXPECT_EQ(enemy.hitMap[0].Target(), Find("Torso").GetComponent<EnemyBodypart>());
  EXPECT_EQ(enemy.hitMap[1].Key(), HitTarget::Head);
  // The head's marker is switched off in the text, while the torso leaves the field out and so
  // shows the default, true.
  EXPECT_FALSE(Find("Head").GetComponent<EnemyBodypart>()->EmitHitMarker());
  EXPECT_TRUE(Find("Torso").GetComponent<EnemyBodypart>()->EmitHitMarker());
  // Grunt, Torso and Head each carry a Rigidbody, so this shows that the ref found the one with
  // the id mainBody and not just any body.
  EXPECT_EQ(enemy.rigidbody.Get(), Find("Grunt").GetComponent<engine::Rigidbody>());
  EXPECT_EQ(enemy.Dustifier(), &Only<Misc::SkinnedMeshDustifier>());
  // No field in the text names a shooting target; the enemy answers with the torso, the zone of
  // its Body entry.
  EXPECT_EQ(enemy.ShootingTarget(), &Find("Torso").GetTransform());

  ASSERT_EQ(enemy.Effects().size(), 4u);
  EXPECT_EQ(enemy.Effects().at(WeaponAbility::Burn).Get(), &fire);
  EXPECT_EQ(enemy.Effects().at(WeaponAbility::Freeze).Get(), &ice);
  // The text gives this key as the number 3, which must load as Stone.
  EXPECT_EQ(enemy.Effects().at(WeaponAbility::Stone).Get(), &stone);
  EXPECT_EQ(enemy.Effects().at(WeaponAbility::Default).Get(), &acid);

  EXPECT_EQ(fire.variant, Variant::Rampage);
  EXPECT_EQ(fire.fireFx->GetSceneObject().GetName(), "Flames");
  // The text sets no variant for ice, so this is the default.
  EXPECT_EQ(ice.variant, Variant::Standalone);
  EXPECT_EQ(ice.iceFx->GetSceneObject().GetName(), "Frost");
  EXPECT_EQ(ice.ice.Get(), &Find("IceShell").GetTransform());
  // Written as the number 1 in the text, it must load as the same value as fire's variant, which
  // is written by name.
  EXPECT_EQ(stone.variant, Variant::Rampage);
  EXPECT_EQ(stone.dustParticleSystem.Get(), &Find("Dust"));
  EXPECT_EQ(stone.ice.Get(), &Find("StoneShell").GetTransform());
  EXPECT_EQ(acid.acidParticleSystem.Get(), &Find("Acid"));
  // The template is inactive and lies outside the Grunt, so a ref has to reach across root
  // objects.
  EXPECT_EQ(acid.acidBubbleTemplate.Get(), &Find("Bubble"));
  // The ref names an object, but the field holds that object's Transform; the two shell refs above
  // work the same way.
  EXPECT_EQ(acid.acidBubble.Get(), &Find("BubbleAnchor").GetTransform());
  // 0.5, 0.25 and 2 are exact in binary floating point, so plain equality is enough for these
  // three.
  EXPECT_EQ(acid.bubbleElevationDelay, 0.5f);
  EXPECT_EQ(acid.bubbleElevationTime, 0.25f);
  EXPECT_EQ(acid.bubbleElevation, 2.0f);
  // Every effect found the enemy above it and its one skinned mesh.
  for (const ElementalDamageHandler* effect :
       std::vector<const ElementalDamageHandler*>{&fire, &ice, &stone, &acid})
    EXPECT_EQ(effect->Renderers().size(), 1u);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(EnemyContentTest, ACopyOfAnEnemyRunsItsOwnCopiedEffect) {
  engine::AssetLibrary::Current().LoadSceneText(kBarracks, "barracks.json", ActiveScene());
  // Looked up before copying, while Grunt is still the only object it could find under that name.
  engine::SceneObject& original = Find("Grunt");
  engine::SceneObject& copy = engine::Instantiate(original);
  Frames(1);
  auto* enemy = copy.GetComponent<BaseEnemy>();
  ASSERT_NE(enemy, nullptr);
  // Searched under the copy, because the scene now holds two of each effect and Only would fail.
  FireDamageHandler* fire = copy.GetComponentInChildren<FireDamageHandler>();
  ASSERT_NE(fire, nullptr);
  // The copied map has to point at the copied handler; a ref carried over unchanged would still
  // lead to the original's.
  EXPECT_EQ(enemy->Effects().at(WeaponAbility::Burn).Get(), fire);
  // The same goes for the zones: the torso in the copied hit map must hang under the copied root.
  EXPECT_EQ(enemy->hitMap[0].target->Parent(), &copy);

  // A Burn shot on the copy's torso lights the copy's flames, not the original's.
  Weapon::WeaponHit hit({0, 1, -5}, {0, 0, 1}, {0, 1, 0});
  hit.handler = WeaponAbility::Burn;
  // The shot goes in through the zone and not the enemy, so it covers the whole path: the zone
  // passes the record on, and the enemy picks the fire handler by the record's Burn.
  enemy->hitMap[0].Target()->Trigger(hit);
  // Flames is authored inactive, so being active now means that this hit turned it on.
  EXPECT_TRUE(fire->fireFx->GetSceneObject().IsActiveSelf());
  EXPECT_FALSE(original.GetComponentInChildren<FireDamageHandler>()
                   ->fireFx->GetSceneObject()
                   .IsActiveSelf());
}

}  // namespace
}  // namespace enemies_test
