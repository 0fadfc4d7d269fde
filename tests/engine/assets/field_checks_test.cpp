// What the loader checks beyond a value's kind: registered ranges (each number of a list, vector
// or record), callback arguments against the method they call, and the defaults and
// descriptions the registry gives of fields.

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/errors.h"
#include "engine/reflect/field_description.h"
#include "engine/reflect/type_registry.h"
#include "tests/support/engine_test.h"

namespace field_checks_test {

// Loads small scenes with one Walker and checks what is judged after a value's kind is accepted:
// number ranges and callback arguments, then how the registry describes fields. Register attaches
// the ranges to the types. Tests supply only the text of the "fields" object, Callback builds that
// text for callback entries, and Load wraps it in a scene and returns the errors. Most checks are
// tables of cases in which an empty path means that the file must load.
struct Leg {
  float length = 1;
  engine::Vec3 offset{0.0f};
};

class Walker : public engine::Behaviour {
 public:
  float speed = 2;
  float share = 0.1f;
  int steps = 1;
  std::vector<float> pauses;
  engine::Vec3 scale{1.0f};
  std::vector<Leg> legs;
  std::string label = "walker";
  engine::CallbackList onStep;

  int halts = 0;
  void Halt() { ++halts; }
  // The bodies of Jump, Say and Follow are empty because only their parameter types matter: a
  // number, a text and a reference to a transform.
  void Jump(float) {}
  void Say(std::string) {}
  void Follow(engine::Transform*) {}
};

// The pure virtual method means no instance can be made, so this type has no defaults of its own
// to report; Concrete supplies them for the inherited field.
class Base : public engine::Behaviour {
 public:
  virtual void Act() = 0;
  float reach = 3;
};
class Concrete : public Base {
 public:
  void Act() override {}
  bool ready = true;
};

// A range call applies to the field named just before it, so its place in the chain matters. Runs
// once per process, since the registry is shared by all tests.
void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule("Tests");
    reg.Record<Leg>("Tests.Checks.Leg")
        .Field("length", &Leg::length)
        .Positive()
        .Field("offset", &Leg::offset);
    reg.Component<Walker>("Tests.Checks.Walker")
        .Base<engine::Behaviour>()
        .Field("speed", &Walker::speed)
        .Positive()
        .Field("share", &Walker::share)
        .Percent()
        .Field("steps", &Walker::steps)
        .AtLeast(1)
        .Field("pauses", &Walker::pauses)
        .NonNegative()
        .Field("scale", &Walker::scale)
        .Positive()
        .Field("legs", &Walker::legs)
        .Field("label", &Walker::label)
        .Field("onStep", &Walker::onStep)
        .Method("Halt", &Walker::Halt)
        .Method("Jump", &Walker::Jump)
        .Method("Say", &Walker::Say)
        .Method("Follow", &Walker::Follow);
    reg.Component<Base>("Tests.Checks.Base")
        .Base<engine::Behaviour>()
        .Field("reach", &Base::reach)
        .Between(0, 10);
    reg.Component<Concrete>("Tests.Checks.Concrete").Base<Base>().Field("ready", &Concrete::ready);
  });
}

class FieldChecksTest : public testing_support::EngineTest {
 protected:
  FieldChecksTest() { Register(); }
  // Loads one walker with `fields` (JSON object text) and, when given, callback entries on it.
  std::vector<engine::ContentError> Load(const std::string& fields) {
    const std::string text = R"({"objects": [{"name": "W", "id": "w", "components": [
        {"type": "Tests.Checks.Walker", "id": "walker", "fields": )" +
                             fields + "}]}]}";
    try {
      Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(text, "walk.json", ActiveScene());
    } catch (const engine::ContentLoadError& e) {
      return e.Errors();
    }
    return {};
  }
  // The entry is the rest of the callback object without braces, for example "method": "Jump",
  // "arg": 2.
  static std::string Callback(const std::string& entry) {
    return R"({"onStep": [{"target": {"ref": "walker"}, )" + entry + "}]}";
  }
};

std::string Joined(const std::vector<engine::ContentError>& errors) {
  std::string text;
  for (const engine::ContentError& e : errors) text += e.ToString() + "\n";
  return text;
}

struct CheckCase {
  const char* what;
  // A std::string and not a pointer, because Callback returns a temporary that would be gone
  // before the loop reads it.
  std::string fields;
  // The range test puts the path of the fields object in front of this; the callback test gives
  // the whole path.
  const char* path;  // "" when the file loads
  const char* message;
};

