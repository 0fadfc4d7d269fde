/*
 * Describes the waypoint types to the type registry under their "Pathing." names, with the fields
 * content can set and the methods authored calls can reach. Nodes and agents each form a chain
 * through Base, so a derived type lists only what it adds. RunPath is the one method that goes
 * through an adapter, because an authored argument names a component while the agent wants a path
 * value.
 */
#include "game/pathing/register_pathing_types.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/reflect/method_call.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/pathing/jump_node.h"
#include "game/pathing/movable_character.h"
#include "game/pathing/move_node.h"
#include "game/pathing/node_behaviour.h"
#include "game/pathing/path.h"
#include "game/pathing/path_agent.h"
#include "game/pathing/path_as_component.h"

namespace game {

void RegisterPathingTypes(engine::TypeRegistry& registry) {
  using namespace Pathing;
  registry.SetModule(kantrel::modules::kGame);

  registry.Record<Path>("Pathing.Path").Field("nodes", &Path::nodes).Field("loop", &Path::loop);
  registry.Component<PathAsComponent>("Pathing.PathAsComponent")
      .Base<engine::Behaviour>()
      .Field("path", &PathAsComponent::path);

  registry.Component<NodeBehaviour>("Pathing.NodeBehaviour")
      .Base<engine::Behaviour>()
      .Method("Interact", &NodeBehaviour::Interact)
      .Method("ForceStop", &NodeBehaviour::ForceStop);
  // MoveNode and JumpNode add no names of their own: Interact and ForceStop are virtual, so the
  // base's entries run their overrides.
  registry.Component<MoveNode>("Pathing.MoveNode").Base<NodeBehaviour>();
  registry.Component<JumpNode>("Pathing.JumpNode").Base<NodeBehaviour>();

  // Authored calls start an agent on a placed path: RunPath takes a PathAsComponent (none
  // leaves the agent without a path, as RunPath of an unset path does).
  registry.Component<PathAgent>("Pathing.PathAgent")
      .Base<engine::Behaviour>()
      .Field("pathAsComponent", &PathAgent::pathAsComponent)
      .Field("path", &PathAgent::path)
      .Field("autoPlay", &PathAgent::autoPlay)
      .Method("Play", &PathAgent::Play)
      .Method("ForceStop", &PathAgent::ForceStop)
      .Method(
          "RunPath",
          [](PathAgent& agent, const engine::MethodArg& arg) {
            // Two levels of absence: an empty optional means the argument could not be converted,
            // while a null pointer inside it means no component was given.
            const std::optional<PathAsComponent*> source =
                engine::ConvertArg<PathAsComponent*>(arg);
            // Returning before RunPath leaves a walk already in progress untouched.
            if (!source) {
              engine::Log::Error(
                  "RunPath needs a Pathing.PathAsComponent, got an argument of kind " +
                      std::string(engine::ArgKindName(arg)),
                  &agent);
              return;
            }
            // The path is copied out of the component, so the agent's walk does not follow later
            // edits to it.
            agent.RunPath(*source != nullptr ? std::optional<Path>((*source)->path) : std::nullopt);
          },
          "object");
  registry.Component<MovableCharacter>("Pathing.MovableCharacter")
      .Base<PathAgent>()
      .Field("linearMovementSpeed", &MovableCharacter::linearMovementSpeed)
      .Positive()
      .Field("preserveRigidbody", &MovableCharacter::preserveRigidbody)
      .Field("jumpSpeed", &MovableCharacter::jumpSpeed)
      .Positive()
      .Field("jumpPower", &MovableCharacter::jumpPower)
      .NonNegative();
}

}  // namespace game
