/*
 * Implements an object's component list, its active state and its teardown. Attaching links a
 * component to its owner and Transform, stores it, announces the change and, on an active object,
 * tells the engine. Activation is worked out in two steps: a walk down the subtree updates the
 * flags and collects the objects that changed, then the caller reports those lists to the engine.
 * Most methods rely on the Transform that CreateDetached attaches first.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/hierarchy_revision.h"
#include "engine/core/object_placed.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"

namespace engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name, bool rect) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
  if (rect) {
    object->AddComponent<RectTransform>();
  } else {
    object->AddComponent<Transform>();
  }
  return object;
}

SceneObject::~SceneObject() {
  // Children first (they are owned by the transform), then components in reverse order.
  if (transform_ != nullptr) {
    // Moving the children out and clearing the list first means the transform no longer lists them
    // while their destructors run.
    auto children = std::move(transform_->ownedChildren_);
    transform_->children_.clear();
    children.clear();
  }
  while (!components_.empty()) components_.pop_back();
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31)
    throw EngineError("Layer must be in 0..31, got " + std::to_string(layer));
  // Setting the current layer again triggers no callbacks.
  if (layer_ == layer) return;
  layer_ = layer;
  for (const auto& c : components_) c->OnLayerChanged();
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  // The reference stays valid after the move, and when the vector grows, because the component
  // itself stays in place on the heap.
  Component& ref = *component;
  ref.owner_ = this;
  if (transform_ == nullptr) {
    auto* t = dynamic_cast<Transform*>(component.get());
    // On a throw the unique_ptr parameter destroys the component, and the list is unchanged.
    if (t == nullptr) throw EngineError("The first component of an object must be its Transform");
    transform_ = t;
  } else if (dynamic_cast<Transform*>(component.get()) != nullptr) {
    throw EngineError("An object has exactly one Transform");
  }
  // For the Transform itself this points back to the same component.
  ref.transform_ = transform_;
  components_.push_back(std::move(component));
  NoteHierarchyChange();
  // Raised once the component is in the list, so a walk of this object finds it.
  if (scene_ != nullptr) ObjectPlaced().Raise(*this);
  if (activeInHierarchy_) {
    if (Engine* engine = Engine::TryCurrent()) engine->OnComponentAttached(ref);
  }
  return ref;
}

int SceneObject::ComponentIndex(const Component& component) const {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i].get() == &component) return static_cast<int>(i);
  return -1;
}

// Needs an attached Transform, since transform_ is dereferenced unchecked.
SceneObject* SceneObject::Parent() const {
  Transform* p = transform_->GetParent();
  return p != nullptr ? &p->GetSceneObject() : nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  std::vector<SceneObject*> activated, deactivated;
  RefreshActivation(activated, deactivated);
  Engine* engine = Engine::TryCurrent();
  // Without a current engine the flags are still updated, but no component is notified.
  if (engine == nullptr) return;
  if (!deactivated.empty()) engine->OnObjectsDeactivated(deactivated);
  if (!activated.empty()) engine->OnObjectsActivated(activated);
}

void SceneObject::RefreshActivation(std::vector<SceneObject*>& activated,
                                    std::vector<SceneObject*>& deactivated) {
  const SceneObject* parent = Parent();
  const bool parentActive = parent == nullptr ? true : parent->activeInHierarchy_;
  // All conditions must hold: a child with its own flag on stays inactive under an inactive
  // parent, or in a scene that is not loaded.
  const bool now = activeSelf_ && parentActive && scene_ != nullptr && scene_->IsLoaded();
  if (now != activeInHierarchy_) {
    // Stored before the recursion because the children read it as their parent's state. An object
    // whose state stays the same enters neither list: switching off a parent does not report a
    // child that was already off.
    activeInHierarchy_ = now;
    (now ? activated : deactivated).push_back(this);
  }
  for (Transform* child : transform_->Children())
    child->GetSceneObject().RefreshActivation(activated, deactivated);
}

// Leaves the active flags as they were; Scene's add methods call RefreshActivation afterwards to
// bring them up to date.
void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (Transform* child : transform_->Children()) child->GetSceneObject().SetSceneRecursive(scene);
}

int SceneObject::SendMessage(const std::string& name) const {
  return TypeRegistry::Global().SendMessage(*this, name, MethodArg{});
}

}  // namespace engine
