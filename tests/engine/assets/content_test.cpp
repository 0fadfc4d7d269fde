// Content files: loading scenes and templates, error reports, Instantiate.

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "tests/support/engine_test.h"

namespace content_test {

// Loads scenes and templates from JSON, given as text or as temporary files, and checks the
// objects built, the errors reported and the copies Instantiate makes. The small component types
// declared first are described once to the global type registry by Register, which the fixture's
// constructor calls before a test loads anything. LoadErrors turns the loader's exception into a
// list that is empty on success, and most error tests compare paths and messages from it. The file
// tests work in folders named after the process id and remove them at the end.
enum class Mood { Calm = 0, Angry = 1 };

// A record inside a field rather than a component. An entry may leave out a key and keeps the
// default, as the second route entry of kScene does with wait.
struct Waypoint {
  engine::Vec3 at{0.0f};
  float wait = 0;
};

// Has a field for each kind of value the tests write in JSON. Only members named in Register can
// be set from JSON or copied; runtimeOnly and fired are left out there.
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
  // The three references differ in what they accept or point to: partner takes an object, other
  // takes only a Gadget, and prefab holds a template in one test and an object outside the copied
  // hierarchy in another.
  engine::Ref<engine::SceneObject> partner;
  engine::Ref<Gadget> other;
  engine::Ref<engine::SceneObject> prefab;
  std::vector<Waypoint> route;
  engine::CallbackList onFire;
  int runtimeOnly = 0;  // not authored: never copied

  int fired = 0;
  void Fire() { ++fired; }
  // Adds instead of assigning, so a callback that ran twice would show as 10 rather than 5.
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

// The registry is global while a fixture is built for each test, so the registration is guarded to
// run once per process.
void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule("Tests");
    // Names Charger as the base before Charger is registered below. The test of inherited fields
    // depends on this order, so do not sort these statements.
    reg.Component<TurboCharger>("Tests.TurboCharger")
        .Base<Charger>()
        .Field("boost", &TurboCharger::boost);
    reg.Component<Charger>("Tests.Charger")
        .Base<engine::Behaviour>()
        .Field("power", &Charger::power);
    // JSON may use the name or the number, and error messages list both, so the numbers here have
    // to match the enumerators.
    reg.Enum<Mood>("Tests.Mood", {{"Calm", 0}, {"Angry", 1}});
    reg.Record<Waypoint>("Tests.Waypoint")
        .Field("at", &Waypoint::at)
        .Field("wait", &Waypoint::wait);
    // The order of the methods is visible: the UnknownCallbackMethod case expects "Fire, Add,
    // SetEnabled", the type's own methods first and the inherited one after them.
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
  // On success the objects stay in the active scene and the list is empty. Only ContentLoadError
  // is caught; another exception type would fail the test.
  std::vector<engine::ContentError> LoadErrors(const std::string& text) {
    try {
      // The file name is just the label that errors carry; the text comes from memory and no such
      // file is read.
      Assets().LoadSceneText(text, "scene.json", ActiveScene());
    } catch (const engine::ContentLoadError& e) {
      return e.Errors();
    }
    return {};
  }
};

