// Transform curves (a camera flight), and controllers authored in content files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/core/math.h"
#include "tests/engine/animation/animation_test_support.h"

namespace animation_test {
namespace {

// Checks how transform curves move objects and how controllers come in from content. The curve
// tests step a camera-rig controller by hand and compare the poses of the object and its
// descendants, or evaluate a bare curve at chosen times. The content tests load scenes through the
// current asset library, with the controller written inline or named as a file, and look at the
// resulting components or the errors thrown. Files are written to a folder of the test's own,
// which is removed at teardown. The tolerance here absorbs float rounding in the vector
// comparisons.
constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure shows which component is off.
void ExpectVec(const engine::Vec3& got, const engine::Vec3& want) {
  EXPECT_NEAR(got.x, want.x, kEps);
  EXPECT_NEAR(got.y, want.y, kEps);
  EXPECT_NEAR(got.z, want.z, kEps);
}

// A camera rig: idle until "Fly", then a 2 s flight of the rig and a turn of its child "Cam",
// signalling "Ping" at the end.
const char* kFlight = R"({
  "parameters": [{"name": "Fly", "type": "Trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle"},
    {"name": "Flight", "clip": "Flight"}],
    "anyStateTransitions": [{"to": "Flight", "conditions": [{"parameter": "Fly"}]}]}],
  "clips": [{"name": "Flight", "length": 2,
    "events": [{"time": 2, "function": "Ping"}],
    "curves": [
      {"path": "", "property": "LocalPosition",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 4, 10]}]},
      {"path": "Arm/Cam", "property": "LocalRotation",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}]},
      {"path": "Arm", "property": "LocalScale", "interpolation": "Constant",
       "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]}]}]
})";

using CurveTest = AnimationTest;

// Plays the flight to its middle and then past its end. At 1 s of 2 s the linear curves are
// halfway, so the position is (0, 2, 5) and the turn is 45 degrees.
TEST_F(CurveTest, FlightMovesTheObjectAndANamedDescendant) {
  auto& c = MakeController(kFlight, "Rig");
  // Events go to components on the controller's own object, so the recorder has to sit there.
  auto& rec = c.GetSceneObject().AddComponent<EventRecorder>();
  engine::SceneObject& arm = Create("Arm");
  arm.GetTransform().SetParent(&c.GetTransform(), false);
  engine::SceneObject& cam = Create("Cam");
  // Completes the chain Rig, Arm, Cam. Curve paths start below the controller's object, so
  // "Arm/Cam" resolves here and the empty path means the rig itself.
  cam.GetTransform().SetParent(&arm.GetTransform(), false);

  c.Advance(1.0f);  // idle: nothing moves
  ExpectVec(c.GetTransform().GetLocalPosition(), {0, 0, 0});

  c.SetTrigger("Fly");
  // A zero step takes the transition without spending clip time, so the next step of 1 s lands
  // exactly on the middle of the flight.
  c.Advance(0.0f);
  ASSERT_EQ(StateOf(c), "Flight");
  c.Advance(1.0f);
  ExpectVec(c.GetTransform().GetLocalPosition(), {0, 2, 5});
  // The angle between two rotations should be near zero. Comparing Euler components instead could
  // fail for equal rotations written differently.
  EXPECT_NEAR(engine::math::Angle(cam.GetTransform().GetLocalRotation(),
                                  engine::math::FromEuler({0, 45, 0})),
              0.0f, 0.01f);
  // This curve is Constant: it jumps to (2, 2, 2) at its key at 1 s, and that key already counts
  // at exactly 1 s.
  ExpectVec(arm.GetTransform().GetLocalScale(), {2, 2, 2});
  EXPECT_TRUE(rec.calls.empty());

  c.Advance(1.5f);  // past the end: the last pose holds and the end event fired once
  ExpectVec(c.GetTransform().GetLocalPosition(), {0, 4, 10});
  EXPECT_NEAR(engine::math::Angle(cam.GetTransform().GetLocalRotation(),
                                  engine::math::FromEuler({0, 90, 0})),
              0.0f, 0.01f);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Ping()"}));
}

