// The project's layer table, layer masks by name and from content, and the authored fields of
// the physics components.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_library.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_layers.h"
#include "engine/reflect/content_error.h"
#include "engine/reflect/type_registry.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::Physics;
using engine::PhysicsLayers;
using nlohmann::json;

// The least a codec needs in order to read a field: errors collect in the base class, and there is
// no asset library behind it.
class TestReadContext : public engine::ReadContext {
 public:
  // Asking for a reference counts as an error at that path, so a mask that tried it would fail its
  // case. The resolver is never called.
  void RequestRef(const std::string&, const std::string& path,
                  std::function<std::string(engine::Object*)>) override {
    Error(path, "no references here");
  }
  engine::SceneObject* LoadTemplate(const std::string&, const std::string&) override {
    return nullptr;
  }
};

// The layer table is reached through static calls and so outlives a test, unlike the scene.
class LayersTest : public PhysicsTest {
 protected:
  // Tests here load other settings; every test leaves the project's own table in place.
  ~LayersTest() override { PhysicsLayers::Load(PhysicsLayers::DefaultFile()); }
};

TEST_F(LayersTest, TheProjectTableNamesTheGamesLayers) {
  EXPECT_EQ(Physics::NameToLayer("Default"), 0);
  const int enemyMesh = Physics::NameToLayer("EnemyMesh");
  EXPECT_GT(enemyMesh, 0);
  EXPECT_EQ(Physics::LayerToName(enemyMesh), "EnemyMesh");
  // An unknown name yields -1, which must be checked before it is used as a shift count.
  EXPECT_EQ(Physics::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Physics::NameToLayer(""), -1);
  // Index 31 is valid but has no name in the project's table, and 40 is beyond the 32 bits of a
  // mask. Both give an empty name and do not throw.
  EXPECT_EQ(Physics::LayerToName(31), "");
  EXPECT_EQ(Physics::LayerToName(40), "");

  EXPECT_EQ(LayerMask::GetMask("Default").value, 1u);
  // A mask has bit n set for layer n, so a layer 8 alongside Default would give 1 + 256 = 257.
  EXPECT_EQ(LayerMask::GetMask("Default", "EnemyMesh").value, 1u | 1u << enemyMesh);
  // Names that are not in the table add no bit and raise no error, so a misspelt name just narrows
  // the mask.
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"EnemyMesh", "Nope"}).value,
            1u << enemyMesh);
  EXPECT_EQ(LayerMask::GetMask().value, 0u);
  EXPECT_TRUE(Physics::DefaultRaycastLayers().Contains(0));
  EXPECT_TRUE(Physics::DefaultRaycastLayers().Contains(enemyMesh));
  EXPECT_FALSE(Physics::DefaultRaycastLayers().Contains(Physics::NameToLayer("IgnoreRaycast")));
  EXPECT_FALSE(Physics::LayersCollide(enemyMesh, enemyMesh));
  EXPECT_TRUE(Physics::LayersCollide(enemyMesh, 0));
}

TEST_F(LayersTest, SettingsFromADocumentReplaceTheTable) {
  // Loading replaces the table and does not merge into it: EnemyMesh is gone afterwards. Default
  // stays at layer 0 although the document does not mention it.
  PhysicsLayers::LoadJson(json::parse(R"({
      "layers": {"3": "Water", "7": "Glass"},
      "excludedFromDefaultRaycast": ["Glass"],
      "ignoredCollisions": [["Water", "Default"]],
      "queriesHitTriggers": false})"),
                          "test");
  EXPECT_EQ(Physics::NameToLayer("Default"), 0);
  EXPECT_EQ(Physics::NameToLayer("Water"), 3);
  EXPECT_EQ(Physics::NameToLayer("EnemyMesh"), -1);
  EXPECT_FALSE(Physics::DefaultRaycastLayers().Contains(7));
  // One listed pair holds in both orders, so callers need not sort the two layers.
  EXPECT_FALSE(Physics::LayersCollide(0, 3));
  EXPECT_FALSE(Physics::LayersCollide(3, 0));
  EXPECT_TRUE(Physics::LayersCollide(3, 3));

  // Without "queriesHitTriggers" ray casts pass through triggers.
  Box("Zone", {0, 0, 0}).SetTrigger(true);
  // The wall stands behind the zone as seen from z = -5, so hitting it proves that the ray went
  // through the trigger.
  Box("Wall", {0, 0, 3});
  EXPECT_EQ(Physics::Raycast({0, 0, -5}, {0, 0, 1})->collider->GetName(), "Wall");
}