// Alpha's gadget refers to "beta" and "g2", which appear only further down in the text, so
// references can't be settled until the objects they name are known. The onFire list targets a
// component first and an object second.
constexpr const char* kScene = R"({
  "name": "Test",
  "objects": [
    {"name": "Alpha", "id": "alpha", "tag": "MainCamera", "layer": 0,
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
  EXPECT_EQ(alpha->GetTag(), "MainCamera");
  EXPECT_FLOAT_EQ(alpha->GetTransform().GetPosition().y, 2.0f);
  // A turn of 90 degrees about y points forward along x. The result goes through sines and
  // cosines, hence the tolerance.
  EXPECT_NEAR(alpha->GetTransform().Forward().x, 1.0f, 1e-5f);
  auto* g1 = alpha->GetComponent<Gadget>();
  ASSERT_NE(g1, nullptr);
  EXPECT_TRUE(g1->armed);
  EXPECT_EQ(g1->count, 3);
  EXPECT_FLOAT_EQ(g1->speed, 2.5f);
  EXPECT_EQ(g1->label, "hi");
  EXPECT_EQ(g1->mood, Mood::Angry);
  // The last two digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(g1->tint.a, 128.0f / 255.0f, 1e-6f);
  ASSERT_EQ(g1->route.size(), 2u);
  EXPECT_FLOAT_EQ(g1->route[0].wait, 0.5f);
  EXPECT_FLOAT_EQ(g1->route[1].at.z, 6.0f);
  engine::SceneObject* beta = ActiveScene().FindObject("Beta");
  EXPECT_EQ(g1->partner.Get(), beta);
  auto* g2 = beta->GetComponent<Gadget>();
  EXPECT_EQ(g1->other.Get(), g2);
  EXPECT_FALSE(g2->IsEnabled());

  // Runs both entries: Add(5) takes g2 from 0 to 5 although g2 is disabled, then SetActive(false)
  // switches Beta off.
  g1->onFire.Invoke();
  EXPECT_EQ(g2->count, 5);
  EXPECT_FALSE(beta->IsActiveSelf());
}

// Holds plain pointers, so the texts must outlive the tests; literals do, and a generated text
// needs a variable of its own.
struct BadCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* text;
  // Compared exactly. Empty when the text could not be parsed, since there is then no place in the
  // document to point to.
  const char* path;
  // Only a part of the message, found anywhere in it.
  const char* message;
};

class ContentErrorTest : public ContentTest, public testing::WithParamInterface<BadCase> {};

TEST_P(ContentErrorTest, ReportsFileAndPathAndBuildsNothing) {
  const BadCase& c = GetParam();
  const auto errors = LoadErrors(c.text);
  // One mistake must give one error: the reference to a component of unknown type, for example,
  // adds none of its own. The text after << is evaluated only on failure, where a list that is not
  // empty has at least two entries, so errors[1] is the first surplus one.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1].ToString());
  EXPECT_EQ(errors[0].file, "scene.json");
  EXPECT_EQ(errors[0].path, c.path);
  EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  // Objects without mistakes must not remain either: the UnknownType case has a good object ahead
  // of the bad one.
  EXPECT_EQ(ActiveScene().RootCount(), 0);
}

