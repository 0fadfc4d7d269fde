#pragma once
// HierarchyPath: names an object by its place in the hierarchy, for messages about content
// ("Level/Enemies/Grunt/Head"): the names of its ancestors and its own, root first.

#include <string>

namespace engine {

class SceneObject;

/// The names from the root down to `object`, joined by '/'.
std::string HierarchyPath(const SceneObject& object);

}  // namespace engine
