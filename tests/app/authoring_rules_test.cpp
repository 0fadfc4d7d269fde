// The game's authoring rules in `sightline validate`: each broken copy of a demo file (one small
// JSON edit) is reported with its exact file, JSON path and message, and nothing else; the demo
// content itself stays clean.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/reflect/authoring_rule.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Breaks the demo content one edit at a time and checks what validation says about each edit. The
// fixture puts a private copy of the content folder under the temporary directory and makes it the
// folder in use. One test then validates the whole copy, walks the table of edits and, for each
// row, writes, validates and restores one file. Because the file is restored before the next row
// starts, rows do not build on each other and a patch can address the file as it ships. The rule
// names gathered on the way are finally held against the registry of rules, which must be filled
// first.
struct BrokenCopy {
  /// The rule's name (as registered with its type), or what the loader checks for the game.
  const char* rule;
  // The edited file is also the only one validated for its row, so a mistake that shows up solely
  // when another file is checked cannot be expressed here.
  const char* file;   // relative to the content folder
  // Operations run in order, each on the result of the one before. In the enemy-body row the first
  // takes rigidbody out of component 2 and the second removes component 0, so the edited component
  // has moved down and is reported at /object/components/1. A remove or replace whose target does
  // not exist throws, so rows must follow when children or components of a demo file are
  // reordered.
  const char* patch;  // a JSON Patch of the file
  // A JSON pointer into the patched file, often not the place of the edit: the first row removes a
  // component of object 12 and expects the finding at /objects/1/components/0. In the prop-looks
  // rows a removed explosionFx is expected at its component, while a broken set to null is
  // expected at the field itself, since a removed key leaves no place to point at.
  const char* path;
  // Compared character for character, with its indexes, quoted names and suggestions such as (did
  // you mean 'Taunt'?). Rewording a rule, or renaming a demo object that a message quotes, means
  // changing the row too.
  const char* message;
  bool warning = false;
};