// A chain of 100,000 children: valid JSON, far deeper than any walk of it may go.
std::string DeepChildren(int levels) {
  // One level gives {"objects": [{"children": []}]}: the first loop opens an object and an array
  // per level, the second closes them.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}
// Kept at namespace scope because the NestedTooDeep case stores only its c_str().
const std::string kDeepScene = DeepChildren(100000);

// The columns can be worked out. In NestedTooDeep the opening takes 13 characters and 2 levels of
// nesting, and each child adds 14 characters and 2 levels; 127 children reach level 256 at column
// 13 + 127 * 14 = 1791, so the next brace, at 1792, is one too deep. In NumberBeyondADouble 74
// characters come before 1e400. Changing the spacing of these texts moves the columns.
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
            "/objects/0/components/0/fields/onFire/0/method",
            "unknown method 'Explode' of Tests.Gadget; expected one of Fire, Add, SetEnabled"},
        BadCase{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id",
                "used twice"},
        BadCase{"NotJson", R"({"objects": [)", "", "not valid JSON"},
        // Parsed text the library raises other errors for: beyond a double, nested too deep.
        BadCase{
            "NumberBeyondADouble",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"speed": 1e400}}]}]})",
            "", "not valid JSON at line 1, column 75: the number 1e400 is beyond the range"},
        BadCase{"NestedTooDeep", kDeepScene.c_str(), "",
                "not valid JSON at line 1, column 1792: arrays and objects nested deeper than 256"},
        // Values of the wrong kind or beyond the range of their field.
        BadCase{"NameOfTheWrongKind", R"({"objects": [{"name": 5}]})", "/objects/0/name",
                "expected a text, got the number 5"},
        BadCase{"HideFlagsBeyondAnInt", R"({"objects": [{"hideFlags": 3000000000}]})",
                "/objects/0/hideFlags",
                "expected an integer from -2147483648 to 2147483647, got the number 3000000000"},
        BadCase{"UndeclaredTag", R"({"objects": [{"name": "Cam", "tag": "MainCamra"}]})",
                "/objects/0/tag",
                "unknown tag 'MainCamra' (did you mean 'MainCamera'?); expected one of "
                "Untagged, MainCamera (tags are declared in settings/tags.json)"},
        BadCase{"LayerBeyondItsRange", R"({"objects": [{"layer": 4294967296}]})",
                "/objects/0/layer", "expected a layer number 0..31 or a layer name"},
        BadCase{
            "IntegerBeyondAnInt",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"count": 3000000000}}]}]})",
            "/objects/0/components/0/fields/count", "expected an integer from -2147483648"},
        BadCase{
            "NegativeIntegerBeyondAnInt",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"count": -2147483649}}]}]})",
            "/objects/0/components/0/fields/count", "expected an integer from -2147483648"},
        BadCase{
            "WholeFloatBeyondAnInt",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"count": 1e10}}]}]})",
            "/objects/0/components/0/fields/count", "expected an integer from -2147483648"},
        BadCase{
            "FloatBeyondAFloat",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"speed": 1e39}}]}]})",
            "/objects/0/components/0/fields/speed",
            "expected a number from -3.4e38 to 3.4e38, got the number 1e+39"},
        BadCase{
            "VectorElementBeyondAFloat",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"offset": [0, -1e39, 0]}}]}]})",
            "/objects/0/components/0/fields/offset", "expected an array of 3 numbers"},
        BadCase{
            "RecordFieldBeyondAFloat",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"route": [{"wait": 1e39}]}}]}]})",
            "/objects/0/components/0/fields/route/0/wait", "expected a number from -3.4e38"},
        BadCase{
            "QuaternionOfLengthZero",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"turn": {"quaternion": [0, 0, 0, 0]}}}]}]})",
            "/objects/0/components/0/fields/turn", "expected Euler angles [x, y, z] in degrees"},
        BadCase{"PositionBeyondAFloat",
                R"({"objects": [{"transform": {"position": [1e39, 0, 0]}}]})",
                "/objects/0/transform/position", "expected an array of 3 numbers"},
        BadCase{
            "EnumNumberThatNamesNoValue",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"mood": 7}}]}]})",
            "/objects/0/components/0/fields/mood",
            "expected one of Calm, Angry (or their numbers 0, 1), got the number 7"},
        BadCase{
            "EnumNumberBeyondAnInt",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "fields": {"mood": 4294967296}}]}]})",
            "/objects/0/components/0/fields/mood", "expected one of Calm, Angry"},
        BadCase{
            "CallbackArgumentBeyondAnInt",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "id": "g", "fields": {"onFire": [{"target": {"ref": "g"}, "method": "Add", "arg": 3000000000}]}}]}]})",
            "/objects/0/components/0/fields/onFire/0/arg", "expected an integer from -2147483648"},
        BadCase{
            "CallbackArgumentBeyondAFloat",
            R"({"objects": [{"components": [{"type": "Tests.Gadget", "id": "g", "fields": {"onFire": [{"target": {"ref": "g"}, "method": "Add", "arg": 1e39}]}}]}]})",
            "/objects/0/components/0/fields/onFire/0/arg", "expected a number from -3.4e38"},
        // An object's transform is its own, never a component entry.
        BadCase{
            "TransformAsAComponent",
            R"({"objects": [{"components": [{"type": "Engine.Transform", "id": "t"}, {"type": "Tests.Gadget", "fields": {"partner": {"ref": "t"}}}]}]})",
            "/objects/0/components/0/type",
            "the type 'Engine.Transform' cannot be placed as a component"},
        BadCase{
            "RectTransformAsAComponent",
            R"({"objects": [{"rect": true, "components": [{"type": "Engine.RectTransform"}]}]})",
            "/objects/0/components/0/type",
            "the type 'Engine.RectTransform' cannot be placed as a component"}),
    [](const testing::TestParamInfo<BadCase>& param) { return param.param.name; });

