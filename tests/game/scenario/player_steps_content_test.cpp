// The player's steps authored in a scene file: a walk, a turn, a run along a spline whose
// trigger changes "Movement", a jump to the left whose triggers start and end the jump
// animation, and a won level, played through the frame loop from the scene pass on.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/base_injector_setup.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/support/content_scene_test.h"
#include "tests/support/expect_near.h"

namespace {

class PlayerStepsContentTest : public testing_support::ContentSceneTest {};

TEST_F(PlayerStepsContentTest, AnAuthoredRunAndJumpEndInAWonLevel) {
  auto& root = LoadContentScene("tests/game/scenario/content/player_run_scene.json");
  auto& player = Find<PlayerCharacter>("Player");
  auto& body = Find<engine::AnimationController>("Player");
  std::vector<LevelCompletionHandler::LevelFinishResult> reports;
  root.handler->OnLevelFinished.Subscribe(
      [&](LevelCompletionHandler::LevelFinishResult result) { reports.push_back(result); });

  // "Movement" as each frame leaves it, without repeats.
  std::vector<int> movement{body.GetInteger("Movement")};
  for (int frame = 0; frame < 900 && reports.empty(); ++frame) {
    Frames(1);
    const int now = body.GetInteger("Movement");
    if (now != movement.back()) movement.push_back(now);
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].Win);
  EXPECT_EQ(reports[0].BaseReward, 250);
  EXPECT_EQ(reports[0].Multiplier, 100.0f);
  EXPECT_EQ(reports[0].Progress, 1.0f);
  // Sprint along the run, 2 from the run's trigger, Walk onto the jump, 6 for a jump to the
  // left, Walk again at its end, Idle at the level end.
  EXPECT_EQ(movement, (std::vector<int>{0, 3, 2, 1, 6, 1, 0}));
  testing_support::ExpectNear(player.GetTransform().GetPosition(), engine::Vec3(0, 0, 9), 1e-3f);
  EXPECT_EQ(player.SplineFollower()->GetSpline(), nullptr);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

}  // namespace
