// Content files: loading scenes and templates, error reports, Instantiate.

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "tests/support/engine_test.h"

namespace content_test {

enum class Mood { Calm = 0, Angry = 1 };

struct Waypoint {
  engine::Vec3 at{0.0f};
  float wait = 0;
};

class Gadget : public engine::Behaviour {
 public:
  bool armed = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Mood mood = Mood::Calm;
  engine::Vec3 offset{0.0f};
  engine::Quat turn{1, 0, 0, 0};
  engine::Color tint;
  engine::Ref<engine::SceneObject> partner;
  engine::Ref<Gadget> other;
  engine::Ref<engine::SceneObject> prefab;
  std::vector<Waypoint> route;
  engine::CallbackList onFire;
  int runtimeOnly = 0;  // not authored: never copied

  int fired = 0;
  void Fire() { ++fired; }
  void Add(int n) { count += n; }
};

// Registered derived type first, base type second: the base's fields must still be copied.
class Charger : public engine::Behaviour {
 public:
  float power = 0;
};
class TurboCharger : public Charger {
 public:
  int boost = 0;
};

void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule("Tests");
    reg.Component<TurboCharger>("Tests.TurboCharger")
        .Base<Charger>()
        .Field("boost", &TurboCharger::boost);
    reg.Component<Charger>("Tests.Charger")
        .Base<engine::Behaviour>()
        .Field("power", &Charger::power);
    reg.Enum<Mood>("Tests.Mood", {{"Calm", 0}, {"Angry", 1}});
    reg.Record<Waypoint>("Tests.Waypoint")
        .Field("at", &Waypoint::at)
        .Field("wait", &Waypoint::wait);
    reg.Component<Gadget>("Tests.Gadget")
        .Base<engine::Behaviour>()
        .Field("armed", &Gadget::armed)
        .Field("count", &Gadget::count)
        .Field("speed", &Gadget::speed)
        .Field("label", &Gadget::label)
        .Field("mood", &Gadget::mood)
        .Field("offset", &Gadget::offset)
        .Field("turn", &Gadget::turn)
        .Field("tint", &Gadget::tint)
        .Field("partner", &Gadget::partner)
        .Field("other", &Gadget::other)
        .Field("prefab", &Gadget::prefab)
        .Field("route", &Gadget::route)
        .Field("onFire", &Gadget::onFire)
        .Method("Fire", &Gadget::Fire)
        .Method("Add", &Gadget::Add);
  });
}

class ContentTest : public testing_support::EngineTest {
 protected:
  ContentTest() { Register(); }
  engine::AssetLibrary& Assets() { return Eng().GetSystem<engine::AssetLibrary>(); }
  std::vector<engine::ContentError> LoadErrors(const std::string& text) {
    try {
      Assets().LoadSceneText(text, "scene.json", ActiveScene());
    } catch (const engine::ContentLoadError& e) {
      return e.Errors();
    }
    return {};
  }
};

constexpr const char* kScene = R"({
  "name": "Test",
  "objects": [
    {"name": "Alpha", "id": "alpha", "tag": "Player", "layer": 0,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [
       {"type": "Tests.Gadget", "id": "g1", "fields": {
          "armed": true, "count": 3, "speed": 2.5, "label": "hi", "mood": "Angry",
          "offset": [1, 0, 0], "turn": [0, 180, 0], "tint": "#FF000080",
          "partner": {"ref": "beta"}, "other": {"ref": "g2"},
          "route": [{"at": [1, 2, 3], "wait": 0.5}, {"at": [4, 5, 6]}],
          "onFire": [{"target": {"ref": "g2"}, "method": "Add", "arg": 5},
                     {"target": {"ref": "beta"}, "method": "SetActive", "arg": false}]}}],
     "children": [
       {"name": "Beta", "id": "beta", "active": true,
        "components": [{"type": "Tests.Gadget", "id": "g2", "enabled": false}]}]}
  ]})";