TEST_F(ContentTest, ReportsEveryErrorOfAFile) {
  // Three mistakes in one object: an unknown key, a fraction for an integer, and true for a
  // number. The loader has to go on past the first to find the others.
  const auto errors = LoadErrors(
      R"({"objects": [{"colour": 1, "components": [{"type": "Tests.Gadget", "fields": {"count": 1.5, "speed": true}}]}]})");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].path, "/objects/0/colour");
}

TEST_F(ContentTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  ASSERT_TRUE(LoadErrors(kScene).empty());
  engine::SceneObject* alpha = ActiveScene().FindObject("Alpha");
  auto* g1 = alpha->GetComponent<Gadget>();
  // In the same scene but not below Alpha, so it is not part of what gets copied.
  auto outside = &Create("Outside");
  g1->prefab = outside;  // points outside the copied hierarchy: kept as is
  // Not registered, so the copy must show the default 0 and not 42.
  g1->runtimeOnly = 42;

  // The position passed in replaces Alpha's own, so the copy stands at x = 5 and not at 1.
  engine::SceneObject& copy = engine::Instantiate(*alpha, {5, 0, 0}, engine::Quat(1, 0, 0, 0));
  auto* c1 = copy.GetComponent<Gadget>();
  ASSERT_NE(c1, g1);
  EXPECT_EQ(c1->count, 3);
  EXPECT_EQ(c1->label, "hi");
  EXPECT_EQ(c1->route.size(), 2u);
  EXPECT_EQ(c1->runtimeOnly, 0);
  EXPECT_FLOAT_EQ(copy.GetTransform().GetPosition().x, 5.0f);

  // Reached through the copy's children because two objects are now called Beta, and finding by
  // name is expected to give the original.
  engine::SceneObject* copyBeta = &copy.GetTransform().GetChild(0)->GetSceneObject();
  EXPECT_NE(copyBeta, ActiveScene().FindObject("Beta"));
  // References to objects inside the copied hierarchy must move to their copies; one left on the
  // original Beta would tie the two hierarchies together.
  EXPECT_EQ(c1->partner.Get(), copyBeta);
  EXPECT_EQ(c1->other.Get(), copyBeta->GetComponent<Gadget>());
  EXPECT_EQ(c1->prefab.Get(), outside);
  EXPECT_FALSE(copyBeta->GetComponent<Gadget>()->IsEnabled());

  c1->onFire.Invoke();  // the copied callback list targets the copy
  EXPECT_EQ(copyBeta->GetComponent<Gadget>()->count, 5);
  // The original's count is still 0, so the call went to the copy's gadget alone.
  EXPECT_EQ(ActiveScene().FindObject("Beta")->GetComponent<Gadget>()->count, 0);
}

TEST_F(ContentTest, InstantiateCopiesInheritedFieldsWhateverTheRegistrationOrder) {
  // The base was registered after the derived type: collecting inherited fields at the moment
  // TurboCharger was registered would have found none, and power would stay 0 in the copy.
  auto& turbo = Create("Turbo").AddComponent<TurboCharger>();
  turbo.power = 2.5f;
  turbo.boost = 7;
  auto* copy = engine::Instantiate(turbo.GetSceneObject()).GetComponent<TurboCharger>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->boost, 7);
  EXPECT_FLOAT_EQ(copy->power, 2.5f);
}

