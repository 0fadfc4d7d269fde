#pragma once
// Instantiate: a deep copy of a template or of a live object through the type registry. Every
// registered field of every component is copied; references that point inside the copied
// hierarchy point to the copy. The copy is placed under `parent` (or as a root of the active
// scene) and wakes inside the call when it is active.

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/field_codec.h"

namespace engine {

/// Copy keeping the original's local pose (relative to `parent` when given).
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
/// Copy placed at a world position and rotation.
SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);
/// Copy of the component's object; returns the matching component of the copy.
template <class T>
T& Instantiate(const T& component, Transform* parent = nullptr) {
  const SceneObject& original = component.GetSceneObject();
  const int index = original.ComponentIndex(component);
  SceneObject& copy = Instantiate(original, parent);
  return static_cast<T&>(*copy.Components()[static_cast<size_t>(index)]);
}
template <class T>
T& Instantiate(const T& component, const Vec3& position, const Quat& rotation,
               Transform* parent = nullptr) {
  const SceneObject& original = component.GetSceneObject();
  const int index = original.ComponentIndex(component);
  SceneObject& copy = Instantiate(original, position, rotation, parent);
  return static_cast<T&>(*copy.Components()[static_cast<size_t>(index)]);
}

/// The detached copy itself (not placed anywhere); `remap` receives original -> copy, sealed.
std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original, CopyContext& remap);

/// Copies the registered fields of `src` into `dst` (same run-time type) with `ctx` remapping.
void CopyComponentFields(const Component& src, Component& dst, const CopyContext& ctx);

}  // namespace engine
