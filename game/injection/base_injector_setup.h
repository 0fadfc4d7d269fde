#pragma once
// BaseInjectorSetup: the base of composition roots. The scene pass builds every root on an
// active object before any component is injected; a root builds once unless it allows multiple
// injection. The static queries find a scene's single components for the composition.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"

namespace kantrel {

class BaseInjectorSetup : public engine::Behaviour {
 public:
  /// Authored: build again on every pass.
  bool allowMultiInjection = false;

  /// Builds when not built yet or when multiple injection is allowed, then marks it built. A
  /// failure raised by BuildSetup is not caught and leaves the root unbuilt.
  void Setup();
  bool IsInjected() const { return injected; }

 protected:
  /// The composition itself.
  virtual void BuildSetup() = 0;

  // Scene queries for the composition: each returns a new list. They walk the loaded scene's
  // hierarchy, not every live object, so that cached templates (level templates of a thousand
  // objects) cost nothing; the result is the same as filtering all objects by a loaded scene.
  /// Components of type T that live in a loaded scene (inactive objects included, templates not),
  /// without objects whose hide flags are exactly 8 or exactly 61, in creation order.
  template <class T>
  static std::vector<T*> GetInstancedComponents() {
    return Filter(SceneCandidates<T>());
  }
  /// As GetInstancedComponents, keeping only objects named exactly `name`.
  template <class T>
  static std::vector<T*> GetInstancedComponentsWithName(const std::string& name) {
    std::vector<T*> candidates;
    for (T* c : SceneCandidates<T>())
      if (AsComponent(c)->GetName() == name) candidates.push_back(c);
    return Filter(candidates);
  }
  /// As GetInstancedComponents, keeping only objects whose scene object has tag `tag`.
  template <class T>
  static std::vector<T*> GetInstancedComponentsWithTag(const std::string& tag) {
    std::vector<T*> candidates;
    for (T* c : SceneCandidates<T>())
      if (AsComponent(c)->GetSceneObject().CompareTag(tag)) candidates.push_back(c);
    return Filter(candidates);
  }

  bool injected = false;

 private:
  template <class T>
  static const engine::Component* AsComponent(T* c) {
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      return c;
    } else {
      return dynamic_cast<const engine::Component*>(c);
    }
  }
  /// Every component of type T in the current engine's loaded scene, inactive objects
  /// included, in creation order (instance ids grow with creation).
  template <class T>
  static std::vector<T*> SceneCandidates() {
    const engine::Scene* scene = LoadedScene();
    if (scene == nullptr) return {};
    std::vector<T*> found = scene->FindComponents<T>();
    std::sort(found.begin(), found.end(), [](T* a, T* b) {
      return AsComponent(a)->GetInstanceId() < AsComponent(b)->GetInstanceId();
    });
    return found;
  }
  template <class T>
  static std::vector<T*> Filter(const std::vector<T*>& candidates) {
    std::vector<T*> out;
    out.reserve(candidates.size());
    for (T* c : candidates) {
      const engine::Component* component = AsComponent(c);
      if (component != nullptr && Keeps(component->GetSceneObject())) out.push_back(c);
    }
    return out;
  }
  static bool Keeps(const engine::SceneObject& object);
  static const engine::Scene* LoadedScene();

 public:
  /// Whether the scene queries pass over the components of `object` whatever its scene: its
  /// hide flags are exactly 8 or exactly 61.
  static bool HiddenFromQueries(const engine::SceneObject& object);
};

}  // namespace kantrel
