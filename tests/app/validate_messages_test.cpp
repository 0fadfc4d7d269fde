// What `sightline validate` says about each kind of mistake: one broken scene per case, checked
// against the whole diagnostic line (file, JSON path, severity, reason, suggestion).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/physics/physics_layers.h"

namespace {

// Runs the validate command in-process on small scenes written to a temporary content folder, and
// compares its error stream as whole strings, so one changed character in a diagnostic fails a
// case. The constructor lays out layer settings and a template; Validate then rewrites scene.json,
// empties both streams and returns the exit status. Two tests walk tables of cases and build the
// expected text from the scene's path and the listed lines. The other two check a broken settings
// file and a scene without mistakes. The destructor deletes the folder and loads the default
// layers again.
class ValidateMessagesTest : public testing::Test {
 protected:
  // The process id in the folder name keeps test programs running side by side apart. The content
  // folder sits one level below it, which leaves room for files that lie outside the content yet
  // are removed with it.
  ValidateMessagesTest()
      : content_(std::filesystem::temp_directory_path() /
                 ("sightline_validate_messages_" + std::to_string(::getpid())) / "content") {
    // The folders must exist before the first Write, because an ofstream does not create missing
    // directories.
    std::filesystem::create_directories(content_ / "settings");
    std::filesystem::create_directories(content_ / "templates");
    // The layer cases depend on these names: 'EnemyMsh' is close to EnemyMesh, and the expected
    // message lists Default, EnemyMesh, Player in the order of their numbers.
    Write("settings/physics_layers.json",
          R"({"layers": {"0": "Default", "8": "EnemyMesh", "9": "Player"}})");
    Write("templates/enemy.json", R"({"object": {"name": "Enemy"}})");
  }
  // Removing the parent also takes the outside files and folders of the link test; remove_all
  // deletes a symbolic link itself and does not follow it. Layers are loaded through a static
  // function, so the default file is loaded last to leave the next test with the usual names.
  ~ValidateMessagesTest() override {
    std::filesystem::remove_all(content_.parent_path());
    engine::PhysicsLayers::Load(engine::PhysicsLayers::DefaultFile());
  }
  // The name is relative to the content folder. An existing file is replaced, and the temporary
  // stream closes at the end of the statement, so the text is complete on disk before validation
  // reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(content_ / name) << text;
  }
  // Validates a scene of `text` alone; returns the exit status, the diagnostics in `err`.
  int Validate(const std::string& text) {
    Write("scene.json", text);
    // Both strings need names of their own: argv keeps pointers into them, and those of
    // temporaries would dangle before RunCommandLine reads them.
    const std::string root = content_.string();
    const std::string scene = (content_ / "scene.json").string();
    // The 5 passed below is the number of entries here, program name included; change the two
    // together.
    const char* argv[] = {"sightline", "validate", "--content", root.c_str(), scene.c_str()};
    // The streams are members and outlive a run, so the text of the previous case has to be
    // dropped or it would show up in the next comparison.
    out_.str("");
    err_.str("");
    return app::RunCommandLine(5, argv, out_, err_);
  }

  // Ends in "content"; the tests use parent_path() to reach the folder around it.
  std::filesystem::path content_;
  std::ostringstream out_;
  std::ostringstream err_;
};

struct MessageCase {
  // Shown through SCOPED_TRACE when a check fails, to tell which row of the table it was.
  const char* what;
  std::string scene;
  /// The diagnostic lines after the file name ("<path>: <severity>: <reason>").
  std::vector<std::string> lines;
};

