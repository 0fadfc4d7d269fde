// Object and utility steps authored in content files: a sequence that switches a collider off,
// opens a door, sends a cart along rails, lights a lamp and starts a machine of timed steps,
// played through the frame loop; and a method name that is not callable, refused at load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/asset_library.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/injection/injector.h"
#include "game/scenario/base_scenario.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/scenario/scenario_fixture.h"
#include "tests/support/expect_near.h"

namespace scenario_test {
namespace {

using testing_support::ExpectNear;

class ObjectStepsContentTest : public ScenarioTest {
 protected:
  // The runner lists the test module itself.
  ObjectStepsContentTest() { kantrel::Injector::ResetForTesting(); }

  engine::SceneObject& Object(const std::string& name) {
    engine::SceneObject* o = ActiveScene().FindObject(name);
    if (o == nullptr) throw std::runtime_error("no object " + name);
    return *o;
  }
  engine::Vec3 PositionOf(const std::string& name) {
    return Object(name).GetTransform().GetPosition();
  }
};

TEST_F(ObjectStepsContentTest, AnAuthoredSequenceOfObjectStepsPlaysThroughTheFrameLoop) {
  const std::string file =
      testing_support::SourceDir() + "/tests/game/scenario/content/object_steps_scene.json";
  Eng().LoadSceneNow(
      Eng().AddSceneSource(engine::AssetLibrary::FileSceneSource("ObjectStepsScene", file)));
  auto& sequence = *Object("Steps").GetComponent<StepByStepScenario>();
  auto& machine = *Object("Machine").GetComponent<ScenarioEngine::BaseScenario>();
  int ends = 0;
  sequence.ScenarioEnd.Subscribe([&] { ++ends; });

  int frames = 0;
  while (ends == 0 && frames < 600) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(ends, 1);
  // Door 0.5 s, then the ride's instant completion and the lamp's 0.5 s: the cart (4 units at
  // 4 per second) is still under way when the sequence has run out and the machine has started.
  EXPECT_NEAR(frames, 60, 2);
  EXPECT_FALSE(Object("Barrier").GetComponent<engine::BoxCollider>()->IsEnabled());
  ExpectNear(PositionOf("Door"), {0, 3, 0});
  ExpectNear(Object("Lamp").GetTransform().GetLocalScale(), {2, 2, 2});
  EXPECT_LT(PositionOf("Cart").z, 4.0f);
  EXPECT_FALSE(Object("Flag").IsActiveSelf());
  EXPECT_TRUE(machine.IsPlaying());

  Seconds(0.6);
  ExpectNear(PositionOf("Cart"), {0, 0, 4});
  EXPECT_TRUE(Object("Flag").IsActiveSelf());
  ExpectNear(PositionOf("Piston"), {0, 1, 0});
  // 450 degrees about Y: one full turn and a quarter, ending on +X.
  ExpectNear(Object("Wheel").GetTransform().Forward(), {1, 0, 0}, 1e-3f);
  EXPECT_FALSE(machine.IsPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

TEST_F(ObjectStepsContentTest, AMethodThatIsNotCallableIsAContentErrorWithItsLocation) {
  const std::string text = R"({"name": "Bad", "objects": [
    {"name": "Machine", "components": [{"type": "ScenarioEngine.ScenarioTrigger", "id": "go"}]},
    {"name": "Run", "components": [{"type": "CustomScenarioSteps.RunMethodStep", "fields": {
      "action": [{"target": {"ref": "go"}, "method": "ManualTrigger"},
                 {"target": {"ref": "go"}, "method": "Explode"}]}}]}]})";
  auto& library = Eng().GetSystem<engine::AssetLibrary>();
  try {
    library.LoadSceneText(text, "levels/bad.json", ActiveScene());
    FAIL() << "the scene loaded";
  } catch (const engine::ContentLoadError& e) {
    ASSERT_EQ(e.Errors().size(), 1u);
    EXPECT_EQ(e.Errors()[0].file, "levels/bad.json");
    EXPECT_EQ(e.Errors()[0].path, "/objects/1/components/0/fields/action/1/method");
    EXPECT_THAT(
        e.Errors()[0].message,
        ::testing::StartsWith("unknown method 'Explode' of ScenarioEngine.ScenarioTrigger"));
  }
  EXPECT_EQ(ActiveScene().FindObject("Run"), nullptr);  // nothing was built
}

}  // namespace
}  // namespace scenario_test
