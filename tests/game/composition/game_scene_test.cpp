// The game scene under content/, wired by the composition root and played through the frame loop
// with taps through the UI event system.
//
// Level 1 ("Breach", a fresh install): the consent asked for and given, the settings opened and
// closed, the tutorial screen's tap, the lobby walk, a gate moved to its marker, a sign turned and
// a barrier raised side by side, a lamp's tween, a crane sent along its rails (the step done at
// once), the spline run, the squad of two standard enemies woken, shooting switched on, the
// tutorial pointer over the lookout and the tap on it that fires the player's shot, the tap on
// the barrel whose breaking kills the rest of the squad, the group's death starting the exit
// (shooting off, a spline jump and the level-completed step), the win screen, its close, the
// payment and the reload into level 2.
//
// Level 2 ("Rooftops"), from a stored game: Burn bought and equipped in the lobby's shop (the
// player's multi-skin weapon switches), the tutorial bypassed, a tap that fires nothing while
// shooting is off, the run and the turn. The stage is set side by side: a crate moved to its
// spot, a searchlight swung and a shutter raised together, a beacon's tween, a sniper (a spline
// enemy) lifted along rails onto its ledge, the squad of three woken. Then the fight: side by
// side, a cut to a side camera, a hatch's trigger, an enemy's aim state, the gun arm aimed at the
// squad and shooting switched on (the magazine strip slides in); then the squad's shooting chain,
// the revert to the camera below, a zoom onto the enemies' aim group through the level's camera
// controller and a drone's flight. The player's taps kill the sniper (the zoom group drops it and
// its death zooms out) and the three of the squad, whose death lowers the arm, switches shooting
// off and wins the level before the squad's bolts arrive; the close pays and reloads.
//
// At each level start and at each end, every component of the scene and of the spawned level
// whose type has Inject operations is checked to have received its collaborators.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/text.h"
#include "game/analytics/analytics_init.h"
#include "game/enemies/base_prop.h"
#include "game/enemies/camera_aim_group.h"
#include "game/enemies/generic_enemy.h"
#include "game/enemies/spline_enemy.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/ui/shop_window.h"
#include "game/ui/weapon_mag_indicator.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/multiskin_weapon.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/game/composition/game_scene_fixture.h"
#include "tests/support/expect_near.h"