// A button to call and a camera to aim, shared by the callback cases.
std::string WithButton(const std::string& entries) {
  // The entries are spliced between the brackets of onClick, so pass JSON objects separated by
  // commas, without brackets. The camera is object 0 and the button object 1, which is why the
  // callback cases expect paths that start with /objects/1/components/0/fields/onClick/0.
  return R"({"objects": [{"name": "Cam", "id": "cam", "components": [{"type": "Engine.VirtualCamera", "id": "vcam"}]},
    {"name": "Go", "id": "go", "components": [{"type": "Engine.UI.Button", "id": "button",
      "fields": {"onClick": [)" +
         entries + "]}}]}]}";
}

TEST_F(ValidateMessagesTest, EachMistakeIsReportedWithItsLocationAndTheLikelyIntent) {
  // Each scene holds one mistake and lists one line, which also shows that a mistake brings no
  // follow-up errors with it.
  const std::vector<MessageCase> cases = {
      {"misspelt component type",
       R"({"objects": [{"components": [{"type": "Engine.UI.Buton"}]}]})",
       {"/objects/0/components/0/type: error: unknown component type 'Engine.UI.Buton' (did you "
        "mean 'Engine.UI.Button'?); `sightline types` lists them"}},
      {"type without its namespace",
       R"({"objects": [{"components": [{"type": "SplineFollower"}]}]})",
       {"/objects/0/components/0/type: error: unknown component type 'SplineFollower' (did you "
        "mean 'Engine.SplineFollower'?); `sightline types` lists them"}},
      {"misspelt field",
       R"({"objects": [{"components": [{"type": "Engine.UI.Button", "fields": {"interactible": true}}]}]})",
       {"/objects/0/components/0/fields/interactible: error: unknown field 'interactible' of "
        "Engine.UI.Button (did you mean 'interactable'?); expected one of interactable, onClick"}},
      {"misspelt enumeration value",
       R"({"objects": [{"components": [{"type": "Engine.UI.Image", "fields": {"type": "Slicd"}}]}]})",
       {"/objects/0/components/0/fields/type: error: unknown value 'Slicd' of Engine.UI.ImageType "
        "(did you mean 'Sliced'?); expected one of Simple, Sliced, Tiled, Filled (or a number)"}},
      {"misspelt layer",
       R"({"objects": [{"layer": "EnemyMsh"}]})",
       {"/objects/0/layer: error: unknown layer 'EnemyMsh' (did you mean 'EnemyMesh'?); expected "
        "one of Default, EnemyMesh, Player (or a layer number 0..31)"}},
      {"misspelt id",
       WithButton(R"({"target": {"ref": "buton"}, "method": "Press"})"),
       {"/objects/1/components/0/fields/onClick/0/target: error: dangling reference: no object or "
        "component has the id 'buton' (did you mean 'button'?)"}},
      {"misspelt method",
       WithButton(R"({"target": {"ref": "button"}, "method": "Pres"})"),
       {"/objects/1/components/0/fields/onClick/0/method: error: unknown method 'Pres' of "
        "Engine.UI.Button (did you mean 'Press'?); expected one of SetInteractable, Press, "
        "SetEnabled"}},
      {"misspelt template file",
       R"({"objects": [{"template": "templates/enemmy.json"}]})",
       {"/objects/0/template: error: the template 'templates/enemmy.json' does not exist (did you "
        "mean 'templates/enemy.json'?)"}},
      {"misspelt template folder",
       R"({"objects": [{"template": "templats/enemy.json"}]})",
       {"/objects/0/template: error: the template 'templats/enemy.json' does not exist (did you "
        "mean 'templates/enemy.json'?)"}},
      {"misspelt object key",
       R"({"objects": [{"nmae": "Hero"}]})",
       {"/objects/0/nmae: error: unknown key 'nmae' of an object (did you mean 'name'?); expected "
        "one of name, id, tag, layer, active, hideFlags, rect, transform, components, children, "
        "template"}},
      {"misspelt transform key",
       R"({"objects": [{"transform": {"positon": [0, 1, 0]}}]})",
       {"/objects/0/transform/positon: error: unknown key 'positon' of a transform (did you mean "
        "'position'?); expected one of position, rotation, scale"}},
      {"rect key on a plain object",
       R"({"objects": [{"transform": {"pivot": [0, 1]}}]})",
       {"/objects/0/transform/pivot: error: unknown key 'pivot' of a transform (rect keys need "
        "\"rect\": true on the object)"}},
      {"component without a type",
       R"({"objects": [{"components": [{"fields": {}}]}]})",
       {"/objects/0/components/0: error: missing key 'type'"}},
      {"callback without a method",
       WithButton(R"({"target": {"ref": "button"}})"),
       {"/objects/1/components/0/fields/onClick/0: error: missing key 'method'"}},
      {"id used twice",
       R"({"objects": [{"id": "a"}, {"children": [{"id": "a"}]}]})",
       {"/objects/1/children/0/id: error: the id 'a' is used twice: first at /objects/0/id"}},
      {"percent beyond 1",
       R"({"objects": [{"components": [{"type": "Engine.SplineFollower", "fields": {"startPercent": 1.5}}]}]})",
       {"/objects/0/components/0/fields/startPercent: error: expected a number from 0 to 1, got "
        "the number 1.5"}},
      {"count below its least",
       R"({"objects": [{"components": [{"type": "Engine.Spline", "fields": {"samplesPerSegment": 0}}]}]})",
       {"/objects/0/components/0/fields/samplesPerSegment: error: expected an integer of at least "
        "1, got the number 0"}},
      {"speed of zero",
       R"({"objects": [{"components": [{"type": "CustomScenarioSteps.PlayerMoveStep", "fields": {"moveSpeed": 0}}]}]})",
       {"/objects/0/components/0/fields/moveSpeed: error: expected a number greater than 0, got "
        "the number 0"}},
      {"argument of the wrong kind",
       WithButton(R"({"target": {"ref": "button"}, "method": "SetInteractable", "arg": "yes"})"),
       {"/objects/1/components/0/fields/onClick/0/arg: error: the method 'SetInteractable' of "
        "Engine.UI.Button takes true or false, got the text \"yes\""}},
      {"reference of the wrong type",
       WithButton(
           R"({"target": {"ref": "vcam"}, "method": "SetFollow", "arg": {"ref": "button"}})"),
       {"/objects/1/components/0/fields/onClick/0/arg: error: the method 'SetFollow' of "
        "Engine.VirtualCamera takes a reference to an Engine.Transform, got a reference to 'Go' "
        "(Engine.UI.Button)"}},
      {"argument to a method that takes none",
       WithButton(R"({"target": {"ref": "button"}, "method": "Press", "arg": 1})"),
       {"/objects/1/components/0/fields/onClick/0/arg: warning: the method 'Press' of "
        "Engine.UI.Button takes no argument; the argument is ignored"}},
  };
  // Put together as in Validate, since diagnostics start with the scene path as it was given on
  // the command line.
  const std::string file = (content_ / "scene.json").string();
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case gives only a warning and is held to the same status, so a warning alone is
    // enough for exit status 1.
    EXPECT_EQ(Validate(c.scene), 1);
    std::string expected;
    for (const std::string& line : c.lines) expected += file + ": " + line + "\n";
    // Comparing the whole stream also catches surplus diagnostics, not just missing ones.
    EXPECT_EQ(err_.str(), expected);
  }
}

// A content folder is self-contained: whatever a reference names outside it (by "..", by an
// absolute path or through a symbolic link) is an error at the reference, and nothing of the
// outside file is read or quoted.
TEST_F(ValidateMessagesTest, AReferenceThatLeavesTheContentFolderIsAnErrorAtIt) {
  // One level above the content folder, so "../outside.json" reaches a file that really exists;
  // the error must come from where it lies, not from its absence.
  const std::filesystem::path outside = content_.parent_path() / "outside.json";
  // Used as the object name in both outside files, so finding it in the output would prove that
  // one of them was read and quoted.
  const std::string secret = "secret-line-of-an-outside-file";
  // The key "bad" is not one an object knows, so reading this file as a template would add a
  // diagnostic and break the comparison.
  std::ofstream(outside) << R"({"object": {"name": ")" << secret << R"(", "bad": 1}})";
  // The link's own path lies inside the folder; only following it shows that the file does not.
  std::filesystem::create_symlink(outside, content_ / "templates" / "link.json");
  std::filesystem::create_directories(content_.parent_path() / "elsewhere");
  // Here the way out is a folder in the middle of the path, with an ordinary file name after it.
  std::filesystem::create_symlink(content_.parent_path() / "elsewhere", content_ / "linked");
  // This template has no mistake in it, so the expected error can only come from its location.
  std::ofstream(content_.parent_path() / "elsewhere" / "enemy.json")
      << R"({"object": {"name": ")" << secret << R"("}})";
  // The message names the resolved folder, which differs from content_ when the temporary
  // directory is itself reached through a link. The file prefix of the lines below stays
  // unresolved.
  const std::string root = std::filesystem::canonical(content_).string();
  // Starts with the quote that closes the path, so a case appends it directly to the path it
  // names.
  const std::string leaves = "' resolves outside the content folder \"" + root + "\"";
  // In the second case, object 0 climbs to the parent and comes back into
  // content/templates/enemy.json, which is accepted; object 1 ends at outside.json beside the
  // content folder. Only /objects/1 is therefore expected.
  const std::vector<MessageCase> cases = {
      {"a template up and out",
       R"({"objects": [{"template": "../outside.json"}]})",
       {"/objects/0/template: error: the template '../outside.json" + leaves}},
      {"a template up and back in is fine, one that climbs past the root is not",
       R"({"objects": [{"template": "templates/../../content/templates/enemy.json"},
                       {"template": "templates/../../outside.json"}]})",
       {"/objects/1/template: error: the template 'templates/../../outside.json" + leaves}},
      {"an absolute path",
       R"({"objects": [{"template": "/etc/passwd"}]})",
       {"/objects/0/template: error: the template '/etc/passwd" + leaves}},
      {"a link in the folder to a file outside it",
       R"({"objects": [{"template": "templates/link.json"}]})",
       {"/objects/0/template: error: the template 'templates/link.json" + leaves}},
      {"a link to a folder outside it",
       R"({"objects": [{"template": "linked/enemy.json"}]})",
       {"/objects/0/template: error: the template 'linked/enemy.json" + leaves}},
      {"an animation controller outside it",
       R"({"objects": [{"components": [{"type": "Engine.AnimationController", "fields": {"controller": "../outside.json"}}]}]})",
       {"/objects/0/components/0/fields/controller: error: the animation controller file "
        "'../outside.json" +
        leaves}},
  };
  const std::string file = (content_ / "scene.json").string();
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Validate(c.scene), 1);
    std::string expected;
    for (const std::string& line : c.lines) expected += file + ": " + line + "\n";
    EXPECT_EQ(err_.str(), expected);
    EXPECT_EQ(err_.str().find(secret), std::string::npos);
  }
}

