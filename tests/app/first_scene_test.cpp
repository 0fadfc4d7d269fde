// The walkthrough's example (docs/examples/first-scene): its files validate cleanly, and its
// scene plays: the scenario moves the beacon to the goal while its controller bobs the lamp.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/content_validation.h"
#include "app/register_all_types.h"
#include "engine/assets/asset_library.h"
#include "engine/assets/content_root.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/runtime/engine.h"

namespace {

namespace fs = std::filesystem;

// The example is read from the source tree, whose root the build passes in as a macro, so the test
// does not depend on its working folder.
fs::path Example() {
  return fs::path(SIGHTLINE_SOURCE_DIR) / "docs" / "examples" / "first-scene";
}

TEST(FirstSceneTest, TheExampleValidatesAndItsScenarioMovesTheBeaconToTheGoal) {
  app::RegisterAllTypes();
  ASSERT_TRUE(app::UseContentFolder(fs::path(SIGHTLINE_SOURCE_DIR) / "content").empty());
  // The example is a folder of its own that uses the game's layers: its references stay in it.
  engine::SetContentRoot(Example());
  app::ValidationReport report;
  app::ValidateContent(app::FindContentFiles(Example()), report);
  EXPECT_EQ(report.checked.size(), 2u);
  for (const engine::ContentError& e : report.errors) ADD_FAILURE() << e.ToString();
  for (const engine::ContentError& w : report.warnings) ADD_FAILURE() << w.ToString();

  engine::CapturingLogSink log;
  engine::Engine engine;
  engine.LoadSceneNow(engine.AddSceneSource(
      engine::AssetLibrary::FileSceneSource("First", Example() / "scenes" / "first.json")));
  const engine::Scene& scene = engine.GetActiveScene();
  const engine::SceneObject* beacon = scene.FindObject("Beacon");
  const engine::SceneObject* goal = scene.FindObject("Goal");
  ASSERT_NE(beacon, nullptr);
  ASSERT_NE(goal, nullptr);
  const engine::Transform& lamp = *beacon->GetTransform().GetChild(0);

  engine.StepSeconds(1.25);
  EXPECT_GT(lamp.GetLocalPosition().y, 1.0f);  // the bob is near its top
  engine.StepSeconds(2.0);
  EXPECT_LT(glm::distance(beacon->GetTransform().GetPosition(), goal->GetTransform().GetPosition()),
            1e-3f);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error)[0];
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
