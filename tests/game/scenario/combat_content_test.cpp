// Combat, camera and aim steps authored in a scene file and played through the frame loop with
// real enemies: the intro cuts to a side camera, zooms onto an aim group, opens a door, has the
// lookout take aim, points the gun arm at the squad, turns shooting on, lets the squad fire its
// chain, reverts the camera, zooms out and flies a crane. The player's taps then kill a sniper
// (the zoom group follows) and the squad, whose death starts the outro that lowers the arm, turns
// shooting off and wins the level.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/event_system.h"
#include "game/enemies/camera_aim_group.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/generic_enemy.h"
#include "game/enemies/spline_enemy.h"
#include "game/injection/base_injector_setup.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/scenario/step_by_step_scenario.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/support/content_scene_test.h"
#include "tests/support/expect_near.h"

namespace {

using Names = std::vector<std::string>;
using Result = LevelCompletionHandler::LevelFinishResult;

class CombatContentTest : public testing_support::ContentSceneTest {
 protected:
  double Now() { return Eng().GetClock().time; }
  void RunFor(double seconds) {
    const double end = Now() + seconds;
    while (Now() < end - 1e-9) Frames(1);
  }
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
  static std::vector<engine::Transform*> Members(const engine::CameraTargetGroup& group) {
    std::vector<engine::Transform*> out;
    for (const engine::CameraTarget& t : group.targets) out.push_back(t.target.Get());
    return out;
  }
};

TEST_F(CombatContentTest, AnAuthoredFightPlaysItsCombatAndCameraStepsToAWin) {
  auto& root = LoadContentScene("tests/game/scenario/content/combat_scene.json");
  auto& cams = Find<CamController>("Cams");
  auto& player = Find<PlayerCharacter>("Player");
  auto& tap = Find<TapToShootHandler>("TapSurface");
  auto& squad = Find<Enemy::EnemyGroup>("Squad");
  auto& zoomGroup = Find<engine::CameraTargetGroup>("ZoomGroup");
  auto& intro = Find<StepByStepScenario>("Intro");
  std::vector<Result> reports;
  root.handler->OnLevelFinished.Subscribe([&](Result result) { reports.push_back(result); });
  int introEnds = 0;
  double introEnd = -1;
  intro.ScenarioEnd.Subscribe([&] {
    if (++introEnds == 1) introEnd = Now();
  });
  Names deaths;
  for (const char* name : {"Lookout", "Left", "Right"})
    Find<Enemy::GenericEnemy>(name).Dead.Subscribe(
        [&deaths, name](Enemy::GenericEnemy&) { deaths.push_back(name); });
  engine::Transform* chest = Object("Player").Find("Chest");
  engine::Transform* lookout = &Object("Lookout");
  engine::Transform* left = &Object("Left");
  engine::Transform* right = &Object("Right");

  // The first frame starts the intro: everything up to the squad's fire happens at once.
  Frames(1);
  auto& side = Find<engine::VirtualCamera>("SideCam");
  EXPECT_EQ(Stack(cams), (Names{"DefaultCam", "SideCam"}));
  EXPECT_EQ(side.GetFollow(), &player.GetTransform());
  EXPECT_EQ(side.GetLookAt(), &Object("Marker"));
  EXPECT_TRUE(Find<engine::VirtualCamera>("ZoomCam").IsEnabled());
  EXPECT_FALSE(Find<engine::VirtualCamera>("DefaultCam").IsEnabled());
  EXPECT_FLOAT_EQ(Find<engine::CameraGroupComposer>("ZoomCam").framingSize, 0.35f);
  EXPECT_EQ(cams.ActiveAimGroup(), &Find<Enemy::CameraAimGroup>("AimGroup"));
  EXPECT_EQ(Members(zoomGroup),
            (std::vector<engine::Transform*>{lookout, left, right, &Object("Sniper"), chest}));
  EXPECT_EQ(Find<engine::AnimationController>("Door").GetCurrentStateInfo(0).name, "Open");
  EXPECT_EQ(Find<engine::AnimationController>("Lookout").GetCurrentStateInfo(0).name, "Aim");
  EXPECT_TRUE(player.GunIK());
  EXPECT_EQ(player.GunIKTarget(), &squad.GetTransform());
  EXPECT_TRUE(tap.IsEnabled());

  // Three shots 0.3 s apart, the chain found empty 0.3 s later, then the revert, the zoom out
  // and the crane's half-second flight.
  RunFor(0.5);
  EXPECT_EQ(BoltsAtThePlayer(player), 2);
  while (introEnds == 0 && Now() < 5.0) Frames(1);
  ASSERT_EQ(introEnds, 1);
  EXPECT_NEAR(introEnd, 3 * 0.3 + 0.5, 3.0 / 60.0);
  EXPECT_EQ(BoltsAtThePlayer(player), 3);
  EXPECT_EQ(Stack(cams), Names{"DefaultCam"});
  EXPECT_FALSE(Find<engine::VirtualCamera>("ZoomCam").IsEnabled());
  Frames(1);
  EXPECT_EQ(cams.CurrentVCam(), &Object("DefaultCam").GetSceneObject());
  testing_support::ExpectNear(Object("Crane").GetPosition(), {0, 5, 0});

  // The sniper falls: the zoom group follows the aim group, zoomed out as it is.
  TapOnTorso("Sniper");
  RunFor(0.2);
  EXPECT_FALSE(Find<Enemy::SplineEnemy>("Sniper").IsAlive());
  EXPECT_EQ(Members(zoomGroup), (std::vector<engine::Transform*>{lookout, left, right, chest}));

  for (const char* name : {"Lookout", "Left", "Right"}) {
    EXPECT_TRUE(reports.empty());
    TapOnTorso(name);
    RunFor(0.2);
  }
  EXPECT_EQ(deaths, (Names{"Lookout", "Left", "Right"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].Win);
  EXPECT_EQ(reports[0].BaseReward, 120);
  EXPECT_FALSE(player.GunIK());
  EXPECT_EQ(player.GunIKTarget(), nullptr);
  EXPECT_FALSE(tap.IsEnabled());
  // The level end completes no step: the spent shooting step does not move the ended intro on
  // again.
  EXPECT_EQ(introEnds, 1);
  RunFor(1.0);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

}  // namespace
