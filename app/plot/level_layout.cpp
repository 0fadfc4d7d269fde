/*
 * Reads a spawned level's object tree into plain data for a plot. ReadLevelLayout first numbers
 * the splines that the player's move and jump steps use, then samples every spline found and looks
 * its number up. Enemies, props and the player become markers through MarkerAt, and cameras are
 * collected before the camera switch steps, which refer back to them. Numbers for paths and cuts
 * follow the order in which the tree walk returns the steps.
 */
#include "app/plot/level_layout.h"

#include <algorithm>
#include <map>

#include "engine/camera/virtual_camera.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/transform.h"
#include "engine/spline/spline.h"
#include "game/enemies/barrel_prop.h"
#include "game/enemies/base_prop.h"
#include "game/enemies/boss_enemy.h"
#include "game/enemies/generic_enemy.h"
#include "game/enemies/multi_switch_prop.h"
#include "game/enemies/spline_enemy.h"
#include "game/scenario/player_spline_jump_step.h"
#include "game/scenario/player_spline_move_step.h"
#include "game/scenario/scenario_step.h"
#include "game/scenario/switch_camera_step.h"

namespace app {
namespace {

// World units between two samples of a spline, and the most samples of one.
constexpr float kSampleSpacing = 0.25f;
constexpr int kMaxSamples = 400;

std::vector<engine::Vec3> Sample(const engine::Spline& spline) {
  const float length = spline.GetLength();
  // Ten units give 10 / 0.25 + 1 = 41 points with 40 gaps of 0.25. The lower bound of 2 keeps a
  // zero-length spline from dividing by zero below; from 100 units up the count stays at 400 and
  // the gaps widen instead.
  const int samples = std::clamp(static_cast<int>(length / kSampleSpacing) + 1, 2, kMaxSamples);
  std::vector<engine::Vec3> points;
  points.reserve(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i)
    points.push_back(spline.EvaluatePosition(static_cast<float>(i) / (samples - 1)));
  return points;
}

std::string KindOf(const BaseProp& prop) {
  if (dynamic_cast<const Enemy::BarrelProp*>(&prop) != nullptr) return "barrel";
  if (dynamic_cast<const Enemy::MultiSwitchProp*>(&prop) != nullptr) return "switch prop";
  return "prop";
}

LevelLayout::Marker MarkerAt(const engine::SceneObject& object, std::string kind) {
  LevelLayout::Marker marker;
  marker.kind = std::move(kind);
  marker.name = engine::HierarchyPath(object);
  marker.position = object.GetTransform().GetPosition();
  marker.forward = object.GetTransform().Forward();
  return marker;
}

}  // namespace

LevelLayout ReadLevelLayout(const engine::SceneObject& root, const engine::SceneObject* player) {
  LevelLayout layout;
  layout.name = root.GetName();

  // The player's moves and jumps, in the order the level holds them.
  std::map<const engine::Spline*, std::pair<LevelLayout::PathKind, int>> playerSplines;
  int order = 0;
  for (const ScenarioEngine::ScenarioStep* step :
       root.GetComponentsInChildren<ScenarioEngine::ScenarioStep>(true)) {
    const engine::Spline* spline = nullptr;
    LevelLayout::PathKind kind = LevelLayout::PathKind::Player;
    if (const auto* move = dynamic_cast<const CustomScenarioSteps::PlayerSplineMoveStep*>(step)) {
      spline = move->spline.Get();
    } else if (const auto* jump =
                   dynamic_cast<const CustomScenarioSteps::PlayerSplineJumpStep*>(step)) {
      spline = jump->spline.Get();
      kind = LevelLayout::PathKind::Jump;
    }
    // A spline shared by several steps keeps the kind and place of the first one, and repeats use
    // up no number: steps on splines A, B, A give A 1 and B 2.
    if (spline != nullptr && playerSplines.count(spline) == 0)
      playerSplines[spline] = {kind, ++order};
  }
  for (const engine::Spline* spline : root.GetComponentsInChildren<engine::Spline>(true)) {
    LevelLayout::Path path;
    path.name = engine::HierarchyPath(spline->GetSceneObject());
    // Splines that no player step uses keep the defaults, kind Other and order 0.
    if (const auto found = playerSplines.find(spline); found != playerSplines.end()) {
      path.kind = found->second.first;
      path.order = found->second.second;
    }
    path.points = Sample(*spline);
    layout.paths.push_back(std::move(path));
  }

  for (const Enemy::BaseEnemy* enemy : root.GetComponentsInChildren<Enemy::BaseEnemy>(true)) {
    const engine::SceneObject& object = enemy->GetSceneObject();
    if (const auto* boss = dynamic_cast<const Enemy::BossEnemy*>(enemy)) {
      LevelLayout::Marker marker = MarkerAt(object, "boss");
      for (const Enemy::BossEnemy::HealthPack& phase : boss->healthPoints)
        marker.phases.push_back(phase.Value);
      layout.markers.push_back(std::move(marker));
    } else if (dynamic_cast<const Enemy::SplineEnemy*>(enemy) != nullptr) {
      layout.markers.push_back(MarkerAt(object, "rider"));
    } else {
      LevelLayout::Marker marker = MarkerAt(object, "enemy");
      // Only a GenericEnemy brings a sight angle; other enemies that land in this branch keep 0,
      // which means no cone.
      if (const auto* generic = dynamic_cast<const Enemy::GenericEnemy*>(enemy))
        marker.sightAngle = generic->sightAngle;
      layout.markers.push_back(std::move(marker));
    }
  }
  for (const BaseProp* prop : root.GetComponentsInChildren<BaseProp>(true))
    layout.markers.push_back(MarkerAt(prop->GetSceneObject(), KindOf(*prop)));
  if (player != nullptr) layout.markers.push_back(MarkerAt(*player, "player"));

  // Holds indices, not pointers, because layout.cameras may move its elements while it grows.
  std::map<const engine::VirtualCamera*, std::size_t> cameraIndex;
  for (const engine::VirtualCamera* vcam :
       root.GetComponentsInChildren<engine::VirtualCamera>(true)) {
    LevelLayout::Camera camera;
    const engine::Transform& transform = vcam->GetTransform();
    camera.name = engine::HierarchyPath(vcam->GetSceneObject());
    camera.position = transform.GetPosition();
    camera.forward = transform.Forward();
    if (const engine::Transform* target = vcam->lookAt.Get()) {
      camera.hasLookAt = true;
      camera.lookAt = target->GetPosition();
    }
    cameraIndex[vcam] = layout.cameras.size();
    layout.cameras.push_back(std::move(camera));
  }
  int cut = 0;
  for (const CustomScenarioSteps::SwitchCameraStep* step :
       root.GetComponentsInChildren<CustomScenarioSteps::SwitchCameraStep>(true)) {
    const auto found = cameraIndex.find(step->vcam.Get());
    // Skipped before the counter moves, so only unanimated switches to a camera under root are
    // numbered: cut, animated switch, cut gives 1 and 2. A step without a camera is skipped too,
    // as the map holds no null key.
    if (step->animated || found == cameraIndex.end()) continue;
    LevelLayout::Camera& camera = layout.cameras[found->second];
    camera.cuts.push_back(++cut);
    // The camera's own look-at wins over the step's; without one, the first counted cut that has a
    // target sets it and later cuts leave it alone.
    if (const engine::Transform* target = step->lookAt.Get(); target && !camera.hasLookAt) {
      camera.hasLookAt = true;
      camera.lookAt = target->GetPosition();
    }
  }
  return layout;
}

}  // namespace app
