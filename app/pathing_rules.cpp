// Waypoint paths: a looping path walks its nodes forever, so it needs one.

#include <optional>
#include <string>
#include <vector>

#include "app/authoring_rules.h"
#include "game/pathing/path_agent.h"
#include "game/pathing/path_as_component.h"

namespace app {
namespace {

// Empty entries are reported one by one with their index from 0: a path of three nodes whose last
// is unset gives one error, for node 2. An empty path that does not loop passes.
void CheckPath(AuthoringCheck& check, const engine::Component& owner, const std::string& field,
               const Pathing::Path& path) {
  if (path.loop && path.nodes.empty())
    check.Error(owner, field, "a looping path needs at least one node");
  for (size_t i = 0; i < path.nodes.size(); ++i)
    if (!path.nodes[i])
      check.Error(owner, field,
                  "node " + std::to_string(i) + " names no node: the agent stops there");
}

void CheckLoopingPaths(AuthoringCheck& check) {
  for (const auto* holder : check.Components<Pathing::PathAsComponent>())
    CheckPath(check, *holder, "path", holder->path);
  // An agent may go without a path and is then passed over; a path it has must meet the same rules
  // as a component's.
  for (const auto* agent : check.Components<Pathing::PathAgent>())
    if (agent->path) CheckPath(check, *agent, "path", *agent->path);
}

}  // namespace

// Nothing is checked here: the rule runs when its function is called with an AuthoringCheck.
void AddPathingRules(std::vector<AuthoringRule>& rules) {
  rules.push_back({"path-nodes",
                   "a looping path holds at least one node, and no node entry is empty",
                   CheckLoopingPaths});
}

}  // namespace app