// The bounds are checked from both sides: 0 fails where the value must be positive, while a share
// of exactly 1 passes. For lists, vectors and records the path goes on to the offending number, by
// index or by the name used in the file, so "scale/1" for an array and "scale/z" for an object.
TEST_F(FieldChecksTest, NumbersOutsideAFieldsRangeAreErrorsAtTheirPath) {
  const std::string at = "/objects/0/components/0/fields/";
  const std::vector<CheckCase> cases = {
      {"positive", R"({"speed": 0.001})", "", ""},
      {"zero is not positive", R"({"speed": 0})", "speed",
       "expected a number greater than 0, got the number 0"},
      {"negative", R"({"speed": -2})", "speed",
       "expected a number greater than 0, got the number -2"},
      {"percent at its bound", R"({"share": 1})", "", ""},
      {"percent beyond 1", R"({"share": 1.01})", "share",
       "expected a number from 0 to 1, got the number 1.01"},
      {"count below its least", R"({"steps": 0})", "steps",
       "expected an integer of at least 1, got the number 0"},
      // Refused by its kind: reported once, by the codec.
      {"fraction for a count", R"({"steps": 1.5})", "steps",
       "expected an integer from -2147483648 to 2147483647, got the number 1.5"},
      {"element of a list", R"({"pauses": [0, 2, -0.5]})", "pauses/2",
       "expected a number of at least 0, got the number -0.5"},
      {"part of a vector", R"({"scale": [1, 0, 1]})", "scale/1",
       "expected a number greater than 0, got the number 0"},
      {"named part of a vector", R"({"scale": {"x": 1, "y": 1, "z": -1}})", "scale/z",
       "expected a number greater than 0, got the number -1"},
      {"field of a record in a list", R"({"legs": [{"length": 2}, {"length": 0}]})",
       "legs/1/length", "expected a number greater than 0, got the number 0"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto errors = Load(c.fields);
    if (*c.path == '\0') {
      EXPECT_TRUE(errors.empty()) << Joined(errors);
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].path, at + c.path);
    EXPECT_EQ(errors[0].message, c.message);
  }
}

TEST_F(FieldChecksTest, ARangeNeedsAFieldThatHoldsNumbers) {
  auto& reg = engine::TypeRegistry::Global();
  struct Bare : engine::Behaviour {
    std::string name;
  };
  auto builder = reg.Component<Bare>("Tests.Checks.Bare");
  // The builder is kept in a variable so that a range can be asked for first with no field and
  // then with a text field. Both calls must throw, and the second must leave no range behind on
  // the field.
  EXPECT_THROW(builder.Positive(), engine::EngineError);  // no field yet
  builder.Field("name", &Bare::name);
  EXPECT_THROW(builder.Percent(), engine::EngineError);
  EXPECT_FALSE(reg.FindByName("Tests.Checks.Bare")->fields.back().range.has_value());
}

TEST_F(FieldChecksTest, ACallbacksArgumentMustFitItsMethod) {
  // The cases store pointers into this string, so it must stay unchanged while they are in use.
  const std::string at = "/objects/0/components/0/fields/onStep/0/arg";
  const std::vector<CheckCase> cases = {
      {"a number for a number", Callback(R"("method": "Jump", "arg": 2.5)"), "", ""},
      {"a whole number for a number", Callback(R"("method": "Jump", "arg": 2)"), "", ""},
      {"no argument for a number", Callback(R"("method": "Jump")"), "", ""},
      {"a text for a number", Callback(R"("method": "Jump", "arg": "high")"), at.c_str(),
       "the method 'Jump' of Tests.Checks.Walker takes a number, got the text \"high\""},
      {"a number for a text", Callback(R"("method": "Say", "arg": 3)"), at.c_str(),
       "the method 'Say' of Tests.Checks.Walker takes a text, got the number 3"},
      {"an object for a transform", Callback(R"("method": "Follow", "arg": {"ref": "w"})"), "", ""},
      {"a component that is no transform",
       Callback(R"("method": "Follow", "arg": {"ref": "walker"})"), at.c_str(),
       "the method 'Follow' of Tests.Checks.Walker takes a reference to an Engine.Transform, got "
       "a reference to 'W' (Tests.Checks.Walker)"},
      {"a bool for an object", Callback(R"("method": "Follow", "arg": true)"), at.c_str(),
       "the method 'Follow' of Tests.Checks.Walker takes a reference to an Engine.Transform, got "
       "the boolean true"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto errors = Load(c.fields);
    if (*c.path == '\0') {
      EXPECT_TRUE(errors.empty()) << Joined(errors);
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].message, c.message);
  }
}