TEST_F(ContentTest, LoadsObjectsFieldsAndReferences) {
  ASSERT_TRUE(LoadErrors(kScene).empty());
  engine::SceneObject* alpha = ActiveScene().FindObject("Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->GetTag(), "Player");
  EXPECT_FLOAT_EQ(alpha->GetTransform().GetPosition().y, 2.0f);
  EXPECT_NEAR(alpha->GetTransform().Forward().x, 1.0f, 1e-5f);
  auto* g1 = alpha->GetComponent<Gadget>();
  ASSERT_NE(g1, nullptr);
  EXPECT_TRUE(g1->armed);
  EXPECT_EQ(g1->count, 3);
  EXPECT_FLOAT_EQ(g1->speed, 2.5f);
  EXPECT_EQ(g1->label, "hi");
  EXPECT_EQ(g1->mood, Mood::Angry);
  EXPECT_NEAR(g1->tint.a, 128.0f / 255.0f, 1e-6f);
  ASSERT_EQ(g1->route.size(), 2u);
  EXPECT_FLOAT_EQ(g1->route[0].wait, 0.5f);
  EXPECT_FLOAT_EQ(g1->route[1].at.z, 6.0f);
  engine::SceneObject* beta = ActiveScene().FindObject("Beta");
  EXPECT_EQ(g1->partner.Get(), beta);
  auto* g2 = beta->GetComponent<Gadget>();
  EXPECT_EQ(g1->other.Get(), g2);
  EXPECT_FALSE(g2->IsEnabled());

  g1->onFire.Invoke();
  EXPECT_EQ(g2->count, 5);
  EXPECT_FALSE(beta->IsActiveSelf());
}

struct BadCase {
  const char* name;
  const char* text;
  const char* path;
  const char* message;
};

class ContentErrorTest : public ContentTest, public testing::WithParamInterface<BadCase> {};

TEST_P(ContentErrorTest, ReportsFileAndPathAndBuildsNothing) {
  const BadCase& c = GetParam();
  const auto errors = LoadErrors(c.text);
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1].ToString());
  EXPECT_EQ(errors[0].file, "scene.json");
  EXPECT_EQ(errors[0].path, c.path);
  EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  EXPECT_EQ(ActiveScene().RootCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrorTest,
    testing::Values(
        BadCase{"UnknownType",
                R"({"objects": [{"name": "ok"}, {"components": [{"type": "Tests.Nope"}]}]})",
                "/objects/1/components/0/type", "unknown component type 'Tests.Nope'"},
        BadCase{
            "ReferenceToAComponentThatCouldNotBeBuilt",
            R"({"objects": [{"components": [{"type": "Tests.Nope", "id": "n"}, {"type": "Tests.Gadget", "fields": {"other": {"ref": "n"}}}]}]})",
            "/objects/0/components/0/type", "unknown component type 'Tests.Nope'"},
        BadCase{
            "UnknownField",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"sped": 1}}]}]})",
            "/objects/0/components/0/fields/sped", "unknown field 'sped' of Tests.Gadget"},
        BadCase{
            "DanglingReference",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"other": {"ref": "ghost"}}}]}]})",
            "/objects/0/components/0/fields/other", "dangling reference"},
        BadCase{
            "WrongKind",
            R"({"objects": [{"children": [{"components": [{"type": "Tests.Gadget", "fields": {"count": "three"}}]}]}]})",
            "/objects/0/children/0/components/0/fields/count",
            "expected an integer, got the text \"three\""},
        BadCase{
            "ReferenceOfTheWrongType",
            R"({"objects": [{"id": "x"}, {"components": [{"type": "Tests.Gadget", "fields": {"other": {"ref": "x"}}}]}]})",
            "/objects/1/components/0/fields/other", "expected a reference to Tests.Gadget"},
        BadCase{
            "UnknownEnumName",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"mood": "Sad"}}]}]})",
            "/objects/0/components/0/fields/mood", "one of Calm, Angry"},
        BadCase{
            "UnknownCallbackMethod",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "id": "g", "fields": {"onFire": [{"target": {"ref": "g"}, "method": "Explode"}]}}]}]})",
            "/objects/0/components/0/fields/onFire/0/target", "no method 'Explode'"},
        BadCase{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id",
                "used twice"},
        BadCase{"NotJson", R"({"objects": [)", "", "not valid JSON"}),
    [](const testing::TestParamInfo<BadCase>& param) { return param.param.name; });