// A scene file loaded again builds the same objects anew from the document parsed before, and
// a file whose text changed in between is read as it is now (also after a text that failed).
TEST_F(ContentTest, ASceneFileLoadedAgainBuildsWhatTheFileHoldsNow) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sightline_reload_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "scene.json";
  // The speed is spliced in as raw JSON. The stream is a temporary, so the file is closed when the
  // call returns and the next load sees all of it.
  auto write = [&](const std::string& speed) {
    std::ofstream(file)
        << R"({"objects": [{"name": "Gun", "components": [{"type": "Tests.Gadget", "fields": {"speed": )"
        << speed << "}}]}]}";
  };
  // Loading adds to the scene and does not replace what is there, so this list grows by one entry
  // per successful load.
  auto speeds = [&] {
    std::vector<float> found;
    for (const Gadget* g : ActiveScene().FindComponents<Gadget>()) found.push_back(g->speed);
    return found;
  };
  write("3");
  Assets().LoadSceneFile(file, ActiveScene());
  Assets().LoadSceneFile(file, ActiveScene());
  EXPECT_EQ(speeds(), (std::vector<float>{3, 3}));
  auto gadgets = ActiveScene().FindComponents<Gadget>();
  ASSERT_EQ(gadgets.size(), 2u);
  EXPECT_NE(gadgets[0], gadgets[1]);
  gadgets[0]->speed = 8;  // the objects are the scene's own, not shared with the next load

  // The new text has the same length as the old one and follows it within moments, so the file's
  // size alone would not reveal the change.
  write("5");
  Assets().LoadSceneFile(file, ActiveScene());
  // 8 is the value set by hand, 3 the untouched second load, 5 the new text.
  EXPECT_EQ(speeds(), (std::vector<float>{8, 3, 5}));
  // Breaks off inside the array, so parsing fails and the load throws.
  std::ofstream(file) << "{\"objects\": [";
  EXPECT_THROW(Assets().LoadSceneFile(file, ActiveScene()), engine::ContentLoadError);
  // The same text as the last load that worked, now after a failed one: neither the failure nor
  // its text may be remembered in place of the file.
  write("5");
  Assets().LoadSceneFile(file, ActiveScene());
  // Four entries, so the failed load added no object.
  EXPECT_EQ(speeds(), (std::vector<float>{8, 3, 5, 5}));
  std::filesystem::remove_all(dir);
}

TEST_F(ContentTest, TemplatesLoadOnceAndArePlacedByReference) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sightline_content_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // A template file holds a single "object", where a scene holds a list of "objects".
    std::ofstream(dir / "bullet.json")
        << R"({"object": {"name": "Bullet", "components": [{"type": "Tests.Gadget", "fields": {"speed": 9}}]}})";
    // Uses the template in two ways: as the value of a field, which refers to the template itself,
    // and as an entry of the scene, which places a copy under another name and position.
    std::ofstream(dir / "scene.json") << R"({"objects": [
      {"name": "Gun", "components": [{"type": "Tests.Gadget", "fields": {"prefab": {"template": "bullet.json"}}}]},
      {"template": "bullet.json", "name": "Placed", "transform": {"position": [0, 1, 0]}}]})";
  }
  Assets().LoadSceneFile(dir / "scene.json", ActiveScene());
  auto* gun = ActiveScene().FindObject("Gun")->GetComponent<Gadget>();
  ASSERT_TRUE(gun->prefab);
  EXPECT_EQ(gun->prefab->GetScene(), nullptr);  // a template belongs to no scene
  EXPECT_FALSE(gun->prefab->IsActiveInHierarchy());
  // Named twice in the scene, but held once.
  EXPECT_EQ(Assets().TemplateCount(), 1);
  auto* placed = ActiveScene().FindObject("Placed");
  ASSERT_NE(placed, nullptr);
  // The placing entry says nothing about components, so the speed of 9 comes from the template.
  EXPECT_FLOAT_EQ(placed->GetComponent<Gadget>()->speed, 9.0f);
  EXPECT_TRUE(placed->IsActiveInHierarchy());

  // The template names itself through a field of its own component, the shortest possible cycle.
  std::ofstream(dir / "loop.json")
      << R"({"object": {"components": [{"type": "Tests.Gadget", "fields": {"prefab": {"template": "loop.json"}}}]}})";
  const auto errors = Assets().Validate(dir / "loop.json");
  // Looks for the message among the errors and leaves open whether others come with it.
  const bool cycleReported = std::any_of(errors.begin(), errors.end(), [](const auto& e) {
    return e.message.find("includes itself") != std::string::npos;
  });
  EXPECT_TRUE(cycleReported);
  std::filesystem::remove_all(dir);
}