TEST_F(LayersTest, BadSettingsAreReportedWithTheirPaths) {
  try {
    // One mistake per entry: a new name for layer 0, an index past 31, a key that is no number, a
    // name used twice, a value that is no string, an unknown name in each list, a pair with one
    // member and a vector with two numbers.
    PhysicsLayers::LoadJson(json::parse(R"({
        "layers": {"0": "Ground", "32": "Far", "x": "Odd", "4": "A", "5": "A", "6": 6},
        "excludedFromDefaultRaycast": ["Missing"],
        "ignoredCollisions": [["A"], ["A", "Nope"]],
        "gravity": [0, -1]})"),
                            "bad.json");
    FAIL() << "expected a ContentLoadError";
  } catch (const engine::ContentLoadError& e) {
    std::vector<std::string> paths;
    for (const auto& error : e.Errors()) {
      EXPECT_EQ(error.file, "bad.json");
      paths.push_back(error.path);
    }
    // All problems are gathered before the throw. Layers come in key order, as the JSON library
    // sorts object keys as text, so 32 precedes 5. For the repeated name A the later key, 5, is
    // blamed, and A still counts as known in the pairs.
    EXPECT_EQ(paths, (std::vector<std::string>{"/layers/0", "/layers/32", "/layers/5", "/layers/6",
                                               "/layers/x", "/excludedFromDefaultRaycast/0",
                                               "/ignoredCollisions/0", "/ignoredCollisions/1/1",
                                               "/gravity"}));
  }
  // Nothing of a bad document is kept.
  EXPECT_EQ(Physics::NameToLayer("A"), -1);
  // The table in force before the call is still there, so a failed load is all or nothing.
  EXPECT_GT(Physics::NameToLayer("EnemyMesh"), 0);
}

TEST_F(LayersTest, ASettingsFileThatCannotBeReadIsReportedAndChangesNothing) {
  // The process id keeps test runs that go on at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sightline_layers_" + std::to_string(::getpid()));
  // Makes a directory with the name of a settings file, and the test's own folder along with it.
  std::filesystem::create_directories(dir / "folder.json");
  // Opening a pipe that nobody writes to would block, so the loader has to look at the kind of
  // file first, or this test would hang.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  // Each stream is a temporary that closes at the end of its statement, so the contents are on
  // disk before the loads begin.
  std::ofstream(dir / "huge.json") << R"({"gravity": [0, 1e400, 0]})";
  // -1e39 fits a double but not a float, so parsing succeeds and the check of the field itself has
  // to catch it. That is why only this case has a path.
  std::ofstream(dir / "float.json") << R"({"gravity": [0, -1e39, 0]})";
  // The 300 brackets are never closed. The depth limit has to stop the parser before it reaches
  // the end of the text, or the message would be about a cut-off document.
  std::ofstream(dir / "deep.json") << R"({"layers": )" + std::string(300, '[');
  struct Case {
    std::string file;
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"folder.json", "", "the file is a directory, not a regular file"},
      {"pipe.json", "", "the file is a named pipe (FIFO), not a regular file"},
      {"huge.json", "", "the number 1e400 is beyond the range of a double"},
      {"float.json", "/gravity", "expected an array of 3 numbers from -3.4e38 to 3.4e38"},
      {"deep.json", "", "nested deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      PhysicsLayers::Load(dir / c.file);
      // Notes the failure and goes on with the next file, where FAIL would leave the test and the
      // temporary folder behind.
      ADD_FAILURE() << "loaded";
    } catch (const engine::ContentLoadError& e) {
      ASSERT_EQ(e.Errors().size(), 1u) << e.what();
      EXPECT_EQ(e.Errors()[0].file, (dir / c.file).string());
      EXPECT_EQ(e.Errors()[0].path, c.path);
      EXPECT_NE(e.Errors()[0].message.find(c.message), std::string::npos) << e.what();
    }
    // Checked after every file, so that a load which changes the table before failing is pinned to
    // its case.
    EXPECT_GT(Physics::NameToLayer("EnemyMesh"), 0);
    EXPECT_FLOAT_EQ(PhysicsLayers::Get().DefaultGravity().y, -9.81f);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(LayersTest, MasksAreAuthoredAsNumbersNamesOrLists) {
  const int enemyMesh = Physics::NameToLayer("EnemyMesh");
  struct Case {
    const char* text;
    bool ok;
    unsigned expected;
  };
  // Numbers are taken as bits and list entries as layer indices: 5 means layers 0 and 2, and so
  // does [0, 2]. 8589934592 is 2 to the power 33 and too wide for the mask, while -2147483649 is
  // one below the smallest 32-bit integer.
  const std::vector<Case> cases = {
      {"5", true, 5u},
      {"-1", true, ~0u},
      {"\"EnemyMesh\"", true, 1u << enemyMesh},
      {"[\"Default\", \"EnemyMesh\"]", true, 1u | 1u << enemyMesh},
      {"[0, 2]", true, 5u},
      {"[]", true, 0u},
      {"\"Nope\"", false, 99u},
      {"[\"Default\", \"Nope\"]", false, 99u},
      {"[40]", false, 99u},
      {"true", false, 99u},
      {"8589934592", false, 99u},
      {"18446744073709551615", false, 99u},  // read as unsigned, not as -1
      {"-2147483649", false, 99u},
  };
  auto codec = engine::CodecFor<LayerMask>::Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh context for each case, because errors pile up in it and one bad value would fail the
    // cases after it.
    TestReadContext ctx;
    // 99 is not the result of any valid case, so finding it afterwards shows that the codec wrote
    // nothing.
    LayerMask mask(99u);
    codec->Read(&mask, json::parse(c.text), ctx, "/mask");
    EXPECT_EQ(ctx.errors.empty(), c.ok);
    EXPECT_EQ(mask.value, c.expected);  // a bad value leaves the field as it was
  }
}

