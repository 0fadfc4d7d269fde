/*
 * Derives world poses from chains of local ones and edits the parent and child tree. World setters
 * convert to local values and call NoteMoved, which stamps the change and marks descendants stale;
 * the next read of a child's world position, rotation or scale recomputes the kept pose through
 * EnsureWorldPose. children_ and ownedChildren_ are parallel lists: one index must name the same
 * object in both, so each edit changes both. SetParent and AdoptChild settle ownership, parent and
 * pose first, then the scene, and activation last.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/hierarchy_revision.h"
#include "engine/core/object_placed.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

// Scale applies first, then rotation, then translation. The matrix is composed anew on each call,
// up the whole parent chain, without using the kept world pose.
Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ != nullptr ? parent_->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

// A point goes through each local pose in turn, from this transform up to the scene root (not
// through a composed matrix, whose rounding differs): world positions, and so every recorded
// run, depend on these exact steps. A loop does the same steps as the recursion it replaced.
Vec3 Transform::TransformPoint(const Vec3& local) const {
  Vec3 p = local;
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
  return p;
}

namespace {

// The inverse of one local pose: the steps of Transform::InverseTransformPoint at one level.
Vec3 IntoLocal(const Vec3& inParent, const Vec3& position, const Quat& rotation,
               const Vec3& scale) {
  // Undoes position, rotation and scale in the reverse of the order TransformPoint applies them.
  // An axis scaled to zero cannot be inverted and yields 0 instead of an infinity or NaN.
  const Vec3 unrotated = glm::inverse(rotation) * (inParent - position);
  return {scale.x != 0 ? unrotated.x / scale.x : 0.0f, scale.y != 0 ? unrotated.y / scale.y : 0.0f,
          scale.z != 0 ? unrotated.z / scale.z : 0.0f};
}

}  // namespace

// The scene root's pose is undone first, then each level down to this transform's own. Chains
// up to kShallow deep walk a buffer instead of recursing; deeper ones recurse above it.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // With 40 levels, the buffer takes this transform and 31 ancestors; the recursive call handles
  // the 8 above, and the loop then walks the buffer from its topmost entry down.
  constexpr int kShallow = 32;
  const Transform* chain[kShallow];
  int depth = 0;
  const Transform* t = this;
  for (; t != nullptr && depth < kShallow; t = t->parent_) chain[depth++] = t;
  // Deeper chains: the part above the buffer first, the same steps by recursion.
  Vec3 p = t != nullptr ? t->InverseTransformPoint(world) : world;
  while (depth > 0) {
    const Transform& level = *chain[--depth];
    p = IntoLocal(p, level.localPosition_, level.localRotation_, level.localScale_);
  }
  return p;
}

// Applies scale and rotation at each level but no position, so moving a transform leaves the
// result unchanged.
Vec3 Transform::TransformVector(const Vec3& local) const {
  Vec3 v = localRotation_ * (localScale_ * local);
  return parent_ != nullptr ? parent_->TransformVector(v) : v;
}

// Needs a parent: the getters return a root's local values before coming here. The parent's
// GetRotation and GetLossyScale refresh the parent's own kept pose, so a stale chain is brought up
// to date from the top down. The position goes through TransformPoint to keep its exact
// arithmetic.
void Transform::EnsureWorldPose() const {
  if (!worldStale_) return;
  world_.position = parent_->TransformPoint(localPosition_);
  world_.rotation = glm::normalize(parent_->GetRotation() * localRotation_);
  world_.scale = parent_->GetLossyScale() * localScale_;
  worldStale_ = false;
}

// Reached from NoteMoved, which has already marked this transform stale. That is why the children
// are marked one by one here: MarkSubtreeStale on this transform would return at once.
void Transform::TellMoved() {
  if (watcher_ != nullptr) watcher_->OnPoseChanged(watchData_);
  for (Transform* child : children_) child->MarkSubtreeStale();
}

void Transform::MarkSubtreeStale() {
  // A stale transform's descendants are stale already, and their watchers were told when they
  // became so (no pose in the subtree has been read since).
  if (worldStale_) return;
  worldStale_ = true;
  if (watcher_ != nullptr) watcher_->OnPoseChanged(watchData_);
  for (Transform* child : children_) child->MarkSubtreeStale();
}

// A move stamps changedAt_ on the moved transform alone, so ancestors have to be searched too.
// With stamps 5 here, 9 on the parent and 7 above it, the result is 9.
unsigned long long Transform::WorldChangedAt() const {
  unsigned long long at = changedAt_;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) at = std::max(at, t->changedAt_);
  return at;
}

Vec3 Transform::GetPosition() const {
  if (parent_ == nullptr) return localPosition_;
  EnsureWorldPose();
  return world_.position;
}

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
  NoteMoved();
}

Quat Transform::GetRotation() const {
  if (parent_ == nullptr) return localRotation_;
  EnsureWorldPose();
  return world_.rotation;
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent times local, so multiplying by the parent's inverse on the left
  // leaves the local part.
  localRotation_ = parent_ != nullptr ? glm::normalize(glm::inverse(parent_->GetRotation()) * q)
                                      : glm::normalize(q);
  NoteMoved();
}

// Counts as two pose changes, one per setter. A transform's own rotation does not affect its own
// position, so the second call leaves the first one's result intact.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::GetLossyScale() const {
  if (parent_ == nullptr) return localScale_;
  EnsureWorldPose();
  return world_.scale;
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - GetPosition();
  // A target practically at this position gives no direction to face, so the rotation stays as it
  // is.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(math::LookRotation(d, up));
}

void Transform::Rotate(const Vec3& eulerDegrees) {
  // Multiplying on the right turns about the local axes; on the left it would turn about the
  // parent's.
  SetLocalRotation(localRotation_ * math::FromEuler(eulerDegrees));
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* child : children_)
    if (child->GetSceneObject().GetName() == name) return child;
  return nullptr;
}

// The position among the parent's children or, for a root, among the scene's roots. A detached
// root has no siblings and gives 0.
int Transform::GetSiblingIndex() const {
  if (parent_ != nullptr) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (Scene* scene = GetSceneObject().GetScene()) {
    for (size_t i = 0; i < scene->roots_.size(); ++i)
      if (scene->roots_[i].get() == &GetSceneObject()) return static_cast<int>(i);
  }
  return 0;
}

namespace {
// `to` is the element's final index, counted after its removal: moving 0 to 2 in A B C D leaves B
// C D, then B C A D. The element is moved out first because the lists may hold unique_ptr, which
// cannot be copied.
template <class V>
void MoveElement(V& v, size_t from, size_t to) {
  if (from == to) return;
  auto item = std::move(v[from]);
  v.erase(v.begin() + static_cast<long>(from));
  v.insert(v.begin() + static_cast<long>(to), std::move(item));
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
  const int current = GetSiblingIndex();
  if (parent_ != nullptr) {
    const int last = static_cast<int>(parent_->children_.size()) - 1;
    // Out-of-range indices land on the nearest end: with four children, -3 becomes 0 and 9 becomes
    // 3.
    const size_t to = static_cast<size_t>(std::clamp(index, 0, last));
    MoveElement(parent_->children_, static_cast<size_t>(current), to);
    MoveElement(parent_->ownedChildren_, static_cast<size_t>(current), to);
    NoteHierarchyChange();
  } else if (Scene* scene = GetSceneObject().GetScene()) {
    const int last = static_cast<int>(scene->roots_.size()) - 1;
    MoveElement(scene->roots_, static_cast<size_t>(current),
                static_cast<size_t>(std::clamp(index, 0, last)));
    NoteHierarchyChange();
  }
}

void Transform::SetAsLastSibling() {
  // Relies on the clamp in SetSiblingIndex to bring this large index down to the last place.
  SetSiblingIndex(1 << 30);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself, which lets SetParent reject both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->IsChildOf(*this))
    throw EngineError("Cannot parent an object under itself or its descendants");
  SceneObject& self = GetSceneObject();
  Scene* oldScene = self.GetScene();

  // The world pose must be read before parent_ changes, since it is derived through the old
  // parent.
  const Vec3 worldPos = GetPosition();
  const Quat worldRot = GetRotation();
  const Vec3 worldScale = GetLossyScale();

  // Take ownership out of the current place.
  std::unique_ptr<SceneObject> owned;
  if (parent_ != nullptr) {
    auto& siblings = parent_->ownedChildren_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& p) { return p.get() == &self; });
    owned = std::move(*it);
    // Taken before the erase, which invalidates the iterator; the same index then removes the
    // matching entry from children_.
    const long index = it - siblings.begin();
    siblings.erase(it);
    parent_->children_.erase(parent_->children_.begin() + index);
  } else if (oldScene != nullptr) {
    auto& roots = oldScene->roots_;
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &self; });
    owned = std::move(*it);
    roots.erase(it);
  } else {
    throw EngineError(
        "A detached root is owned by its holder; place it with AdoptChild or "
        "Scene::AddRoot");
  }

  parent_ = parent;
  NoteMoved();
  NoteHierarchyChange();
  Scene* newScene = nullptr;
  if (parent != nullptr) {
    newScene = parent->GetSceneObject().GetScene();
    parent->children_.push_back(this);
    parent->ownedChildren_.push_back(std::move(owned));
  } else {
    // Leaving its parent: a scene object becomes a root of its scene. An object under a detached
    // parent cannot become a root of nothing, so it stays owned by the old hierarchy's scene.
    newScene = oldScene;
    if (newScene == nullptr) throw EngineError("Cannot unparent an object of a detached hierarchy");
    newScene->roots_.push_back(std::move(owned));
  }

  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Dividing by the new parent's scale keeps the product: world scale 6 under a parent scaled 2
    // gives local 3. An axis on which the parent's scale is zero gets 0.
    const Vec3 ps = parent_ != nullptr ? parent_->GetLossyScale() : Vec3(1.0f);
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                   ps.z != 0 ? worldScale.z / ps.z : 0.0f};
    NoteMoved();
  }

  if (newScene != oldScene) {
    self.SetSceneRecursive(newScene);
    if (newScene != nullptr) ObjectPlaced().Raise(self);
  }
  // Runs even within one scene, because the new parent can change whether the object is active.
  // Deactivations are reported before activations, and neither when no engine is current.
  std::vector<SceneObject*> activated, deactivated;
  self.RefreshActivation(activated, deactivated);
  if (Engine* engine = Engine::TryCurrent()) {
    if (!deactivated.empty()) engine->OnObjectsDeactivated(deactivated);
    if (!activated.empty()) engine->OnObjectsActivated(activated);
  }
}

SceneObject& Transform::AdoptChild(std::unique_ptr<SceneObject> child, bool keepWorldPose) {
  // Both references are taken before `child` is moved into ownedChildren_; they stay valid because
  // the object itself does not move.
  SceneObject& ref = *child;
  Transform& t = child->GetTransform();
  if (t.parent_ != nullptr || child->GetScene() != nullptr)
    throw EngineError("AdoptChild takes a detached root");
  const Vec3 worldPos = t.GetPosition();
  const Quat worldRot = t.GetRotation();
  t.parent_ = this;
  t.NoteMoved();
  children_.push_back(&t);
  ownedChildren_.push_back(std::move(child));
  NoteHierarchyChange();
  // Restores position and rotation only. The local scale is kept, so the world scale becomes
  // multiplied by this transform's.
  if (keepWorldPose) {
    t.SetPosition(worldPos);
    t.SetRotation(worldRot);
  }
  Scene* scene = GetSceneObject().GetScene();
  if (scene != nullptr) {
    ref.SetSceneRecursive(scene);
    ObjectPlaced().Raise(ref);
  }
  std::vector<SceneObject*> activated, deactivated;
  ref.RefreshActivation(activated, deactivated);
  if (Engine* engine = Engine::TryCurrent(); engine != nullptr && !activated.empty())
    engine->OnObjectsActivated(activated);
  return ref;
}

// Ownership passes to the caller. The child keeps its local pose, which now serves as its world
// pose, and throws before any change if it is not a direct child.
std::unique_ptr<SceneObject> Transform::ReleaseChild(Transform& child) {
  auto it = std::find(children_.begin(), children_.end(), &child);
  if (it == children_.end()) throw EngineError("Not a child of this transform");
  const long index = it - children_.begin();
  std::unique_ptr<SceneObject> owned = std::move(ownedChildren_[static_cast<size_t>(index)]);
  ownedChildren_.erase(ownedChildren_.begin() + index);
  children_.erase(it);
  child.parent_ = nullptr;
  NoteHierarchyChange();
  // Must follow the clearing of parent_, so that watchers told of the move already see the child
  // as a root.
  child.NoteMoved();
  return owned;
}

}  // namespace engine
