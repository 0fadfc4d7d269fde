// What the autoplay bot sees: the shootable targets a tap at their screen point would shoot
// (on screen, in front of the camera, first on the tap's ray, not the player's character), and
// where a tap reaches a UI element that other elements may cover.

#include "app/bot/player_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/rect_transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/enemies/base_prop.h"
#include "game/enemies/generic_enemy.h"
#include "tests/support/engine_test.h"

namespace {

// Loads a small scene from JSON text and checks what app::PlayerView reports about it. The objects
// differ in why a tap would or would not shoot them, and the fixture loads them and runs one frame
// before the test body starts. Tests then change the scene, refresh the view and compare its
// answers with expected names and points. One test covers the list of shootable targets, the other
// the search for a point where a tap still reaches a partly covered button.
constexpr const char* kScene = R"({"name": "View", "objects": [
  {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -5]},
   "components": [{"type": "Engine.Camera"}]},
  {"name": "Open", "transform": {"position": [-1, 1, 5]},
   "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.3}},
                  {"type": "Enemy.EnemyBodypart"}]},
  {"name": "Wall", "transform": {"position": [1, 1, 4]},
   "components": [{"type": "Engine.BoxCollider", "fields": {"size": [1, 1, 0.2]}}]},
  {"name": "Hidden", "transform": {"position": [1, 1, 8]},
   "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.3}},
                  {"type": "Enemy.EnemyBodypart"}]},
  {"name": "Behind", "transform": {"position": [0, 1, -9]},
   "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.3}},
                  {"type": "Enemy.EnemyBodypart"}]},
  {"name": "Aside", "transform": {"position": [40, 1, 5]},
   "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.3}},
                  {"type": "Enemy.EnemyBodypart"}]},
  {"name": "Asleep", "transform": {"position": [0, 2.5, 5]},
   "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.3}},
                  {"type": "Enemy.EnemyBodypart", "enabled": false}]},
  {"name": "OffLayer", "layer": "Player", "transform": {"position": [-2, 2.5, 5]},
   "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.3}},
                  {"type": "Enemy.EnemyBodypart"}]},
  {"name": "Bare", "transform": {"position": [2, 2.5, 5]}, "components": [{"type": "BaseProp"}]},
  {"name": "Crate", "transform": {"position": [2, 0.5, 6]},
   "components": [{"type": "Engine.BoxCollider", "fields": {"size": [0.6, 0.6, 0.6],
                                                             "center": [0, 0.2, 0]}},
                  {"type": "BaseProp"}]},
  {"name": "Player", "transform": {"position": [0, 0, 2]},
   "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.4}},
                  {"type": "PlayerCharacter"}]},
  {"name": "Grunt", "transform": {"position": [-2.5, 0, 7]},
   "components": [{"type": "Enemy.GenericEnemy", "id": "grunt", "enabled": false,
                   "fields": {"hitMap": [{"key": "Head", "target": {"ref": "head"}},
                                         {"key": "Body", "target": {"ref": "torso"}}]}}],
   "children": [
     {"name": "Head", "id": "head", "transform": {"position": [0, 1.7, 0]},
      "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.15}},
                     {"type": "Enemy.EnemyBodypart"}]},
     {"name": "Torso", "id": "torso", "transform": {"position": [0, 1.1, 0]},
      "components": [{"type": "Engine.BoxCollider", "fields": {"size": [0.5, 0.7, 0.3]}},
                     {"type": "Enemy.EnemyBodypart"}]}]}
]})";

class PlayerViewTest : public testing_support::EngineTest {
 protected:
  PlayerViewTest() {
    // The project's layer table ("Player" among them), whatever an earlier test left.
    engine::PhysicsLayers::Load(engine::PhysicsLayers::DefaultFile());
    Eng().LoadSceneFrom("View", [](engine::Scene& scene) {
      engine::AssetLibrary::Current().LoadSceneText(kScene, "view.json", scene);
    });
    Frames(1);
  }

  /// The seen targets by the path of their object.
  std::map<std::string, app::SeenTarget> Seen() {
    // The refresh comes first so that the list takes in changes made to the scene since the last
    // call. Keying by path sorts the targets by name, which frees the tests from the order the
    // view lists them in.
    view.Refresh(1);
    std::map<std::string, app::SeenTarget> seen;
    for (const app::SeenTarget& t : view.ShootableTargets())
      seen[engine::HierarchyPath(dynamic_cast<engine::Component*>(t.target)->GetSceneObject())] = t;
    return seen;
  }
  engine::SceneObject& Object(const std::string& name) { return *ActiveScene().FindObject(name); }
  // Adds a UI element under `parent`, active from the start. A later call with the same parent
  // makes a later sibling, which lies above the earlier ones, so the order of calls decides what
  // covers what.
  engine::SceneObject& Ui(engine::SceneObject& parent, const std::string& name,
                          const engine::Rect& rect, bool image) {
    engine::SceneObject& o =
        parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name, true));
    auto& t = dynamic_cast<engine::RectTransform&>(o.GetTransform());
    // With anchors and pivot all in the lower left corner, anchoredPosition is that corner and
    // sizeDelta the full size: {100, 100, 400, 200} spans x 100 to 500 and y 100 to 300.
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.anchoredPosition = {rect.x, rect.y};
    t.sizeDelta = {rect.width, rect.height};
    if (image) o.AddComponent<engine::Image>();
    return o;
  }

  // Initialised before the constructor's body runs, so the view exists before the scene is loaded
  // and must find the scene's objects later.
  app::PlayerView view{Eng()};
};

