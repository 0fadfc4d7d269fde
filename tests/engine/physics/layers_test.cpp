// The project's layer table, layer masks by name and from content, and the authored fields of
// the physics components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

class TestReadContext : public engine::ReadContext {
 public:
  void RequestRef(const std::string&, const std::string& path,
                  std::function<std::string(engine::Object*)>) override {
    Error(path, "no references here");
  }
  engine::SceneObject* LoadTemplate(const std::string&, const std::string&) override {
    return nullptr;
  }
};

/// Reads authored `fields` into a component through the registry, as a content loader does.
std::vector<engine::ContentError> Author(engine::Component& component, const json& fields) {
  TestReadContext ctx;
  const engine::TypeInfo* info = engine::TypeRegistry::Global().FindFor(component);
  for (const auto& [name, value] : fields.items()) {
    bool found = false;
    for (const engine::TypeInfo* t = info; t != nullptr && !found; t = t->Base()) {
      for (const engine::FieldInfo& f : t->fields) {
        if (f.name != name) continue;
        f.codec->Read(f.access(t->fromObject(&component)), value, ctx, "/fields/" + name);
        found = true;
        break;
      }
    }
    if (!found) ctx.Error("/fields/" + name, "no such field");
  }
  return ctx.errors;
}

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
  EXPECT_EQ(Physics::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Physics::NameToLayer(""), -1);
  EXPECT_EQ(Physics::LayerToName(31), "");
  EXPECT_EQ(Physics::LayerToName(40), "");

  EXPECT_EQ(LayerMask::GetMask("Default").value, 1u);
  EXPECT_EQ(LayerMask::GetMask("Default", "EnemyMesh").value, 1u | 1u << enemyMesh);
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
  EXPECT_FALSE(Physics::LayersCollide(0, 3));
  EXPECT_FALSE(Physics::LayersCollide(3, 0));
  EXPECT_TRUE(Physics::LayersCollide(3, 3));

  // Without "queriesHitTriggers" ray casts pass through triggers.
  Box("Zone", {0, 0, 0}).SetTrigger(true);
  Box("Wall", {0, 0, 3});
  EXPECT_EQ(Physics::Raycast({0, 0, -5}, {0, 0, 1})->collider->GetName(), "Wall");
}

TEST_F(LayersTest, BadSettingsAreReportedWithTheirPaths) {
  try {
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
    EXPECT_EQ(paths, (std::vector<std::string>{"/layers/0", "/layers/32", "/layers/5", "/layers/6",
                                               "/layers/x", "/excludedFromDefaultRaycast/0",
                                               "/ignoredCollisions/0", "/ignoredCollisions/1/1",
                                               "/gravity"}));
  }
  // Nothing of a bad document is kept.
  EXPECT_EQ(Physics::NameToLayer("A"), -1);
  EXPECT_GT(Physics::NameToLayer("EnemyMesh"), 0);
}

TEST_F(LayersTest, MasksAreAuthoredAsNumbersNamesOrLists) {
  const int enemyMesh = Physics::NameToLayer("EnemyMesh");
  struct Case {
    const char* text;
    bool ok;
    unsigned expected;
  };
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
  };
  auto codec = engine::CodecFor<LayerMask>::Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestReadContext ctx;
    LayerMask mask(99u);
    codec->Read(&mask, json::parse(c.text), ctx, "/mask");
    EXPECT_EQ(ctx.errors.empty(), c.ok);
    EXPECT_EQ(mask.value, c.expected);  // a bad value leaves the field as it was
  }
}

TEST_F(LayersTest, PhysicsComponentsAreAuthoredThroughTheRegistry) {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (const char* name : {"Engine.Rigidbody", "Engine.BoxCollider", "Engine.SphereCollider",
                           "Engine.CapsuleCollider"}) {
    SCOPED_TRACE(name);
    const engine::TypeInfo* info = registry.FindByName(name);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isComponent);
    EXPECT_TRUE(static_cast<bool>(info->factory));
  }
  const engine::TypeInfo* collider = registry.FindByName("Engine.Collider");
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(static_cast<bool>(collider->factory));

  // Authored settings take effect when the object wakes: a kinematic body with an offset box
  // trigger, and a sphere on a capsule-shaped object.
  engine::SceneObject& object = At("Authored", {0, 10, 0});
  object.SetActive(false);
  auto& body = static_cast<engine::Rigidbody&>(
      object.AttachComponent(registry.FindByName("Engine.Rigidbody")->factory()));
  auto& box = static_cast<engine::BoxCollider&>(
      object.AttachComponent(registry.FindByName("Engine.BoxCollider")->factory()));
  EXPECT_TRUE(Author(body, json::parse(R"({"mass": 3, "isKinematic": true, "useGravity": false,
                                           "drag": 0.5, "angularDrag": 1})"))
                  .empty());
  EXPECT_TRUE(
      Author(box, json::parse(R"({"size": [2, 2, 2], "center": [0, 0, 1], "isTrigger": true})"))
          .empty());
  EXPECT_EQ(Author(box, json::parse(R"({"size": "big"})")).size(), 1u);
  object.SetActive(true);
  EXPECT_FLOAT_EQ(body.GetMass(), 3.0f);
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_FALSE(body.UseGravity());
  EXPECT_TRUE(box.IsTrigger());
  Steps(5);
  auto hit = Physics::Raycast({0, 10, -10}, {0, 0, 1}, 100.0f, LayerMask::Everything(),
                              engine::QueryTriggerInteraction::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &box);
  EXPECT_FLOAT_EQ(hit->distance, 10.0f);  // centre at z = 1, half size 1

  engine::SceneObject& pill = At("Pill", {5, 0, 0});
  pill.SetActive(false);
  auto& capsule = static_cast<engine::CapsuleCollider&>(
      pill.AttachComponent(registry.FindByName("Engine.CapsuleCollider")->factory()));
  EXPECT_TRUE(
      Author(capsule, json::parse(R"({"radius": 0.25, "height": 3, "direction": 2})")).empty());
  pill.SetActive(true);
  EXPECT_NEAR(Physics::Raycast({5, 0, -10}, {0, 0, 1})->distance, 8.5f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
