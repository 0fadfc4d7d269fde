// Components spawned after the scene pass (a level copy and everything in it) receive their
// collaborators only by injecting themselves at their wake-up. Every registered component type
// with Inject operations, in the modules the game's injection runner scans, is spawned here into
// the wired game scene; each must have run all its Inject operations by the end of its copy's
// wake-up, except the types that belong to the main scene alone (its single pieces and the HUD,
// which the scene pass injects).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"
#include "tests/game/composition/game_scene_fixture.h"

namespace game_scene_test {
namespace {

// Placed in the main scene only.
const std::set<std::string> kMainSceneOnly = {
    "GameLoader",
    "Velmora.Leveling.GameLoader<GameLevel>",
    "PlayerCharacter",
    "TapToShootHandler",
    "AnalyticsInit",
    "Ui.ShopWindow",
    "Ui.LevelWinScreen",
    "Ui.WeaponBulletIndicator.WeaponMagIndicator",
    "Framework.UI.CurrencyView",
    "Framework.UI.OpenSettingsButton",
    "Framework.UI.ReloadGameButton",
};

class LevelCopyInjectionTest : public GameSceneTest {};

TEST_F(LevelCopyInjectionTest, EveryInjectableTypeThatCanSitInALevelInjectsItselfWhenSpawned) {
  LoadMainScene();
  Frames(1);
  const std::vector<std::string>& scanned = kantrel::Injector::Assemblies();
  std::vector<std::string> spawned, notInjected;
  std::vector<std::unique_ptr<engine::SceneObject>> templates;
  for (const auto& type : engine::TypeRegistry::Global().Types()) {
    if (!type->isComponent || !type->factory || type->AllInjectOperations().empty()) continue;
    if (std::find(scanned.begin(), scanned.end(), type->module) == scanned.end()) continue;
    if (kMainSceneOnly.count(type->fullName) != 0) continue;
    templates.push_back(engine::SceneObject::CreateDetached("Spawned " + type->fullName));
    templates.back()->AttachComponent(type->factory());
    engine::SceneObject& copy = engine::Instantiate(*templates.back());
    spawned.push_back(type->fullName);
    if (!RanEveryInjectOperation(*copy.Components().back())) notInjected.push_back(type->fullName);
  }
  EXPECT_TRUE(notInjected.empty())
      << "not injected at wake-up: " << ::testing::PrintToString(notInjected);
  for (const char* type :
       {"Weapon.GenericWeapon", "Weapon.MultiskinWeapon", "Weapon.DroneWeapon",
        "Enemy.GenericEnemy", "Enemy.SplineEnemy", "Enemy.BossEnemy", "SplineScenario.TutorialLink",
        "CustomScenarioSteps.LevelCompletedStep", "CustomScenarioSteps.PlayerSplineMoveStep",
        "Billboard", "SplineScenario.CameraController", "SplineScenario.ActorAnimatorActions"})
    EXPECT_NE(std::find(spawned.begin(), spawned.end(), type), spawned.end()) << type;
}

}  // namespace
}  // namespace game_scene_test
