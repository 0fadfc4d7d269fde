#pragma once
// Object: the base of everything that lives in a scene (scene objects and components).
// Each object has a name, a process-unique instance id and a liveness token that Ref<T> and
// member event subscriptions watch, so that no handle ever reaches a destroyed object.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object_arena.h"

namespace engine {

/// Shared between an object and every handle to it. `object` is null once it is destroyed.
struct ObjectControl {
  class Object* object = nullptr;
  std::string name;  // kept for the error text of a dead handle
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Scene objects and components are made in the object arena (see object_arena.h). The sized
  // delete receives the size of the most derived type through the virtual destructor.
  static void* operator new(std::size_t size) { return object_arena::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    object_arena::Release(block, size);
  }

  /// Components report the name of their scene object.
  virtual const std::string& GetName() const { return control_->name; }
  void SetName(std::string name);
  /// Unique for the process, increasing in creation order.
  int GetInstanceId() const { return instanceId_; }

  /// The liveness token; handles keep it to learn when this object is gone.
  const std::shared_ptr<ObjectControl>& Control() const { return control_; }

  /// True for an object whose destruction has been requested (it dies at the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }
  /// The next live object in creation order (see AllLiveObjects).
  Object* NextLive() const { return liveNext_; }

 protected:
  friend class Engine;
  friend class SceneObject;
  void MarkDestroyPending() { destroyPending_ = true; }

 private:
  // The name lives in the control block (dead handles report it too). Keeping it out of the
  // object keeps a component's hot fields in its first cache line.
  int instanceId_;
  bool destroyPending_ = false;
  std::shared_ptr<ObjectControl> control_;
  Object* livePrev_ = nullptr;
  Object* liveNext_ = nullptr;
};

/// Objects freed so far in the process (main thread). Equal readings mean that no object was
/// freed in between, so raw pointers to objects taken before are still good.
std::uint64_t FreedObjectCount();

/// True when `object` is non-null; a helper for code that holds raw pointers.
inline bool IsAlive(const std::shared_ptr<ObjectControl>& control) {
  return control && control->object != nullptr;
}

}  // namespace engine
