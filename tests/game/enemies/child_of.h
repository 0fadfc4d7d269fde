#pragma once
// A new child object at a local position, for the rigs that build enemies in code.

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace enemies_test {

inline engine::SceneObject& ChildOf(engine::SceneObject& parent, const std::string& name,
                                    const engine::Vec3& local) {
  engine::SceneObject& child =
      parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name));
  child.GetTransform().SetLocalPosition(local);
  return child;
}

}  // namespace enemies_test
