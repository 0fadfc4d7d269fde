#pragma once
// Scene: a named, ordered list of root objects. Queries walk every object of the scene in
// hierarchy order (roots in order, depth first), inactive objects included.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& GetName() const { return name_; }
  int GetBuildIndex() const { return buildIndex_; }
  /// True while the scene is the engine's loaded scene.
  bool IsLoaded() const { return loaded_; }
  /// True while the scene's objects are being destroyed because the scene is unloaded (a
  /// destroy callback can tell a teardown from an object destroyed during play).
  bool IsUnloading() const { return unloading_; }

  std::vector<SceneObject*> GetRootObjects() const;
  int RootCount() const { return static_cast<int>(roots_.size()); }

  /// Every object of the scene in hierarchy order, inactive ones included.
  std::vector<SceneObject*> AllObjects() const;

  /// Components of type T (or derived) on every object, inactive ones included.
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    for (const auto& root : roots_) root->CollectInChildren<T>(out, true);
    return out;
  }
  template <class T>
  std::vector<T*> FindComponentsWithName(const std::string& name) const {
    std::vector<T*> out;
    for (T* c : FindComponents<T>())
      if (c->GetName() == name) out.push_back(c);
    return out;
  }
  template <class T>
  std::vector<T*> FindComponentsWithTag(const std::string& tag) const {
    std::vector<T*> out;
    for (T* c : FindComponents<T>())
      if (c->GetTag() == tag) out.push_back(c);
    return out;
  }
  /// The first object with that name (hierarchy order), or null.
  SceneObject* FindObject(const std::string& name) const;
  std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;

  /// Adds a detached root object to the end of the roots; it wakes when active.
  SceneObject& AddRoot(std::unique_ptr<SceneObject> object);
  /// Adds several detached roots, then wakes them in one pass (execution order holds across
  /// all of them).
  void AddRoots(std::vector<std::unique_ptr<SceneObject>> objects);
  /// Creates an empty active root object.
  SceneObject& CreateObject(std::string name, bool rect = false);

 private:
  friend class Transform;
  friend class SceneObject;
  friend class Engine;

  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
