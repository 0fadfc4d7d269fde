// The type reference and the content schema generated from the registry: the committed copies
// under docs/ are current, every reference inside the schema resolves, and `types --fields`
// tells a field's accepted JSON, range, default and declaring type.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands/command_line.h"
#include "app/validation/content_schema.h"
#include "app/validation/register_all_types.h"
#include "engine/reflect/type_registry.h"

namespace {

// Runs the command line inside the test process and replaces the contents of both out and err, so
// a caller can reuse the same strings for several commands. The program name goes in front because
// the arguments are passed on in the form main receives them.
int RunSightline(std::vector<std::string> args, std::string& out, std::string& err) {
  args.insert(args.begin(), "sightline");
  // These pointers refer to the strings held in args, so args must not change once they are
  // collected.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream o;
  std::ostringstream e;
  const int status = app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), o, e);
  out = o.str();
  err = e.str();
  return status;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line on which two texts differ, for a failure message that a person can act on.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a);
  std::istringstream right(b);
  std::string l;
  std::string r;
  for (int line = 1;; ++line) {
    // Both sides are read before either is tested, which keeps the line numbers in step.
    const bool moreLeft = static_cast<bool>(std::getline(left, l));
    const bool moreRight = static_cast<bool>(std::getline(right, r));
    if (!moreLeft && !moreRight) return "none";
    if (l != r || moreLeft != moreRight)
      return "line " + std::to_string(line) + ":\n  committed: " + (moreLeft ? l : "<end>") +
             "\n  generated: " + (moreRight ? r : "<end>");
  }
}

TEST(TypeReferenceTest, TheCommittedReferenceAndSchemaAreCurrent) {
  struct Generated {
    const char* file;
    const char* option;
  };
  for (const Generated& g : {Generated{"docs/types.md", "--markdown"},
                             Generated{"docs/content.schema.json", "--schema"}}) {
    // Adds the file name to any failure in this pass, including one from the command itself.
    SCOPED_TRACE(g.file);
    std::string out;
    std::string err;
    ASSERT_EQ(RunSightline({"types", g.option}, out, err), 0) << err;
    const std::string committed = ReadFile(std::string(SIGHTLINE_SOURCE_DIR) + "/" + g.file);
    // Compares with == inside EXPECT_TRUE so that a failure prints the first differing line and
    // not two whole documents.
    EXPECT_TRUE(committed == out) << g.file
                                  << " is not what the registry generates (first difference at "
                                  << FirstDifference(committed, out)
                                  << ")\nRegenerate it from the repository's root with:\n"
                                  << "  build/release/sightline types " << g.option << " > "
                                  << g.file;
  }
}

// Every "$ref" of the schema names one of its definitions.
void ExpectRefsResolve(const nlohmann::json& node, const nlohmann::json& defs, std::string at) {
  // Walks the whole tree, building in `at` the path of keys and indexes shown on a failure.
  // References are looked up but not followed, so definitions that refer to each other cannot make
  // the recursion endless.
  if (node.is_object()) {
    if (auto ref = node.find("$ref"); ref != node.end()) {
      // The prefix "#/$defs/" is eight characters long, so "#/$defs/component" leaves "component"
      // to look up. Calling rfind with position 0 tests only the start of the string.
      const std::string target = ref->get<std::string>();
      EXPECT_EQ(target.rfind("#/$defs/", 0), 0u) << at;
      EXPECT_TRUE(defs.contains(target.substr(8))) << at << ": " << target;
    }
    for (auto it = node.begin(); it != node.end(); ++it)
      ExpectRefsResolve(it.value(), defs, at + "/" + it.key());
  } else if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i)
      ExpectRefsResolve(node[i], defs, at + "/" + std::to_string(i));
  }
}