TEST_F(FieldChecksTest, AnArgumentToAMethodThatTakesNoneIsAWarningAndTheFileStillLoads) {
  const auto errors = Load(Callback(R"("method": "Halt", "arg": true)"));
  ASSERT_TRUE(errors.empty()) << Joined(errors);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0],
            "walk.json: /objects/0/components/0/fields/onStep/0/arg: the method 'Halt' of "
            "Tests.Checks.Walker takes no argument; the argument is ignored");
  auto* walker = ActiveScene().FindObject("W")->GetComponent<Walker>();
  // Only the argument is dropped: the callback itself is kept and still calls Halt.
  walker->onStep.Invoke();
  EXPECT_EQ(walker->halts, 1);

  // Validation returns the warning instead of logging it.
  const std::string file = testing::TempDir() + "field_checks_warned.json";
  {
    // The enclosing block closes the stream, so the whole text is on disk before Validate reads
    // it.
    std::ofstream out(file);
    out << R"({"objects": [{"components": [{"type": "Tests.Checks.Walker", "id": "walker",
        "fields": )"
        << Callback(R"("method": "Halt", "arg": 1)") << "}]}]}";
  }
  std::vector<engine::ContentError> warnings;
  EXPECT_TRUE(Eng().GetSystem<engine::AssetLibrary>().Validate(file, &warnings).empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].path, "/objects/0/components/0/fields/onStep/0/arg");
  // Still the one warning logged by the first load; validation added none.
  EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(FieldChecksTest, FieldsAreDescribedWithDefaultsOfADefaultInstance) {
  const auto& reg = engine::TypeRegistry::Global();
  const auto walker = engine::DescribeFields(*reg.FindByName("Tests.Checks.Walker"));
  ASSERT_EQ(walker.size(), 8u);
  struct Expected {
    const char* name;
    const char* accepts;
    const char* range;
    const char* value;
  };
  const std::vector<Expected> expected = {
      {"speed", "a number", "greater than 0", "2"},
      {"share", "a number", "0 to 1", "0.1"},  // as written, not as the float holds it
      {"steps", "an integer", "at least 1", "1"},
      {"pauses", "an array of a number", "at least 0", "[]"},
      {"scale", "an array of 3 numbers", "greater than 0", "[1,1,1]"},
      {"legs", "an array of an object of Tests.Checks.Leg", "", "[]"},
      {"label", "a text", "", "\"walker\""},
      {"onStep", "an array of {\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}", "",
       "[]"},
  };
  // Descriptions come in the order of registration, so the table is compared by index. Defaults
  // are compared as printed JSON: the float 2 must appear as 2, whereas the JSON library prints a
  // floating-point 2 as 2.0, so whole numbers have to be held as integers.
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(walker[i].field->name, expected[i].name);
    EXPECT_EQ(walker[i].accepts, expected[i].accepts);
    EXPECT_EQ(walker[i].range, expected[i].range);
    ASSERT_TRUE(walker[i].defaultValue.has_value());
    EXPECT_EQ(walker[i].defaultValue->dump(), expected[i].value);
  }

  // A record's defaults come from its own factory.
  const auto leg = engine::DescribeFields(*reg.FindByName("Tests.Checks.Leg"));
  ASSERT_EQ(leg.size(), 2u);
  EXPECT_EQ(leg[1].defaultValue->dump(), "[0,0,0]");

  // Inherited fields name the base that declares them and take the concrete type's defaults; an
  // abstract type has no instance to take defaults from.
  const auto concrete = engine::DescribeFields(*reg.FindByName("Tests.Checks.Concrete"));
  ASSERT_EQ(concrete.size(), 2u);
  // A type's own fields come before inherited ones, so ready is at 0 and reach at 1.
  EXPECT_EQ(concrete[0].field->name, "ready");
  EXPECT_EQ(concrete[1].field->name, "reach");
  EXPECT_EQ(concrete[1].declaringType->fullName, "Tests.Checks.Base");
  EXPECT_EQ(concrete[1].range, "0 to 10");
  EXPECT_EQ(concrete[1].defaultValue->dump(), "3");
  const auto base = engine::DescribeFields(*reg.FindByName("Tests.Checks.Base"));
  ASSERT_EQ(base.size(), 1u);
  EXPECT_FALSE(base[0].defaultValue.has_value());
}

}  // namespace field_checks_test