TEST_F(ValidateMessagesTest, MistakesInTheLayerSettingsAreReportedTheSameWay) {
  // Replaces the settings from the constructor. Player is left out, so the shorter list in the
  // expected message shows that the names come from this file.
  Write("settings/physics_layers.json",
        R"({"layers": {"0": "Default", "8": "EnemyMesh"}, "ignoredColisions": [],
            "excludedFromDefaultRaycast": ["EnemyMsh"]})");
  // The scene is empty and correct, so the failing status is due to the settings alone.
  EXPECT_EQ(Validate(R"({"objects": []})"), 1);
  const std::string settings = (content_ / "settings" / "physics_layers.json").string();
  // Both lines are expected: the unknown key does not end the check, and it is reported ahead of
  // the unknown layer.
  EXPECT_EQ(err_.str(), settings +
                            ": /ignoredColisions: error: unknown key 'ignoredColisions' of the "
                            "physics layer settings (did you mean 'ignoredCollisions'?); expected "
                            "one of layers, excludedFromDefaultRaycast, ignoredCollisions, "
                            "queriesHitTriggers, gravity\n" +
                            settings +
                            ": /excludedFromDefaultRaycast/0: error: unknown layer 'EnemyMsh' (did "
                            "you mean 'EnemyMesh'?); expected one of Default, EnemyMesh\n");
}

TEST_F(ValidateMessagesTest, AWellFormedSceneIsClean) {
  // Covers a true-or-false argument, an object given where SetFollow takes a transform, and an
  // object rather than a component as the target.
  EXPECT_EQ(Validate(WithButton(
                R"({"target": {"ref": "button"}, "method": "SetInteractable", "arg": false},
      {"target": {"ref": "vcam"}, "method": "SetFollow", "arg": {"ref": "go"}},
      {"target": {"ref": "go"}, "method": "SetActive", "arg": true})")),
            0)
      << err_.str();
  EXPECT_EQ(err_.str(), "");
  // The count is of scenes given on the command line: the settings and template files in the
  // folder do not add to it.
  EXPECT_EQ(out_.str(), "1 file(s) checked, 0 skipped, 0 error(s), 0 warning(s)\n");
}

}  // namespace