// Rows may share a rule name when the rule can be broken in different ways, as boss is by a phase
// of 0 points, an empty phase list and a missing hpBarValue. A row that leaves out the last value
// expects an error; a final true expects a warning. The edit of a row has to cause exactly one
// finding, so a patch that upsets a second rule does not fit. Line breaks inside the raw strings
// fall between JSON tokens, where the parser ignores them.
const BrokenCopy kCases[] = {
    {"single-components", "scenes/main.json",
     R"([{"op": "remove", "path": "/objects/12/components/2"}])", "/objects/1/components/0",
     "the scene holds no Lobby, which the composition takes at its step 14: nothing is injected"},
    {"single-components-once", "scenes/main.json",
     R"([{"op": "add", "path": "/objects/13/components/-", "value": {"type": "Lobby"}}])",
     "/objects/1/components/0",
     "the scene holds 2 of Lobby (the second at /objects/13); the composition takes only the "
     "first",
     true},
    {"single-components", "scenes/main.json",
     R"([{"op": "replace", "path": "/objects/1/components/0/fields/levels", "value": null}])",
     "/objects/1/components/0/fields/levels",
     "no level catalogue is set: the composition stops at its step 4"},
    {"move-speed (a field range)", "scenes/main.json",
     R"([{"op": "replace", "path": "/objects/12/components/0/fields/moveSpeed", "value": 0}])",
     "/objects/12/components/0/fields/moveSpeed",
     "expected a number greater than 0, got the number 0"},
    {"move-speed (a field range)", "levels/foundry/1_slag_gate.json",
     R"([{"op": "replace", "path": "/object/children/5/children/11/components/0/fields/moveSpeed",
          "value": -1.5}])",
     "/object/children/5/children/11/components/0/fields/moveSpeed",
     "expected a number greater than 0, got the number -1.5"},
    {"move-target", "levels/harbour/3_crane_row.json",
     R"([{"op": "remove", "path": "/object/children/6/children/14/components/0/fields/spline"}])",
     "/object/children/6/children/14/components/0",
     "no spline is set: the step has no path to follow"},
    {"group-shooting-step", "levels/foundry/1_slag_gate.json",
     R"([{"op": "add", "path": "/object/children/4/children/0/components",
          "value": [{"type": "CustomScenarioSteps.EnemyGroupShootingStep"}]}])",
     "/object/children/4/children/0/components/0",
     "an EnemyGroupShootingStep shoots with the Enemy.EnemyGroup of its own object, and this "
     "object has none"},
    {"player-character", "scenes/main.json",
     R"([{"op": "remove", "path": "/objects/9/components/4/fields/splineFollower"}])",
     "/objects/9/components/4", "no splineFollower is set: spline steps cannot move the player"},
    {"player-character", "scenes/main.json",
     R"([{"op": "replace", "path": "/objects/9/components/0/fields/controller",
          "value": {"name": "Bare", "parameters": [{"name": "Movement", "type": "Int"}],
                    "layers": [{"name": "Base", "defaultState": "Idle",
                                "states": [{"name": "Idle", "clip": "Idle"}]}],
                    "clips": [{"name": "Idle", "length": 1}]}}])",
     "/objects/9/components/4/fields/animators/0",
     "the controller 'Bare' has no float parameter \"SlowmoFactor\": a jump's slow motion does "
     "not play"},
    {"player-arm", "scenes/main.json",
     R"([{"op": "remove", "path": "/objects/9/components/4/fields/ikSolver"}])",
     "/objects/9/components/4", "no ikSolver is set: the gun arm never aims", true},
    {"camera-zoom", "scenes/main.json",
     R"([{"op": "remove", "path": "/objects/8/children/3/components/1"}])",
     "/objects/8/components/1/fields/zoominCam",
     "the zoominCam has no Engine.CameraGroupComposer: zooming onto an aim group fails", true},
    {"camera-rig", "scenes/main.json",
     R"([{"op": "remove", "path": "/objects/8/children/0/components/0/fields/targets/1"}])",
     "/objects/8/components/1/fields/cTargetGroup",
     "the cTargetGroup has 1 entries; LookAt and LookAtNone need at least two (entry 1 is the "
     "look-at target)"},
    {"arm-solver", "levels/foundry/1_slag_gate.json",
     R"([{"op": "remove", "path":
          "/object/children/4/children/1/children/1/children/5/children/0/components/0/fields/referenceForward"}])",
     "/object/children/4/children/1/children/1/children/5/children/0/components/0",
     "no referenceForward is set: every aim of this solver fails"},
    {"drone-nozzles", "templates/enemies/drone_turret.json",
     R"([{"op": "replace", "path": "/object/children/4/children/0/components/1/fields/nozzles",
          "value": []}])",
     "/object/children/4/children/0/components/1/fields/nozzles",
     "a drone weapon needs at least one nozzle to fire from"},
    {"hit-map", "templates/enemies/dock_guard.json",
     R"([{"op": "replace", "path": "/object/components/2/fields/hitMap", "value": []}])",
     "/object/components/2/fields/hitMap", "the hitMap is empty: no shot can reach this enemy"},
    {"hit-map", "templates/enemies/dock_guard.json",
     R"([{"op": "replace", "path": "/object/components/2/fields/hitMap/1/target",
          "value": {"ref": "sightMark"}}])",
     "/object/components/2/fields/hitMap/1",
     "hitMap entry 1 ('SightMark') carries no shoot target (an Enemy.EnemyBodypart, say)"},
    {"hit-effects", "templates/enemies/dock_guard.json",
     R"([{"op": "replace", "path": "/object/components/2/fields/hitEffectMap/2/handler",
          "value": null}])",
     "/object/components/2/fields/hitEffectMap/2",
     "hitEffectMap entry 2 (Stone) names no damage effect; that ability falls back to the default",
     true},
    {"enemy-body", "templates/enemies/dock_guard.json",
     R"([{"op": "remove", "path": "/object/components/2/fields/rigidbody"},
         {"op": "remove", "path": "/object/components/0"}])",
     "/object/components/1",
     "no rigidbody is set and the object has none: the enemy falls without the push of the shot"},
    {"boss", "levels/harbour/4_dry_dock.json",
     R"([{"op": "replace", "path": "/object/children/4/children/2/components/3/fields/healthPoints/0/Value",
          "value": 0}])",
     "/object/children/4/children/2/components/3/fields/healthPoints/0",
     "phase 0 has 0 points; each phase needs at least 1"},
    {"boss", "levels/harbour/4_dry_dock.json",
     R"([{"op": "replace", "path": "/object/children/4/children/2/components/3/fields/healthPoints",
          "value": []}])",
     "/object/children/4/children/2/components/3/fields/healthPoints",
     "a boss needs at least one phase: it cannot be hurt"},
    {"boss", "levels/foundry/4_forge_heart.json",
     R"([{"op": "remove", "path": "/object/children/4/children/3/components/3/fields/hpBarValue"}])",
     "/object/children/4/children/3/components/3", "no hpBarValue is set: a hit on the boss fails"},
    {"spline-enemy-weapon", "levels/foundry/1_slag_gate.json",
     R"([{"op": "remove", "path": "/object/children/4/children/1/children/1/components/3/fields/weapon"}])",
     "/object/children/4/children/1/children/1/components/3",
     "no weapon is set: the enemy cannot shoot"},
    {"enemy-weapon", "templates/enemies/dock_guard.json",
     R"([{"op": "add", "path": "/object/components/2/fields/weapon", "value": null}])",
     "/object/components/2/fields/weapon", "no weapon is set: the enemy aims but never fires",
     true},
    {"prop-looks", "templates/props/fuel_barrel.json",
     R"([{"op": "remove", "path": "/object/components/1/fields/explosionFx"}])",
     "/object/components/1", "no explosionFx is set: the barrel's break fails"},
    {"prop-looks", "templates/props/crate.json",
     R"([{"op": "replace", "path": "/object/components/2/fields/broken", "value": null}])",
     "/object/components/2/fields/broken", "no broken is set: the prop's break fails"},
    {"prop-looks", "templates/props/junction_box.json",
     R"([{"op": "remove", "path": "/object/components/1/fields/breakFx"}])", "/object/components/1",
     "no breakFx is set: the prop's break fails"},
    {"mag-indicator-rect", "scenes/main.json",
     R"([{"op": "remove", "path": "/objects/13/children/2/rect"},
         {"op": "remove", "path": "/objects/13/children/2/transform"}])",
     "/objects/13/children/2/components/0",
     "the magazine indicator slides by its own rectangular transform: its object needs \"rect\": "
     "true"},
    {"shop-weapon-modes", "scenes/main.json",
     R"([{"op": "remove", "path": "/objects/9/children/5/children/0/components/1/fields/modes/3"}])",
     "/objects/13/children/8/components/1/fields/skillsBank",
     "the shop sells Stone, for which the weapon 'Gun' has no mode: equipping it changes nothing",
     true},
    {"path-nodes", "levels/harbour/3_crane_row.json",
     R"([{"op": "replace", "path": "/object/children/5/children/7/components/0/fields/path/nodes",
          "value": []}])",
     "/object/children/5/children/7/components/0/fields/path",
     "a looping path needs at least one node"},
    // The mistakes of a level's flow, which load and play without an error and leave the level
    // stalled or unwinnable.
    {"level-start", "levels/harbour/1_quay.json",
     R"([{"op": "remove", "path": "/object/components/0/fields/startTrigger"}])",
     "/object/components/0", "no startTrigger is set: the level's scenario never starts"},
    {"level-end-reached", "levels/harbour/1_quay.json",
     R"([{"op": "remove", "path": "/object/children/6/children/7/components/0/fields/steps/7"}])",
     "/object/children/5/children/30/components/0",
     "no scenario that the level's start leads to plays this step: the level can never be won"},
    {"group-members", "levels/harbour/1_quay.json",
     R"([{"op": "add", "path": "/object/children/4/children/-",
          "value": {"name": "Empty squad", "active": false,
                    "components": [{"type": "Enemy.EnemyGroup"}]}}])",
     "/object/children/4/children/4/components/0",
     "the group is empty: its groupDead never fires, so what waits for it waits for good"},
    {"squad-asleep", "levels/harbour/1_quay.json",
     R"([{"op": "replace", "path": "/object/children/4/children/2/active", "value": true}])",
     "/object/children/4/children/2/children/2/components/0/fields/group",
     "every member of this squad is active from the level's start: they see and shoot the "
     "player before a step wakes them (author the squad's object inactive and activate it from "
     "a step)",
     true},
    {"enemy-fought", "levels/harbour/1_quay.json",
     R"([{"op": "add", "path": "/object/children/4/children/-",
          "value": {"template": "../../templates/enemies/dock_guard.json",
                    "name": "Stray guard"}}])",
     "/object/components/0",
     "the enemy at /object/children/4/children/4 is in no enemy group that a shooting step "
     "fights or whose death the level waits for: the level goes on without it",
     true},
    {"spline-points", "levels/harbour/1_quay.json",
     R"([{"op": "replace", "path": "/object/children/3/children/0/components/0/fields/points",
          "value": [[0, 0, 0]]}])",
     "/object/children/3/children/0/components/0/fields/points",
     "a spline of 1 point(s) has no length: it needs at least two points"},
    {"radius (a field range)", "levels/foundry/2_furnace_walk.json",
     R"([{"op": "replace", "path":
          "/object/children/4/children/1/children/1/children/0/components/0/fields/radius",
          "value": -0.17}])",
     "/object/children/4/children/1/children/1/children/0/components/0/fields/radius",
     "expected a number of at least 0, got the number -0.17"},
    {"curve-paths", "templates/enemies/dock_guard.json",
     R"([{"op": "replace", "path": "/object/components/1/fields/controller",
          "value": {"name": "Sway", "layers": [{"name": "Base", "defaultState": "Sway",
                                                 "states": [{"name": "Sway", "clip": "Sway"}]}],
                    "clips": [{"name": "Sway", "length": 1,
                               "curves": [{"path": "Skin/Nowhere", "property": "LocalRotation",
                                           "keys": [{"time": 0, "value": [0, 0, 0]}]}]}]}}])",
     "/object/components/1/fields/controller",
     "a curve of the clip 'Sway' animates 'Skin/Nowhere', which is no descendant of the object "
     "'DockGuard': the curve moves nothing"},
    {"play-state", "levels/harbour/3_crane_row.json",
     R"([{"op": "replace", "path": "/object/children/6/children/6/components/0/fields/stateName",
          "value": "Tunt"}])",
     "/object/children/6/children/6/components/0/fields/stateName",
     "the controller 'Enemy' has no state 'Tunt' in its layer 'Base' (did you mean 'Taunt'?): the "
     "step plays nothing"},
    {"tags (declared in settings/tags.json)", "scenes/main.json",
     R"([{"op": "replace", "path": "/objects/7/tag", "value": "MainCamra"}])", "/objects/7/tag",
     "unknown tag 'MainCamra' (did you mean 'MainCamera'?); expected one of Untagged, MainCamera "
     "(tags are declared in settings/tags.json)"},
    {"sprite-file", "levels/harbour/biome.json",
     R"([{"op": "replace", "path": "/object/components/0/fields/icon",
          "value": "sprites/habour.png"}])",
     "/object/components/0/fields/icon",
     "no picture 'sprites/habour.png' in the content folder: the map shows a plain rectangle",
     true},
    {"animation-events", "levels/foundry/1_slag_gate.json",
     R"([{"op": "replace", "path": "/object/children/4/children/1/children/1/components/1/fields/controller",
          "value": {"name": "Wave", "layers": [{"name": "Base", "defaultState": "Wave",
                                                 "states": [{"name": "Wave", "clip": "Wave"}]}],
                    "clips": [{"name": "Wave", "length": 1,
                               "events": [{"time": 0.5, "function": "Wave"}]}]}}])",
     "/object/children/4/children/1/children/1/components/1/fields/controller",
     "the event 'Wave' of the clip 'Wave' calls a method that no component of the object "
     "'Rider 1' has registered as callable"},
};

