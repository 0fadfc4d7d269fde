// Waypoint paths: a looping path walks its nodes forever, so it needs one.

#include "game/pathing/pathing_rules.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "game/pathing/path_agent.h"
#include "game/pathing/path_as_component.h"

namespace game {
namespace {

// Flags each problem on its own, so one path can give several reports. A looping path without
// nodes gives just the first, since the loop below then has nothing to visit.
void CheckPath(engine::RuleReport& report, const Pathing::Path& path) {
  if (path.loop && path.nodes.empty())
    report.Flag("path", "a looping path needs at least one node");
  // The reported index counts from zero in visiting order: nodes {A, unset, B} flag "node 1".
  for (size_t i = 0; i < path.nodes.size(); ++i)
    if (!path.nodes[i])
      report.Flag("path", "node " + std::to_string(i) + " names no node: the agent stops there");
}

}  // namespace

void RegisterPathingRules(engine::TypeRegistry& registry) {
  const char* summary = "a looping path holds at least one node, and no node entry is empty";
  registry.Rule<Pathing::PathAsComponent>(
      "path-nodes", engine::RuleSeverity::Error, summary,
      [](const Pathing::PathAsComponent& holder, engine::RuleReport& report) {
        CheckPath(report, holder.path);
      });
  registry.Rule<Pathing::PathAgent>(
      "path-nodes", engine::RuleSeverity::Error, summary,
      [](const Pathing::PathAgent& agent, engine::RuleReport& report) {
        // An unset path is no error here; one that comes from pathAsComponent is checked on its
        // holder by the rule above.
        if (agent.path) CheckPath(report, *agent.path);
      });
}

}  // namespace game