// The rig has no children here, so two of the three curves have no target. The curve on the rig
// itself must still play.
TEST_F(CurveTest, MissingCurveTargetsAreSkippedWithAWarning) {
  auto& c = MakeController(kFlight, "Rig");
  c.SetTrigger("Fly");
  c.Advance(0.0f);
  c.Advance(1.0f);
  ExpectVec(c.GetTransform().GetLocalPosition(), {0, 2, 5});
  // Each missing path warns once over both steps, not once per step.
  EXPECT_EQ(Warnings().size(), 2u);  // "Arm/Cam" and "Arm"
}

// Outside the keys the curve holds its end values: time -1 gives the first key and time 3 the
// last. Between keys it is linear by default, so 0.25 of the way from 0 to 10 gives 2.5.
TEST(TransformCurveTest, InterpolationsBetweenAndBeyondKeys) {
  engine::TransformCurve curve;
  curve.keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {10, 10, 0}}};
  EXPECT_FLOAT_EQ(curve.Evaluate(-1).x, 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f).x, 2.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f).y, 5.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(3).y, 10.0f);
  curve.interpolation = engine::CurveInterpolation::Constant;
  // Constant holds the earlier key right up to the next one: x is still 0 at 0.99 and becomes 10
  // at 1.0.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.99f).x, 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f).x, 10.0f);
  curve.interpolation = engine::CurveInterpolation::Smooth;
  // A spline through the keys passes through each of them.
  EXPECT_NEAR(curve.Evaluate(1.0f).x, 10.0f, kEps);
  EXPECT_NEAR(curve.Evaluate(1.0f).y, 0.0f, kEps);
  // Between keys only the sign is checked, so the test does not depend on the spline's exact
  // shape.
  EXPECT_GT(curve.Evaluate(0.5f).x, 0.0f);
}

// ---- content ----------------------------------------------------------------------------------