class AuthoringRulesTest : public testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's copies.
  AuthoringRulesTest()
      : root_(fs::temp_directory_path() / ("sightline_rules_" + std::to_string(::getpid()))) {
    // Comes first because the test's last loop walks the registered rules; with an empty registry
    // that loop would pass without checking anything.
    app::RegisterAllTypes();
    // Process ids are reused, so a run that was cut short may have left this folder behind. The
    // copy below overwrites nothing and would throw at the first file that already exists.
    // Removing a folder that is not there is no error.
    fs::remove_all(root_);
    // The whole folder is copied, not just the files in the table, because checking one file can
    // need others: the enemy-fought row adds an object built from
    // ../../templates/enemies/dock_guard.json. The source tree is only read, so an aborted run
    // leaves the demo content as it was.
    fs::copy(fs::path(SIGHTLINE_SOURCE_DIR) / "content", root_, fs::copy_options::recursive);
    app::UseContentFolder(root_);
  }
  // Runs after a failed ASSERT as well, since that only leaves the test body.
  ~AuthoringRulesTest() override { fs::remove_all(root_); }

  // Every error and warning of one file of the copy, as "severity path: message".
  std::vector<std::string> Findings(const fs::path& file) {
    // A new report for each call, so findings of an earlier row cannot turn up in this one.
    app::ValidationReport report;
    app::ValidateContent({file}, report, root_);
    std::vector<std::string> found;
    // Errors are listed before warnings, and the severity is part of the text. The caller compares
    // the whole list with a single line, so an extra finding, a missing one or the wrong severity
    // fails the row.
    for (const auto& e : report.errors)
      found.push_back("error " + e.file + " " + e.path + ": " + e.message);
    for (const auto& w : report.warnings)
      found.push_back("warning " + w.file + " " + w.path + ": " + w.message);
    return found;
  }

  fs::path root_;
};