TEST_F(ContentTest, PathsStayExactThroughADeepHierarchyAndItsSiblings) {
  // {"children": [chain of 98 more, {"colour": 1}]}, the bottom with an unknown component type.
  std::string chain = R"({"components": [{"type": "Tests.Nope"}]})";
  // Wraps the text in one more object per pass. With 98 passes the innermost component lies at
  // nesting level 203, within the parser's limit of 256, so the errors come from the walk over the
  // objects and not from parsing.
  for (int i = 0; i < 98; ++i) chain = R"({"children": [)" + chain + "]}";
  const auto errors =
      LoadErrors(R"({"objects": [{"children": [)" + chain + R"(, {"colour": 1}]}]})");
  // Follows the same build: the chain itself is children/0 of the first object, and each wrapper
  // adds one more step.
  std::string bottom = "/objects/0/children/0";
  for (int i = 0; i < 98; ++i) bottom += "/children/0";
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].path, bottom + "/components/0/type");
  // The sibling is visited after the deep descent; steps left over from it would show up in this
  // path.
  EXPECT_EQ(errors[1].path, "/objects/0/children/1/colour");
}

TEST_F(ContentTest, ErrorLinesEscapeControlCharactersOfKeysAndFileNames) {
  // The first member is an escape that the JSON parser turns into the real character; the second
  // is the visible form that must be printed in its place.
  struct Case {
    const char* inJson;  // the character as written in the file
    const char* shown;   // as it appears in the error line
  };
  const std::vector<Case> cases = {{"\\n", "\\n"},       {"\\r", "\\r"},
                                   {"\\t", "\\t"},       {"\\u001b[31m", "\\x1B[31m"},
                                   {"\\u007f", "\\x7F"}, {"\\u009b", "\\u009B"},
                                   {"\\u0000", "\\x00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The rest of the key looks like a diagnostic. If a line break in it were printed as it is,
    // one error would read as two.
    const std::string key = std::string("a") + c.inJson + "scene.json: /objects/0: forged";
    const auto errors = LoadErrors(R"({"objects": [{")" + key + R"(": 1}]})");
    ASSERT_EQ(errors.size(), 1u);
    const std::string shownKey = std::string("a") + c.shown + "scene.json: /objects/0: forged";
    // Stops inside the list of known keys, because only the start of the line matters here.
    const std::string line = "scene.json: /objects/0/" + shownKey + ": unknown key '" + shownKey +
                             "' of an object; expected one of name, id,";
    // rfind with position 0 tries only the beginning of the text, so this checks that the error
    // starts with the line.
    EXPECT_EQ(errors[0].ToString().rfind(line, 0), 0u) << errors[0].ToString();
  }
  // Built directly to show that the file name, the path and the message are each escaped.
  const engine::ContentError named{"a\nb.json", "/x\ry", "bad\x1b"};
  EXPECT_EQ(named.ToString(), "a\\nb.json: /x\\ry: bad\\x1B");
}

TEST_F(ContentTest, ExcerptsOfHugeOrDeepValuesStayShort) {
  // Values built in code have no parser to bound them: quoting one writes only what is shown.
  nlohmann::json deep = nlohmann::json::array();
  nlohmann::json* inner = &deep;
  // emplace_back returns the element just added, so the pointer moves one array inward per pass
  // and no recursion is needed.
  for (int i = 0; i < 100000; ++i) inner = &inner->emplace_back(nlohmann::json::array());
  // The excerpt shows 37 characters and then the dots. In the text below the opening quote is one
  // of them, which leaves 36 for the letters.
  EXPECT_EQ(engine::JsonKind(deep), "an array " + std::string(37, '[') + "...");
  EXPECT_EQ(engine::JsonKind(nlohmann::json(std::string(1 << 20, 'x'))),
            "the text \"" + std::string(36, 'x') + "...");
  // A value short enough is quoted whole, without dots.
  EXPECT_EQ(engine::JsonKind(nlohmann::json{{"k", {1, 2}}}), "an object {\"k\":[1,2]}");
}

TEST_F(ContentTest, TemplatesNestedTooDeepAreRefused) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sightline_nesting_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The expected message gives the limit as 16, so this makes 20 files, t0 to t19, a chain clearly
  // longer than allowed.
  const int files = static_cast<int>(engine::kMaxTemplateNesting) + 4;
  for (int i = 0; i < files; ++i) {
    // Each file but the last includes the next one as a child; the last one only has a name and
    // ends the chain.
    const std::string inside =
        i + 1 < files ? R"("children": [{"template": "t)" + std::to_string(i + 1) + R"(.json"}])"
                      : R"("name": "Bottom")";
    std::ofstream(dir / ("t" + std::to_string(i) + ".json")) << R"({"object": {)" + inside + "}}";
  }
  // Only the first file is named; the others are reached through the templates they include.
  const auto errors = Assets().Validate(dir / "t0.json");
  const bool refused = std::any_of(errors.begin(), errors.end(), [](const auto& e) {
    return e.message.find("is nested more than 16 templates deep") != std::string::npos;
  });
  EXPECT_TRUE(refused);
  // With 20 files this is t15.json. Rewritten without a child, it cuts the chain to t0 to t15,
  // which is 16 files and still accepted; the later files stay on disk but nothing leads to them.
  std::filesystem::remove_all(dir / ("t" + std::to_string(files - 5) + ".json"));
  // Shorter chains load.
  std::ofstream(dir / ("t" + std::to_string(files - 5) + ".json")) << R"({"object": {}})";
  // Passes only if t15.json is read as it is now and not as the first call found it.
  EXPECT_TRUE(Assets().Validate(dir / "t0.json").empty());
  std::filesystem::remove_all(dir);
}