class ControllerContentTest : public AnimationTest {
 protected:
  // Removing a folder that does not exist is no error, so tests that write no file need no special
  // case.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Creates the folder on first use. The stream is a temporary that closes at the end of its
  // statement, so the text is on disk before the path is returned.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  // The process id and the test name keep tests that run at the same time out of each other's
  // files.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("sightline_animation_" + std::to_string(::getpid()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The controller field holds the whole asset as an object instead of a file name. No default state
// is given and nothing is advanced, yet the first state is already current.
TEST_F(ControllerContentTest, SceneAuthorsAnInlineController) {
  engine::AssetLibrary::Current().LoadSceneText(R"({"name": "S", "objects": [
    {"name": "Enemy", "components": [{"type": "Engine.AnimationController", "fields": {
      "speed": 0.5,
      "controller": {"parameters": [{"name": "SeePlayer", "type": "Trigger"}],
                     "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}}}]}]})",
                                                "inline.json", ActiveScene());
  auto* c = ActiveScene().FindObject("Enemy")->GetComponent<engine::AnimationController>();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->GetSpeed(), 0.5f);
  EXPECT_TRUE(c->HasParameter("SeePlayer", engine::AnimationParameterType::Trigger));
  EXPECT_EQ(StateOf(*c), "Idle");
}

TEST_F(ControllerContentTest, SceneNamesAControllerFileThatIsLoadedOnce) {
  Write("enemy.controller.json",
        R"({"name": "Enemy", "parameters": [{"name": "Movement", "type": "Int"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
  // Scene and controller lie in the same folder and the scene gives a bare file name, so the name
  // must be resolved against the scene's folder and not the working directory.
  const auto scene = Write("scene.json", R"({"name": "S", "objects": [
    {"name": "A", "components": [{"type": "Engine.AnimationController",
                                  "fields": {"controller": "enemy.controller.json"}}]},
    {"name": "B", "components": [{"type": "Engine.AnimationController",
                                  "fields": {"controller": "enemy.controller.json"}}]}]})");
  engine::AssetLibrary::Current().LoadSceneFile(scene, ActiveScene());
  auto* a = ActiveScene().FindObject("A")->GetComponent<engine::AnimationController>();
  auto* b = ActiveScene().FindObject("B")->GetComponent<engine::AnimationController>();
  ASSERT_NE(a->GetController(), nullptr);
  // Compares pointers: both components must hold the same asset object, not two equal copies.
  EXPECT_EQ(a->GetController(), b->GetController());
  EXPECT_EQ(a->GetController()->name, "Enemy");
  // The asset is shared; the values are each controller's own.
  a->SetInteger("Movement", 3);
  EXPECT_EQ(b->GetInteger("Movement"), 0);
}

// One exception must carry all eight mistakes. Among them, the second "Go" is a duplicate although
// its type differs, the event at 2 s lies past the clip's length of 1 s, the second key goes back
// in time, "If" does not fit a float, and "go" differs from "Go" in case.
TEST_F(ControllerContentTest, ErrorsNameThePlaceInTheFile) {
  try {
    engine::ParseAnimationController(R"({
      "parameters": [{"name": "Go", "type": "Float"}, {"name": "Go", "type": "Bool"}],
      "layers": [{"name": "Base", "defaultState": "Nowhere", "states": [
        {"name": "A", "clip": "Missing", "transitions": [
          {"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}, {"parameter": "go"}]}]}]}],
      "clips": [{"name": "C", "length": 1, "events": [{"time": 2, "function": "Ping"}],
                 "curves": [{"keys": [{"time": 1}, {"time": 0}]}]}]})",
                                     "broken.json");
    FAIL() << "expected a ContentLoadError";
  } catch (const engine::ContentLoadError& e) {
    std::vector<std::string> paths;
    for (const auto& err : e.Errors()) {
      EXPECT_EQ(err.file, "broken.json");
      paths.push_back(err.path);
    }
    // The order counts as well. Clips are reported before layers although the text lists them
    // after, and a layer's default state comes after its states.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "/parameters/1/name",
                         "/clips/0/events/0/time",
                         "/clips/0/curves/0/keys/1/time",
                         "/layers/0/states/0/clip",
                         "/layers/0/states/0/transitions/0/to",
                         "/layers/0/states/0/transitions/0/conditions/0/mode",
                         "/layers/0/states/0/transitions/0/conditions/1/parameter",
                         "/layers/0/defaultState",
                     }));
  }
}

// Covers a wrong field type deep inside an inline controller and a controller file that cannot be
// found.
TEST_F(ControllerContentTest, FieldErrorsInASceneStopTheLoad) {
  EXPECT_THROW(engine::AssetLibrary::Current().LoadSceneText(
                   R"({"name": "S", "objects": [{"name": "E", "components": [
        {"type": "Engine.AnimationController", "fields": {"controller": {"layers": [
          {"name": "Base", "states": [{"name": "A", "speed": "fast"}]}]}}}]}]})",
                   "bad.json", ActiveScene()),
               engine::ContentLoadError);
  // The scene path points into a folder that this test never creates, so the relative controller
  // name has nothing to resolve to.
  EXPECT_THROW(engine::AssetLibrary::Current().LoadSceneText(
                   R"({"name": "S", "objects": [{"name": "E", "components": [
        {"type": "Engine.AnimationController", "fields": {"controller": "no_such_file.json"}}]}]})",
                   (dir_ / "scene.json").string(), ActiveScene()),
               engine::ContentLoadError);
  // Neither failed load may leave its object behind in the scene.
  EXPECT_EQ(ActiveScene().FindObject("E"), nullptr);
}

// Speed is a setting and is copied. The current state is runtime progress, so the copy begins at
// the default state although the original is in flight.
TEST_F(ControllerContentTest, CopiesShareTheAssetAndStartFresh) {
  auto& original = MakeController(kFlight, "Rig");
  original.SetSpeed(2);
  original.SetTrigger("Fly");
  original.Advance(0.0f);
  ASSERT_EQ(StateOf(original), "Flight");

  // Given a component, this returns the matching component on the copied object.
  auto& copy = engine::Instantiate(original);
  EXPECT_EQ(copy.GetController(), original.GetController());
  EXPECT_FLOAT_EQ(copy.GetSpeed(), 2.0f);
  EXPECT_EQ(StateOf(copy), "Idle");
  EXPECT_FALSE(copy.IsTriggerSet("Fly"));
}

}  // namespace
}  // namespace animation_test