TEST_F(LayersTest, PhysicsComponentsAreAuthoredInSceneFiles) {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  const engine::TypeInfo* collider = registry.FindByName("Engine.Collider");
  ASSERT_NE(collider, nullptr);
  // Abstract types are registered so that they can be found by name, but they have no factory, so
  // a scene cannot create one.
  EXPECT_FALSE(static_cast<bool>(collider->factory));  // abstract

  // Builds the objects into the running scene through the same path as a scene file. The layer is
  // given by name and resolved against the table loaded at that time.
  engine::AssetLibrary::Current().LoadSceneText(R"({"name": "Yard", "objects": [
      {"name": "Enemy", "layer": "EnemyMesh",
       "components": [
         {"type": "Engine.BoxCollider", "fields": {"size": [2, 2, 2]}},
         {"type": "Engine.Rigidbody", "fields": {"isKinematic": true, "mass": 3}}]},
      {"name": "Wall", "transform": {"position": [0, 0, 5]},
       "components": [{"type": "Engine.SphereCollider",
                       "fields": {"radius": 1, "center": [0, 0, -0.5]}}]},
      {"name": "Zone", "transform": {"position": [0, 0, 20]},
       "components": [{"type": "Engine.BoxCollider", "fields": {"isTrigger": true}}]},
      {"name": "Pill", "transform": {"position": [10, 5, 0]},
       "components": [
         {"type": "Engine.CapsuleCollider",
          "fields": {"radius": 0.25, "height": 3, "direction": 2}},
         {"type": "Engine.Rigidbody",
          "fields": {"useGravity": false, "drag": 0.5, "angularDrag": 1}}]}]})",
                                                "yard.json", ActiveScene());
  engine::SceneObject* enemy = ActiveScene().FindObject("Enemy");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->GetLayer(), Physics::NameToLayer("EnemyMesh"));
  auto* body = enemy->GetComponent<engine::Rigidbody>();
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FLOAT_EQ(body->GetMass(), 3.0f);
  EXPECT_TRUE(ActiveScene().FindObject("Zone")->GetComponent<engine::BoxCollider>()->IsTrigger());

  const engine::Vec3 origin(0, 0, -10), forward(0, 0, 1);
  auto hit = Physics::Raycast(origin, forward, 150.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetName(), "Enemy");
  // The box is 2 units deep around z = 0, so its near face is at -1, and the ray from -10 travels
  // 9.
  EXPECT_FLOAT_EQ(hit->distance, 9.0f);
  // The mask leaves out EnemyMesh, so the ray passes through the enemy and goes on to the wall on
  // the default layer.
  hit = Physics::Raycast(origin, forward, 150.0f, LayerMask::GetMask("Default"));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetName(), "Wall");
  // The sphere's centre is at 5 - 0.5 = 4.5 and its radius is 1, so its near side is at 3.5, which
  // is 13.5 from -10.
  EXPECT_FLOAT_EQ(hit->distance, 13.5f);
  // Direction 2 lays the capsule along Z. Its height of 3 includes the round ends, so it starts at
  // -1.5, 8.5 from the ray's origin.
  EXPECT_NEAR(Physics::Raycast({10, 5, -10}, forward)->distance, 8.5f, 1e-5f);

  // The authored settings hold in the simulation: nothing falls.
  Steps(10);
  // The enemy stays up because it is kinematic, the pill below because its gravity is off, so the
  // two fields are tested apart.
  EXPECT_FLOAT_EQ(enemy->GetTransform().GetPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(ActiveScene().FindObject("Pill")->GetTransform().GetPosition().y, 5.0f);

  // A field of the wrong kind is reported with its path, and nothing is built.
  try {
    engine::AssetLibrary::Current().LoadSceneText(R"({"objects": [{"name": "Bad",
        "components": [{"type": "Engine.BoxCollider", "fields": {"size": "big"}}]}]})",
                                                  "bad.json", ActiveScene());
    FAIL() << "expected a ContentLoadError";
  } catch (const engine::ContentLoadError& e) {
    ASSERT_EQ(e.Errors().size(), 1u);
    // The path leads through the array indices down to the one field, so an author can find it in
    // a large scene.
    EXPECT_EQ(e.Errors()[0].path, "/objects/0/components/0/fields/size");
  }
  EXPECT_EQ(ActiveScene().FindObject("Bad"), nullptr);
}

}  // namespace
}  // namespace physics_test
