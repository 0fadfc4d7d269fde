/*
 * Implements the parts of components that depend on their owner or the engine: name and tag come
 * from the owning object, while destruction and enabled changes are reported to the current engine
 * if one exists.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  if (Engine* engine = Engine::TryCurrent()) engine->OnComponentGone(*this);
}

const std::string& Component::GetName() const {
  return owner_ != nullptr ? owner_->GetName() : Object::GetName();
}

const std::string& Component::GetTag() const {
  // Needs an owner, unlike GetName, which falls back to the object's own name.
  return owner_->GetTag();
}
bool Component::CompareTag(const std::string& tag) const {
  return owner_->GetTag() == tag;
}

bool Component::IsActiveAndEnabled() const {
  return owner_ != nullptr && owner_->IsActiveInHierarchy() && IsEnabled();
}

void Component::OnTriggerEnter(Collider&) {}
void Component::OnTriggerExit(Collider&) {}

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
  StopAllRoutines();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, but the engine is told only while the object is active.
  if (owner_ == nullptr || !owner_->IsActiveInHierarchy()) return;
  if (Engine* engine = Engine::TryCurrent()) engine->OnBehaviourEnabledChanged(*this);
}

int Behaviour::RunningRoutineCount() const {
  int count = 0;
  for (const auto& r : routines_)
    if (r->Alive()) ++count;
  return count;
}

void Behaviour::StopAllRoutines() {
  // Detached first, so the loop is unaffected if destroying a routine changes `routines_`.
  auto routines = std::move(routines_);
  routines_.clear();
  for (auto& r : routines) r->Destroy();
}

}  // namespace engine