TEST_F(ContentTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sightline_paths_" + std::to_string(::getpid()));
  // Makes a directory whose name looks like a content file, and the test's own folder along with
  // it.
  std::filesystem::create_directories(dir / "folder.json");
  // Opening a pipe for reading waits for a writer, and there is none here, so the kind of file has
  // to be checked before it is opened or the test would hang.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  std::ofstream(dir / "huge.json").close();
  // One byte beyond the limit. Growing the file this way writes no data, which keeps the test
  // quick; the file must exist first, hence the line above.
  std::filesystem::resize_file(dir / "huge.json", engine::kMaxContentFileBytes + 1);  // sparse
  // /dev/zero never reaches an end, so it too must be refused by its kind and not by reading it.
  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {dir / "folder.json", "the file is a directory, not a regular file"},
      {dir / "pipe.json", "the file is a named pipe (FIFO), not a regular file"},
      {"/dev/zero", "the file is a character device, not a regular file"},
      {dir / "huge.json", "the file is larger than the limit of 64 MiB"},
      {dir / "none.json", "the file does not exist"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path.string());
    const auto errors = Assets().Validate(path);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, path.string());
    // Compared in full: the message does not repeat the path, which the error carries in its file
    // member.
    EXPECT_EQ(errors[0].message, message);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace content_test