TEST_F(ContentTest, ReportsEveryErrorOfAFile) {
  const auto errors = LoadErrors(
      R"({"objects": [{"colour": 1, "components": [{"type": "Tests.Gadget", "fields": {"count": 1.5, "speed": true}}]}]})");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].path, "/objects/0/colour");
}

TEST_F(ContentTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  ASSERT_TRUE(LoadErrors(kScene).empty());
  engine::SceneObject* alpha = ActiveScene().FindObject("Alpha");
  auto* g1 = alpha->GetComponent<Gadget>();
  auto outside = &Create("Outside");
  g1->prefab = outside;  // points outside the copied hierarchy: kept as is
  g1->runtimeOnly = 42;

  engine::SceneObject& copy = engine::Instantiate(*alpha, {5, 0, 0}, engine::Quat(1, 0, 0, 0));
  auto* c1 = copy.GetComponent<Gadget>();
  ASSERT_NE(c1, g1);
  EXPECT_EQ(c1->count, 3);
  EXPECT_EQ(c1->label, "hi");
  EXPECT_EQ(c1->route.size(), 2u);
  EXPECT_EQ(c1->runtimeOnly, 0);
  EXPECT_FLOAT_EQ(copy.GetTransform().GetPosition().x, 5.0f);

  engine::SceneObject* copyBeta = &copy.GetTransform().GetChild(0)->GetSceneObject();
  EXPECT_NE(copyBeta, ActiveScene().FindObject("Beta"));
  EXPECT_EQ(c1->partner.Get(), copyBeta);
  EXPECT_EQ(c1->other.Get(), copyBeta->GetComponent<Gadget>());
  EXPECT_EQ(c1->prefab.Get(), outside);
  EXPECT_FALSE(copyBeta->GetComponent<Gadget>()->IsEnabled());

  c1->onFire.Invoke();  // the copied callback list targets the copy
  EXPECT_EQ(copyBeta->GetComponent<Gadget>()->count, 5);
  EXPECT_EQ(ActiveScene().FindObject("Beta")->GetComponent<Gadget>()->count, 0);
}

TEST_F(ContentTest, InstantiateCopiesInheritedFieldsWhateverTheRegistrationOrder) {
  auto& turbo = Create("Turbo").AddComponent<TurboCharger>();
  turbo.power = 2.5f;
  turbo.boost = 7;
  auto* copy = engine::Instantiate(turbo.GetSceneObject()).GetComponent<TurboCharger>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->boost, 7);
  EXPECT_FLOAT_EQ(copy->power, 2.5f);
}

TEST_F(ContentTest, TemplatesLoadOnceAndArePlacedByReference) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sightline_content_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / "bullet.json")
        << R"({"object": {"name": "Bullet", "components": [{"type": "Tests.Gadget", "fields": {"speed": 9}}]}})";
    std::ofstream(dir / "scene.json") << R"({"objects": [
      {"name": "Gun", "components": [{"type": "Tests.Gadget", "fields": {"prefab": {"template": "bullet.json"}}}]},
      {"template": "bullet.json", "name": "Placed", "transform": {"position": [0, 1, 0]}}]})";
  }
  Assets().LoadSceneFile(dir / "scene.json", ActiveScene());
  auto* gun = ActiveScene().FindObject("Gun")->GetComponent<Gadget>();
  ASSERT_TRUE(gun->prefab);
  EXPECT_EQ(gun->prefab->GetScene(), nullptr);  // a template belongs to no scene
  EXPECT_FALSE(gun->prefab->IsActiveInHierarchy());
  EXPECT_EQ(Assets().TemplateCount(), 1);
  auto* placed = ActiveScene().FindObject("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->GetComponent<Gadget>()->speed, 9.0f);
  EXPECT_TRUE(placed->IsActiveInHierarchy());

  std::ofstream(dir / "loop.json")
      << R"({"object": {"components": [{"type": "Tests.Gadget", "fields": {"prefab": {"template": "loop.json"}}}]}})";
  const auto errors = Assets().Validate(dir / "loop.json");
  const bool cycleReported = std::any_of(errors.begin(), errors.end(), [](const auto& e) {
    return e.message.find("includes itself") != std::string::npos;
  });
  EXPECT_TRUE(cycleReported);
  std::filesystem::remove_all(dir);
}

}  // namespace content_test
