#pragma once
// SceneObject: a named object in a scene's hierarchy, carrying ordered components with its
// Transform first. An object belongs to a scene, or to none (a template or a detached copy that
// is not placed yet); only objects in a scene wake up and run.
//
// Ownership: a scene owns its roots, a transform owns its children's objects, and a detached root
// is owned by whoever holds its unique_ptr. Destroy (engine::Destroy) is deferred to the end of
// the frame.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

/// Hide flags are a plain integer; the values a game tests for are compared for equality.
enum HideFlags : int {
  kHideNone = 0,
  kHideInHierarchy = 1,
  kHideInInspector = 2,
  kDontSaveInEditor = 4,
  kNotEditable = 8,
  kDontSaveInBuild = 16,
  kDontUnloadUnusedAsset = 32,
  kDontSave = 52,
  kHideAndDontSave = 61,
};

class SceneObject : public Object {
 public:
  /// Creates a detached object (no scene) with a Transform, or a RectTransform when `rect`.
  static std::unique_ptr<SceneObject> CreateDetached(std::string name, bool rect = false);
  ~SceneObject() override;

  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  int GetLayer() const { return layer_; }
  /// Sets the layer (0..31); components hear OnLayerChanged at once.
  void SetLayer(int layer);

  int GetHideFlags() const { return hideFlags_; }
  void SetHideFlags(int flags) { hideFlags_ = flags; }

  bool IsActiveSelf() const { return activeSelf_; }
  /// Active itself, all its parents active, and placed in a scene.
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  /// Changes the object's own flag; wakes, enables or disables components as the hierarchy says.
  void SetActive(bool active);

  /// The scene the object belongs to; null for templates and detached objects.
  Scene* GetScene() const { return scene_; }

  Transform& GetTransform() const { return *transform_; }

  /// Adds a component of type T (constructed in place) and returns it. When the object is active
  /// in a scene, the component wakes inside this call.
  template <class T>
  T& AddComponent() {
    auto component = NewComponent<T>();
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
  }
  /// A new component of type T that belongs to no object yet (attach it with AttachComponent).
  template <class T>
  static std::unique_ptr<T> NewComponent() {
    static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
    auto component = std::make_unique<T>();
    component->phaseMask_ = PhaseMaskOf<T>();
    return component;
  }
  /// Adds an already-built component (used by factories of the type registry).
  Component& AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* p = ComponentCast<T>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* p = ComponentCast<T>(c.get())) out.push_back(p);
    return out;
  }
  /// Depth-first, this object first. Inactive objects are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* child : transform_->Children())
      if (T* p = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->Parent())
      if (T* p = o->GetComponent<T>()) return p;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  int ComponentIndex(const Component& component) const;

  /// The parent's object, or null for a root.
  SceneObject* Parent() const;

  /// Calls every method registered under `name` on this object's components (see TypeRegistry).
  /// Returns the number of receivers called.
  int SendMessage(const std::string& name) const;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return;
    for (const auto& c : components_)
      if (auto* p = ComponentCast<T>(c.get())) out.push_back(p);
    for (Transform* child : transform_->Children())
      child->GetSceneObject().CollectInChildren<T>(out, includeInactive);
  }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  explicit SceneObject(std::string name);

  /// Recomputes activeInHierarchy for this subtree; collects newly activated / deactivated.
  void RefreshActivation(std::vector<SceneObject*>& activated,
                         std::vector<SceneObject*>& deactivated);
  void SetSceneRecursive(Scene* scene);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  int hideFlags_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

}  // namespace engine