namespace game_scene_test {
namespace {

using Weapon::Ammo::WeaponAbility;
using Names = std::vector<std::string>;
using Transforms = std::vector<engine::Transform*>;

class GameSceneContentTest : public GameSceneTest {
 protected:
  std::string TextOf(const std::string& object) { return Find<engine::Text>(object).text; }
  engine::Vec3 PositionOf(const std::string& object) {
    return ActiveScene().FindObject(object)->GetTransform().GetPosition();
  }
  /// Checks the wiring now and returns the report; a problem fails the test.
  WiringReport ExpectWired() {
    WiringReport report = CheckWiring();
    for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
    EXPECT_TRUE(DependencyMapErrors().empty()) << DependencyMapErrors()[0];
    return report;
  }
  static void ExpectChecked(const WiringReport& report, const std::vector<std::string>& types) {
    for (const std::string& type : types)
      EXPECT_EQ(report.checkedTypes.count(type), 1u) << type << " was not checked";
  }
  int IconsLit() {
    int lit = 0;
    for (const auto& icon :
         Find<Ui::WeaponBulletIndicator::WeaponMagIndicator>("MagStrip").Indicators())
      if (icon.Get() != nullptr && icon->Enabled()) ++lit;
    return lit;
  }
  engine::Transform& Object(const std::string& name) {
    engine::SceneObject* o = ActiveScene().FindObject(name);
    if (o == nullptr) throw std::runtime_error("no object " + name);
    return o->GetTransform();
  }
  static bool Near(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::distance(a, b) < 1e-3f;
  }
  /// Taps where the main camera sees the torso of `enemy`.
  void TapOnTorso(const std::string& enemy) {
    TapAtWorld(Object(enemy).Find("Torso")->GetPosition());
  }
  /// The magazine strip's anchored x: it slides in when shooting is switched on.
  float StripX() {
    return dynamic_cast<engine::RectTransform&>(Object("MagStrip")).GetAnchoredPosition().x;
  }
  static constexpr float kStripShown = Ui::WeaponBulletIndicator::WeaponMagIndicator::kShownX;
  static constexpr float kStripHidden = Ui::WeaponBulletIndicator::WeaponMagIndicator::kHiddenX;
  /// Enemy bolts in flight toward the player's character.
  int BoltsAtThePlayer(const PlayerCharacter& player) {
    int count = 0;
    for (auto* ammo : ActiveScene().FindComponents<Weapon::Ammo::GenericAmmo>())
      if (ammo->target().Get() == &player) ++count;
    return count;
  }
  static Names Stack(const CamController& cams) {
    Names names;
    for (const auto& v : cams.vcams) names.push_back(v ? v->GetName() : "<gone>");
    return names;
  }
  static Transforms Members(const engine::CameraTargetGroup& group) {
    Transforms out;
    for (const engine::CameraTarget& t : group.targets) out.push_back(t.target.Get());
    return out;
  }
  int ObjectsNamedLike(const std::string& prefix) {
    int count = 0;
    for (engine::SceneObject* o : ActiveScene().AllObjects())
      if (o->GetName().rfind(prefix, 0) == 0) ++count;
    return count;
  }
};

TEST_F(GameSceneContentTest, AFreshInstallIsWiredWholeAndItsFirstLevelIsPlayedToAWin) {
  LoadMainScene();
  EXPECT_TRUE(Root().IsInjected());
  EXPECT_FALSE(Shown("Consent"));   // hidden at every scene start
  EXPECT_FALSE(Shown("Settings"));  // hides itself

  // ---- first frame: level 1 spawned, tutorial screen, map, shop button and coins up ---------
  Frames(1);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->GetName(), "Breach 1");
  EXPECT_TRUE(Shown("TutorScreen"));
  EXPECT_TRUE(Shown("Map"));
  EXPECT_TRUE(Shown("ShopOpen"));
  EXPECT_TRUE(Shown("Coins"));
  EXPECT_EQ(TextOf("MapLevel"), "level 1");
  const WiringReport atStart = ExpectWired();
  ExpectChecked(
      atStart,
      {"GameLoader", "PlayerCharacter", "Weapon.MultiskinWeapon", "TapToShootHandler",
       "Ui.ShopWindow", "Framework.UI.CurrencyView", "Framework.UI.OpenSettingsButton",
       "Framework.UI.ReloadGameButton", "Ui.LevelWinScreen", "AnalyticsInit",
       "Ui.WeaponBulletIndicator.WeaponMagIndicator", "SplineScenario.ActorAnimatorActions",
       "CustomScenarioSteps.PlayerMoveStep",
       // the level copy: steps, enemies and their guns, injected at their wake-up
       "SplineScenario.TutorialLink", "CustomScenarioSteps.ObjectSplineMoveStep",
       "CustomScenarioSteps.PlayerSplineMoveStep", "CustomScenarioSteps.PlayerSplineJumpStep",
       "CustomScenarioSteps.SwitchShootingAbilityStep", "CustomScenarioSteps.LevelCompletedStep",
       "Enemy.GenericEnemy", "Weapon.GenericWeapon"});
  EXPECT_EQ(atStart.dormant, 2);  // the enemies' sight marks, inactive until they see

  // ---- consent and settings, in the lobby --------------------------------------------------
  TapOn("PrivacyChoices");
  EXPECT_TRUE(Shown("Consent"));
  TapOn("ConsentAccept");
  EXPECT_FALSE(Shown("Consent"));
  EXPECT_EQ(store->GetInt(AnalyticsInit::GdprConsentKey, 0), 1);
  TapOn("Gear");
  EXPECT_TRUE(Shown("Settings"));
  TapOn("SettingsClose");
  EXPECT_FALSE(Shown("Settings"));
  EXPECT_TRUE(analytics->Events().empty());

  // ---- the tutorial screen's tap: hooks, lobby, level scenario ----------------------------
  TapOn("TutorScreen");
  EXPECT_FALSE(Shown("TutorScreen"));
  EXPECT_FALSE(Shown("ShopOpen"));
  EXPECT_FALSE(Shown("Coins"));
  ASSERT_EQ(analytics->EventsNamed("level_start").size(), 1u);
  EXPECT_EQ(analytics->EventsNamed("level_start")[0].Find("level_name")->AsText(), "Breach");

