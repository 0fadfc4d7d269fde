/*
 * Follows Parent from the object up to the root, then joins the collected names in reverse so that
 * the root comes first.
 */
#include "engine/core/hierarchy_path.h"

#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

std::string HierarchyPath(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->GetName();
  }
  return path;
}

}  // namespace engine