TEST_F(PlayerViewTest, TargetsAreWhatATapAtTheirScreenPointWouldShoot) {
  std::map<std::string, app::SeenTarget> seen = Seen();
  std::vector<std::string> names;
  for (const auto& [name, target] : seen) names.push_back(name);
  // Left out are Hidden (its ray meets the wall's front at z 3.9 and x 0.68, inside the wall's 0.5
  // to 1.5), Behind (z -9, with the camera at -5), Aside (40 to the side at depth 10), Asleep
  // (disabled), OffLayer (on the Player layer), Bare (no collider) and the player. Grunt's own
  // component is disabled, yet its zones stay on the list.
  EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Grunt/Head", "Grunt/Torso", "Open"}));

  // The point is the collider's centre on the screen; zones belong to their enemy.
  const engine::Camera& camera = *engine::Camera::Main();
  // The crate stands at y 0.5 and its collider's centre is 0.2 higher, hence 0.7; the object's own
  // position would give another point.
  const engine::Vec3 crate = camera.WorldToScreenPoint({2, 0.7f, 6});
  EXPECT_NEAR(seen["Crate"].screenPoint.x, crate.x, 1e-3f);
  EXPECT_NEAR(seen["Crate"].screenPoint.y, crate.y, 1e-3f);
  // Depth runs along the camera's forward axis, 6 - (-5) = 11; the straight distance would be
  // about 11.18.
  EXPECT_NEAR(seen["Crate"].depth, 11.0f, 1e-3f);
  EXPECT_FALSE(seen["Crate"].enemy);
  EXPECT_EQ(seen["Crate"].owner, Object("Crate").GetComponent<BaseProp>());
  const auto* grunt = Object("Grunt").GetComponent<Enemy::GenericEnemy>();
  EXPECT_TRUE(seen["Grunt/Head"].enemy);
  EXPECT_EQ(seen["Grunt/Head"].owner, grunt);
  EXPECT_EQ(seen["Grunt/Torso"].owner, grunt);
  EXPECT_FALSE(seen["Open"].enemy);  // a hit zone of no enemy

  // The list follows the scene: without the wall the target behind it shows; a disabled target
  // and a deactivated one do not.
  Eng().DestroyImmediate(&Object("Wall"));
  // No frame runs between these changes and Seen(), so the refresh alone has to pick them up.
  Object("Open").SetActive(false);
  Object("Crate").GetComponent<IShootTarget>()->SetEnabled(false);
  seen = Seen();
  names.clear();
  for (const auto& [name, target] : seen) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Grunt/Head", "Grunt/Torso", "Hidden"}));
}

TEST_F(PlayerViewTest, ATapPointIsAPointOfTheElementThatNothingAboveCovers) {
  engine::SceneObject& canvas = Eng().CreateObject("Canvas", true);
  canvas.AddComponent<engine::Canvas>();
  const engine::Vec2 screen = engine::Canvas::ScreenSize();
  engine::SceneObject& button = Ui(canvas, "Button", {100, 100, 400, 200}, true);
  button.AddComponent<engine::Button>();
  engine::SceneObject& covered = Ui(canvas, "Covered", {600, 100, 200, 200}, true);
  covered.AddComponent<engine::Button>();
  engine::SceneObject& below = Ui(canvas, "Below", {100, -400, 300, 200}, true);
  below.AddComponent<engine::Button>();
  Ui(canvas, "Badge", {250, 150, 100, 100}, true);  // over the button's centre, takes taps
  Ui(canvas, "Sheet", {500, 0, 400, 400}, true);    // over the whole of Covered
  // Sheet reaches x 900, so on a wider screen Covered, at x 600 to 800, is lost to the sheet and
  // not to the screen's edge.
  ASSERT_GT(screen.x, 900.0f);

  view.Refresh(1);
  const std::optional<engine::Vec2> point = view.TapPoint(button);
  ASSERT_TRUE(point.has_value());
  EXPECT_TRUE(view.TapReaches(*point, button));
  // The centre (300, 200) is under Badge, which spans x 250 to 350 and y 150 to 250. The point a
  // quarter of the way in is free: 100 + 400 / 4 = 200 and 100 + 200 / 4 = 150.
  EXPECT_EQ(*point, engine::Vec2(200, 150));  // the first free quarter
  EXPECT_EQ(engine::EventSystem::Current().TapReceiver(*point), &button);
  EXPECT_FALSE(view.TapPoint(covered).has_value());
  EXPECT_FALSE(view.TapPoint(below).has_value());  // below the screen's edge
  button.SetActive(false);
  view.Refresh(1);
  EXPECT_FALSE(view.TapPoint(button).has_value());
}

}  // namespace