  std::vector<std::string> deaths;
  for (const char* name : {"Lookout", "Flanker"})
    Find<Enemy::GenericEnemy>(name).Dead.Subscribe(
        [&deaths, name](Enemy::GenericEnemy&) { deaths.push_back(name); });
  auto& player = Find<PlayerCharacter>("Player");
  ASSERT_TRUE(FramesUntil([&] { return Shown("Overlay"); }, 240));
  EXPECT_FALSE(Shown("Map"));  // faded out after the tap
  // The object steps have run: the gate at its marker, the sign turned, the lamp lit, the crane
  // on its way (its step done at once) and parked by now.
  testing_support::ExpectNear(PositionOf("Gate"), {4, 0, 4}, 1e-3f);
  testing_support::ExpectNear(ActiveScene().FindObject("Sign")->GetTransform().GetEulerAngles(),
                              {0, 90, 0}, 1e-2f);
  testing_support::ExpectNear(PositionOf("Barrier"), {-2, 2, 6}, 1e-3f);
  testing_support::ExpectNear(ActiveScene().FindObject("Lamp")->GetTransform().GetLocalScale(),
                              {2, 2, 2}, 1e-3f);
  EXPECT_TRUE(Shown("CraneParked"));
  testing_support::ExpectNear(player.GetTransform().GetPosition(), {0, 0, 7}, 1e-3f);
  EXPECT_TRUE(Find<Enemy::GenericEnemy>("Lookout").IsEnabled());
  EXPECT_TRUE(Find<TapToShootHandler>("TapSurface").IsEnabled());  // switched on by the approach
  EXPECT_EQ(IconsLit(), 8);

  // ---- the tap on the pointer: the player's shot kills the lookout -------------------------
  TapOn("Overlay");
  EXPECT_FALSE(Shown("Overlay"));
  ASSERT_TRUE(FramesUntil([&] { return !deaths.empty(); }, 10));
  EXPECT_EQ(deaths, std::vector<std::string>{"Lookout"});
  EXPECT_EQ(IconsLit(), 7);

  // ---- the tap on the barrel: its break kills the squad, whose death opens the exit --------
  TapAtWorld(PositionOf("Barrel"));
  ASSERT_TRUE(FramesUntil([&] { return Shown("WinScreen"); }, 600));
  // The switch kills every living member of the squad; the lookout died once.
  EXPECT_EQ(deaths, (std::vector<std::string>{"Lookout", "Flanker"}));
  EXPECT_FALSE(Find<BaseProp>("Barrel").IsEnabled());
  EXPECT_EQ(IconsLit(), 6);
  EXPECT_FALSE(Find<TapToShootHandler>("TapSurface").IsEnabled());  // off before the jump
  testing_support::ExpectNear(player.GetTransform().GetPosition(), {0, 0, 9}, 1e-3f);
  EXPECT_EQ(TextOf("WinLevel"), "LEVEL 1");
  EXPECT_EQ(TextOf("WinReward"), "+250 ");
  EXPECT_TRUE(Shown("Coins"));
  const WiringReport atEnd = ExpectWired();
  ExpectChecked(atEnd, {"Billboard"});  // the sight marks woke when the enemies saw the player
  EXPECT_EQ(atEnd.dormant, 0);

  // ---- the close: payment, progress, reload into level 2 -----------------------------------
  TapOn("WinNext");
  EXPECT_EQ(Document()["c"], 100);
  EXPECT_EQ(Document()["gl"], 2);
  EXPECT_EQ(Document()["cl"], 1);
  const auto finishes = analytics->EventsNamed("level_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].Find("result")->AsText(), "win");
  Frames(1);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->GetName(), "Rooftops 1");
  EXPECT_EQ(Root().GetProgressHolder()->CurrentGlobalLevelIndex(), 2);
  EXPECT_EQ(TextOf("Amount"), "100");
  ExpectWired();
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

TEST_F(GameSceneContentTest, OnLevelTwoBurnIsBoughtAndALevelWithEveryKindOfStepIsWonByTaps) {
  store->SetInt(AnalyticsInit::GdprConsentKey, 1);
  StoreDocument({{"cl", 1}, {"gl", 2}, {"gameCount", 1}, {"c", 100}});
  LoadMainScene();
  Frames(1);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->GetName(), "Rooftops 1");
  ExpectChecked(
      ExpectWired(),
      {"CustomScenarioSteps.SwitchCameraStep", "CustomScenarioSteps.CameraRevertStep",
       "CustomScenarioSteps.AimToStep", "CustomScenarioSteps.SwitchShootingAbilityStep",
       "CustomScenarioSteps.EnemyGroupShootingStep", "CustomScenarioSteps.CompositeScenarioStep",
       "CustomScenarioSteps.ObjectSplineMoveStep", "SplineScenario.CameraController",
       "Enemy.SplineEnemy", "Enemy.GenericEnemy", "Weapon.GenericWeapon"});
  auto& weapon = Find<Weapon::MultiskinWeapon>("Gun");
  EXPECT_TRUE(Shown("PlainSkin"));
  EXPECT_FALSE(Shown("BurnSkin"));

