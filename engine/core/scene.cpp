/*
 * Owns the root objects and brings detached ones into the hierarchy. Placement stores the root,
 * notes the change, sets the scene pointer through the subtree and raises ObjectPlaced; after that
 * the active flags are recomputed and the newly active objects go to the current engine. Queries
 * build a fresh list of raw pointers per call, which does not keep the objects alive.
 */
#include "engine/core/scene.h"

#include "engine/core/errors.h"
#include "engine/core/hierarchy_revision.h"
#include "engine/core/object_placed.h"
#include "engine/runtime/engine.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

namespace {
void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
  // Adding the object before its children gives parent-first order: root A with child B, then root
  // C, yields A, B, C.
  out.push_back(&o);
  for (Transform* child : o.GetTransform().Children()) Collect(child->GetSceneObject(), out);
}
}  // namespace

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& r : roots_) Collect(*r, out);
  return out;
}

// Flattens the whole scene before comparing names, so the cost grows with the scene even for an
// early match.
SceneObject* Scene::FindObject(const std::string& name) const {
  for (SceneObject* o : AllObjects())
    if (o->GetName() == name) return o;
  return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : AllObjects())
    if (o->GetTag() == tag) out.push_back(o);
  return out;
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
  SceneObject& ref = *object;
  // `object` must not be null. The test runs before ownership moves, so a refused object is
  // destroyed with the argument.
  if (ref.GetTransform().GetParent() != nullptr || ref.GetScene() != nullptr)
    throw EngineError("AddRoot takes a detached root");
  roots_.push_back(std::move(object));
  NoteHierarchyChange();
  // Must precede RefreshActivation, which counts an object without a loaded scene as inactive.
  ref.SetSceneRecursive(this);
  ObjectPlaced().Raise(ref);
  std::vector<SceneObject*> activated, deactivated;
  ref.RefreshActivation(activated, deactivated);
  if (Engine* engine = Engine::TryCurrent(); engine != nullptr && !activated.empty())
    engine->OnObjectsActivated(activated);
  return ref;
}

void Scene::AddRoots(std::vector<std::unique_ptr<SceneObject>> objects) {
  std::vector<SceneObject*> added;
  for (auto& object : objects) {
    if (object->GetTransform().GetParent() != nullptr || object->GetScene() != nullptr)
      throw EngineError("AddRoots takes detached roots");
    added.push_back(object.get());
    roots_.push_back(std::move(object));
    NoteHierarchyChange();
    added.back()->SetSceneRecursive(this);
    ObjectPlaced().Raise(*added.back());
  }
  // Refreshing after the loop puts the objects of every new root into one list, so the engine gets
  // a single call.
  std::vector<SceneObject*> activated, deactivated;
  for (SceneObject* o : added) o->RefreshActivation(activated, deactivated);
  if (Engine* engine = Engine::TryCurrent(); engine != nullptr && !activated.empty())
    engine->OnObjectsActivated(activated);
}

SceneObject& Scene::CreateObject(std::string name, bool rect) {
  return AddRoot(SceneObject::CreateDetached(std::move(name), rect));
}

}  // namespace engine