TEST(TypeReferenceTest, TheSchemaNamesEveryPlaceableTypeWithItsFieldsRangesAndDefaults) {
  // This test reads the registry directly and not through a command, so the types have to be
  // registered before the schema is built.
  app::RegisterAllTypes();
  const auto& registry = engine::TypeRegistry::Global();
  const nlohmann::json schema = app::ContentSchema(registry);
  const nlohmann::json& defs = schema.at("$defs");
  ExpectRefsResolve(schema, defs, "");

  const nlohmann::json& types = defs.at("component").at("properties").at("type").at("enum");
  for (const auto& t : registry.Types()) {
    // A type can be placed when it is a component with a factory, except for the two transforms.
    // The check below works both ways: a placeable type must be listed, and any other registered
    // type must not be.
    const bool placeable = t->isComponent && t->factory && t->fullName != "Engine.Transform" &&
                           t->fullName != "Engine.RectTransform";
    const bool listed = std::find(types.begin(), types.end(), t->fullName) != types.end();
    EXPECT_EQ(listed, placeable) << t->fullName;
    if (!placeable) continue;
    // A missing definition makes at() throw, which fails the test at once. Refusing additional
    // properties is what lets the schema catch a misspelled field name.
    const nlohmann::json& fields = defs.at("fields." + t->fullName);
    EXPECT_EQ(fields.at("additionalProperties"), false) << t->fullName;
    // Inherited fields are there too.
    EXPECT_EQ(fields.at("properties").size(), t->FieldNames().size()) << t->fullName;
  }

  // Three samples cover the kinds of limit: an open bound, where 0 itself is refused, a closed
  // range from 0 to 1, and an enumeration that accepts either its names or their numbers.
  const nlohmann::json& speed =
      defs.at("fields.CustomScenarioSteps.PlayerMoveStep").at("properties").at("moveSpeed");
  EXPECT_EQ(speed.at("type"), "number");
  EXPECT_EQ(speed.at("exclusiveMinimum"), 0);
  EXPECT_EQ(speed.at("default"), 2);
  const nlohmann::json& percent =
      defs.at("fields.Engine.SplineFollower").at("properties").at("startPercent");
  EXPECT_EQ(percent.at("minimum"), 0);
  EXPECT_EQ(percent.at("maximum"), 1);
  const nlohmann::json& mode = defs.at("Engine.UI.ImageType").at("enum");
  EXPECT_EQ(mode, nlohmann::json({"Simple", "Sliced", "Tiled", "Filled", 0, 1, 2, 3}));
}

TEST(TypeReferenceTest, FieldsOfATypeTellTheirJsonRangeDefaultAndDeclaringType) {
  std::string out;
  std::string err;
  ASSERT_EQ(RunSightline({"types", "--fields", "Engine.SplineFollower"}, out, err), 0) << err;
  // Finding the text at position 0 requires the output to begin with this heading.
  EXPECT_EQ(out.rfind("Engine.SplineFollower (component in Engine.Spline, base Engine.Behaviour)\n"
                      "  fields:\n",
                      0),
            0u)
      << out;
  // Each expected line ends with its newline, so nothing may follow the text shown. That is why
  // SetFollowSpeed also proves that a member the type declares itself gets no "declared by" note,
  // unlike the inherited SetEnabled.
  for (const std::string line : {
           "    spline: {\"ref\": id} or {\"template\": file} naming an Engine.Spline; default: "
           "null\n",
           "    startPercent: a number; range: 0 to 1; default: 0\n",
           "    direction: an Engine.SplineDirection name or number; default: \"Forward\"\n",
           "    SetFollowSpeed(a number)\n",
           "    SetEnabled(true or false); declared by Engine.Behaviour\n",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
  // A type name alone means --fields.
  std::string alone;
  ASSERT_EQ(RunSightline({"types", "Engine.SplineFollower"}, alone, err), 0);
  EXPECT_EQ(alone, out);
}

// A designer reads what a number means and which names an enumeration takes from the reference
// alone.
TEST(TypeReferenceTest, FieldsTellTheirSentenceAndTheNamesOfTheirEnumerations) {
  std::string out;
  std::string err;
  ASSERT_EQ(RunSightline({"types", "--fields", "Enemy.GenericEnemy"}, out, err), 0) << err;
  // These strings stop partway through the description, so the rest of each sentence can be
  // reworded without failing the test, while the range, the default and the opening words are
  // fixed.
  for (const std::string line : {
           "    sightAngle: a number; range: 0 to 180; default: 35\n"
           "      Half-angle of the horizontal sight cone, in degrees",
           "    sightDelay: a number; range: at least 0; default: 0.3\n      Real seconds",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
  ASSERT_EQ(RunSightline({"types", "--fields", "Engine.SplineFollower"}, out, err), 0) << err;
  EXPECT_NE(out.find("  enumerations:\n    Engine.SplineDirection: Forward (0), Backward (1)\n"),
            std::string::npos)
      << out;
  // The match ends right after the range, which leaves the default value of the field open.
  ASSERT_EQ(RunSightline({"types", "--fields", "Engine.Collider"}, out, err), 0) << err;
  EXPECT_NE(out.find("    center: an array of 3 numbers; range: any number;"), std::string::npos)
      << out;
}

}  // namespace