// The untouched copy is checked before the rows because they rely on it: a finding already present
// in a demo file would appear beside the expected one in the rows that edit this file.
TEST_F(AuthoringRulesTest, EachBrokenCopyIsReportedAtItsPlaceAndTheDemoStaysClean) {
  const std::vector<fs::path> files = app::FindContentFiles(root_);
  // Without files the next check would pass having looked at nothing, so the test stops here
  // instead.
  ASSERT_FALSE(files.empty());
  app::ValidationReport clean;
  app::ValidateContent(files, clean, root_);
  // The text after << is built only when the check fails, so [0] is not evaluated when the report
  // is clean. It shows the first error, or the first warning if there are no errors. A failure
  // here does not end the test; the rows still run.
  EXPECT_TRUE(clean.Clean())
      << (clean.errors.empty() ? clean.warnings : clean.errors)[0].ToString();

  std::vector<std::string> ruled;
  for (const BrokenCopy& c : kCases) {
    // Adds the row to failure messages raised within this turn of the loop, which otherwise would
    // all point at the same source line.
    SCOPED_TRACE(std::string(c.rule) + " in " + c.file + ": " + c.patch);
    // The same path goes to the validator and into the expected text, so a report has to name the
    // file exactly as it was given.
    const fs::path file = root_ / c.file;
    std::string original;
    {
      // The inner block closes the input before the file is opened again for writing. Stream
      // buffer iterators keep white space, and {} stands for the end of the stream.
      std::ifstream in(file);
      original.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Findings reads it. patch returns a changed copy, and dump(2) lays the text out
    // anew; that does no harm, as the expected places are JSON paths and not line numbers.
    std::ofstream(file) << json::parse(original).patch(json::parse(c.patch)).dump(2);
    // Has to keep the shape that Findings builds. For the crate row it reads: error, the path of
    // crate.json in the copy, then "/object/components/2/fields/broken: no broken is set: the
    // prop's break fails".
    const std::string expected = std::string(c.warning ? "warning " : "error ") + file.string() +
                                 " " + c.path + ": " + c.message;
    // An ASSERT would end the test at the first mismatch; with EXPECT the file is still restored
    // and the remaining rows run.
    EXPECT_EQ(Findings(file), std::vector<std::string>{expected});
    // Puts back the text as read, not a reformatted version, so the next row on this file starts
    // from the shipped content; dock_guard.json, for one, is edited by several rows.
    std::ofstream(file) << original;
    // The loop below looks up each registered rule in this list by its exact name. One row is
    // enough for a rule, however many different findings it can make, and a label that matches no
    // rule does no harm there. A newly registered rule fails the test until the table has a row
    // with its name.
    ruled.push_back(c.rule);
  }
  // Every rule has a broken copy.
  for (const engine::AuthoringRule* rule : engine::AllAuthoringRules())
    EXPECT_NE(std::find(ruled.begin(), ruled.end(), rule->name), ruled.end()) << rule->name;
}

}  // namespace
