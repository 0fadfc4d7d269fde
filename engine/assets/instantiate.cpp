/*
 * Copies an object tree in two passes, so that a reference can lead to any part of the copy
 * whatever the order of creation. CloneTree makes the objects and components and records each
 * original with its copy in the CopyContext; CloneDetached then seals the context and copies the
 * registered fields through it. The Instantiate overloads place the finished tree last, because a
 * copy must have its fields and pose before it can wake.
 */
#include "engine/assets/instantiate.h"

#include "engine/core/component_cast.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

void CopyTransform(const Transform& src, Transform& dst) {
  dst.SetLocalPosition(src.GetLocalPosition());
  dst.SetLocalRotation(src.GetLocalRotation());
  dst.SetLocalScale(src.GetLocalScale());
  if (auto* s = ComponentCast<const RectTransform>(&src)) {
    if (auto* d = ComponentCast<RectTransform>(&dst)) {
      d->anchorMin = s->anchorMin;
      d->anchorMax = s->anchorMax;
      d->pivot = s->pivot;
      d->anchoredPosition = s->anchoredPosition;
      d->sizeDelta = s->sizeDelta;
    }
  }
}

// The registry entry found while cloning is kept, so the field copy need not look it up again.
struct ComponentPair {
  // Borrowed pointers: the original tree owns src and the copy owns dst, and both stay alive while
  // CloneDetached uses the pairs.
  const Component* src;
  Component* dst;
  const TypeInfo* info;
};

std::unique_ptr<SceneObject> CloneTree(const SceneObject& original, CopyContext& ctx,
                                       std::vector<ComponentPair>& pairs) {
  // The kind of transform is settled when the object is created, so it has to be known before
  // anything is copied.
  const bool rect = ComponentCast<const RectTransform>(&original.GetTransform()) != nullptr;
  auto copy = SceneObject::CreateDetached(original.GetName(), rect);
  copy->SetTag(original.GetTag());
  copy->SetLayer(original.GetLayer());
  copy->SetHideFlags(original.GetHideFlags());
  copy->SetActive(original.IsActiveSelf());
  CopyTransform(original.GetTransform(), copy->GetTransform());
  ctx.Add(&original, copy.get());
  // The transform is recorded as well as the object, since a field may refer to either.
  ctx.Add(&original.GetTransform(), &copy->GetTransform());

  const TypeRegistry& registry = TypeRegistry::Global();
  for (const auto& c : original.Components()) {
    // The copy already has its transform, filled by CopyTransform; making another from the
    // registry would duplicate it.
    if (c.get() == &original.GetTransform()) continue;
    const TypeInfo* info = registry.FindFor(*c);
    // Without a factory the component cannot be made, and the whole copy is given up instead of
    // leaving the component out. The part built so far is released as the exception passes.
    if (info == nullptr || !info->factory) {
      const Component& component = *c;
      throw EngineError("Cannot copy a component of unregistered type " +
                        std::string(typeid(component).name()) + " on " + original.GetName());
    }
    std::unique_ptr<Component> made = info->factory();
    Component* raw = made.get();
    // Attach now (the copy is detached, so nothing wakes); fields follow once all exist.
    copy->AttachComponent(std::move(made));
    if (auto* b = ComponentCast<Behaviour>(raw)) b->SetEnabled(c->IsEnabled());
    ctx.Add(c.get(), raw);
    pairs.push_back({c.get(), raw, info});
  }
  for (Transform* child : original.GetTransform().Children())
    copy->GetTransform().AdoptChild(CloneTree(child->GetSceneObject(), ctx, pairs));
  return copy;
}

SceneObject& Place(std::unique_ptr<SceneObject> copy, Transform* parent) {
  if (parent != nullptr) return parent->AdoptChild(std::move(copy), false);
  return Engine::Current().GetActiveScene().AddRoot(std::move(copy));
}

void CopyFieldsAs(const TypeInfo* info, const Component& src, Component& dst,
                  const CopyContext& ctx) {
  // Goes from the component's own type up through its bases, since each TypeInfo lists its own
  // fields. A null info copies nothing.
  for (const TypeInfo* t = info; t != nullptr; t = t->Base()) {
    if (t->fields.empty() || !t->fromObject) continue;
    // Each type's accessors need a pointer to that type, which fromObject derives from the
    // Component pointer. It takes a mutable pointer, hence the cast.
    void* s = t->fromObject(const_cast<Component*>(&src));
    void* d = t->fromObject(&dst);
    if (s == nullptr || d == nullptr) continue;
    for (const FieldInfo& f : t->fields) f.codec->Copy(f.access(s), f.access(d), ctx);
  }
}

}  // namespace

void CopyComponentFields(const Component& src, Component& dst, const CopyContext& ctx) {
  CopyFieldsAs(TypeRegistry::Global().FindFor(src), src, dst, ctx);
}

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original, CopyContext& ctx) {
  std::vector<ComponentPair> pairs;
  // A starting capacity, not a limit; the vector grows for larger trees.
  pairs.reserve(16);
  ctx.Reserve(64);
  auto copy = CloneTree(original, ctx, pairs);
  ctx.Seal();
  for (const ComponentPair& p : pairs) CopyFieldsAs(p.info, *p.src, *p.dst, ctx);
  return copy;
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
  CopyContext ctx;
  return Place(CloneDetached(original, ctx), parent);
}

// Only position and rotation are replaced: the local scale stays the original's, so a scaled
// parent also scales the copy.
SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
  CopyContext ctx;
  auto copy = CloneDetached(original, ctx);
  if (parent != nullptr) {
    // Pose in the parent's space so that the world pose is as asked.
    copy->GetTransform().SetLocalPosition(parent->InverseTransformPoint(position));
    // World rotation is parent times local, so local is the parent's inverse times the wanted one:
    // under a parent turned 90 degrees about Y, asking for 120 about Y gives a local 30.
    copy->GetTransform().SetLocalRotation(glm::inverse(parent->GetRotation()) * rotation);
  } else {
    copy->GetTransform().SetLocalPosition(position);
    copy->GetTransform().SetLocalRotation(rotation);
  }
  return Place(std::move(copy), parent);
}

}  // namespace engine