  // ---- the shop: open, buy Burn with the 100 coins, equip it, close --------------------------
  auto& shop = Find<Ui::ShopWindow>("ShopPanel");
  TapOn("ShopOpen");
  ASSERT_TRUE(FramesUntil([&] { return !shop.IsSliding(); }, 60));
  Ui::ShopButton& burn = *shop.Buttons().at(WeaponAbility::Burn).Get();
  EXPECT_TRUE(burn.Locked());
  TapOn(burn);
  EXPECT_FALSE(burn.Locked());
  EXPECT_EQ(Root().GetCurrencyHolder()->Currency(), 0);
  EXPECT_EQ(Document()["c"], 0);
  EXPECT_EQ(Root().GetAbilitiesHolder()->CurrentSkill(), WeaponAbility::Default);
  TapOn(burn);
  EXPECT_TRUE(burn.Selected());
  EXPECT_EQ(Root().GetAbilitiesHolder()->CurrentSkill(), WeaponAbility::Burn);
  EXPECT_EQ(Document()["currAbility"], 1);
  // The weapon heard the selector (the shop, bound as the skin selector) at once.
  EXPECT_FALSE(Shown("PlainSkin"));
  EXPECT_TRUE(Shown("BurnSkin"));
  EXPECT_EQ(weapon.ammo->GetSceneObject().GetName(), "BurnBullet");
  TapOn("ShopClose");

  // ---- the run: the tutorial bypassed, and shooting off until the fight ----------------------
  auto& cams = Find<CamController>("Cams");
  auto& player = Find<PlayerCharacter>("Player");
  auto& tap = Find<TapToShootHandler>("TapSurface");
  TapOn("TutorScreen");
  ASSERT_TRUE(FramesUntil([&] { return Shown("Bypassed"); }, 240));
  EXPECT_FALSE(Shown("Overlay"));
  TapAtWorld({0, 30, 100});
  Frames(2);
  EXPECT_EQ(ObjectsNamedLike("BurnBullet"), 0);  // the tap surface took no shot
  EXPECT_FLOAT_EQ(StripX(), kStripHidden);

  // ---- the stage, set side by side once the player has turned: the crate pushed to its spot,
  // the searchlight swung and the shutter raised together, the beacon lit, the sniper lifted
  // onto its ledge (the step waits for its arrival) and the squad woken ------------------------
  EXPECT_FALSE(Find<Enemy::GenericEnemy>("Spotter").IsEnabled());
  // The level start left the rig's stack as its reset makes it.
  const Names stack = Stack(cams);
  ASSERT_TRUE(FramesUntil([&] { return Shown("CombatReached"); }, 240));
  testing_support::ExpectNear(player.GetTransform().GetEulerAngles(), {0, 30, 0}, 1e-2f);
  testing_support::ExpectNear(PositionOf("Crate"), PositionOf("CrateSpot"), 1e-3f);
  testing_support::ExpectNear(Object("Searchlight").GetEulerAngles(), {20, 30, 0}, 1e-2f);
  testing_support::ExpectNear(PositionOf("Shutter"), {3, 2.5f, 10}, 1e-3f);
  testing_support::ExpectNear(Object("Beacon").GetLocalScale(), {3, 3, 3}, 1e-3f);
  testing_support::ExpectNear(PositionOf("Sniper"), {3.5f, 2, 19}, 1e-3f);
  EXPECT_TRUE(Shown("SniperUp"));
  for (const char* name : {"Gunner", "Spotter", "Loader"})
    EXPECT_TRUE(Find<Enemy::GenericEnemy>(name).IsEnabled()) << name;

  // ---- then the fight opens, side by side: a cut to the side camera, the hatch, the
  // spotter's aim, the gun arm on the squad and shooting on ---------------------------------
  auto& side = Find<engine::VirtualCamera>("SideCam");
  Names withSide = stack;
  withSide.push_back("SideCam");
  EXPECT_EQ(Stack(cams), withSide);
  EXPECT_EQ(cams.CurrentVCam(), &side.GetSceneObject());
  EXPECT_EQ(side.GetFollow(), &player.GetTransform());
  EXPECT_EQ(side.GetLookAt(), &Object("RallyPoint"));
  EXPECT_EQ(Find<engine::AnimationController>("Hatch").GetCurrentStateInfo(0).name, "Open");
  EXPECT_EQ(Find<engine::AnimationController>("Spotter").GetCurrentStateInfo(0).name, "Aim");
  EXPECT_TRUE(player.GunIK());
  EXPECT_EQ(player.GunIKTarget(), &Object("Squad"));
  EXPECT_TRUE(tap.IsEnabled());
  EXPECT_EQ(IconsLit(), 8);

  // ---- the squad's chain of three shots, then back from the side, the zoom onto the aim group
  // and the drone's flight ------------------------------------------------------------------
  auto& zoomGroup = Find<engine::CameraTargetGroup>("ZoomGroup");
  auto& aimGroup = Find<Enemy::CameraAimGroup>("AimGroup");
  ASSERT_TRUE(FramesUntil([&] { return Near(PositionOf("Drone"), {3, 5, 12}); }, 240));
  EXPECT_EQ(BoltsAtThePlayer(player), 3);
  EXPECT_EQ(Stack(cams), stack);  // popped once
  EXPECT_EQ(cams.CurrentVCam(), &Object("ZoomCam").GetSceneObject());
  EXPECT_FLOAT_EQ(Find<engine::CameraGroupComposer>("ZoomCam").framingSize, 0.35f);
  EXPECT_EQ(cams.ActiveAimGroup(), &aimGroup);
  engine::Transform* chest = Object("Player").Find("Chest");
  EXPECT_EQ(Members(zoomGroup), (Transforms{&Object("Gunner"), &Object("Spotter"),
                                            &Object("Loader"), &Object("Sniper"), chest}));
  EXPECT_FLOAT_EQ(StripX(), kStripShown);  // slid in over the second

  // ---- the sniper, framed by the zoom: a Burn bullet, its fall, the zoom group without it and
  // the zoom out its death calls --------------------------------------------------------------
  auto& sniper = Find<Enemy::SplineEnemy>("Sniper");
  TapOnTorso("Sniper");
  Frames(2);
  EXPECT_EQ(ObjectsNamedLike("BurnBullet"), 1);
  ASSERT_TRUE(FramesUntil([&] { return !sniper.IsAlive(); }, 60));
  EXPECT_EQ(Members(zoomGroup),
            (Transforms{&Object("Gunner"), &Object("Spotter"), &Object("Loader"), chest}));
  Frames(1);
  EXPECT_EQ(cams.CurrentVCam(), &Object("DefaultCam").GetSceneObject());
  EXPECT_EQ(IconsLit(), 7);

  // ---- the squad, one tap each: its death ends the fight, lowers the arm, turns shooting off
  // and wins the level ------------------------------------------------------------------------
  Names deaths;
  for (const char* name : {"Gunner", "Spotter", "Loader"})
    Find<Enemy::GenericEnemy>(name).Dead.Subscribe(
        [&deaths, name](Enemy::GenericEnemy&) { deaths.push_back(name); });
  const Names squad = {"Gunner", "Spotter", "Loader"};
  for (std::size_t i = 0; i < squad.size(); ++i) {
    EXPECT_FALSE(Shown("WinScreen"));
    TapOnTorso(squad[i]);
    ASSERT_TRUE(FramesUntil([&] { return deaths.size() == i + 1; }, 60)) << squad[i];
  }
  ASSERT_TRUE(FramesUntil([&] { return Shown("WinScreen"); }, 60));
  EXPECT_EQ(deaths, (Names{"Gunner", "Spotter", "Loader"}));
  EXPECT_EQ(IconsLit(), 4);
  EXPECT_FALSE(player.GunIK());
  EXPECT_EQ(player.GunIKTarget(), nullptr);
  EXPECT_FALSE(tap.IsEnabled());
  EXPECT_FALSE(Shown("FailScreen"));
  EXPECT_EQ(BoltsAtThePlayer(player), 3);  // still on their way
  EXPECT_EQ(TextOf("WinLevel"), "LEVEL 2");
  EXPECT_EQ(TextOf("WinReward"), "+150 ");
  ExpectWired();
  TapOn("WinNext");
  EXPECT_EQ(Document()["c"], 100);
  EXPECT_EQ(Document()["gl"], 3);
  Frames(1);
  EXPECT_EQ(Level()->GetName(), "Breach 1");  // the catalogue starts over
  EXPECT_TRUE(Shown("BurnSkin"));             // the stored choice, after the reload
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

}  // namespace
}  // namespace game_scene_test
