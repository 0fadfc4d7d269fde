#include "engine/core/object.h"

#include <atomic>
#include <map>
#include <vector>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};

// Every live object by instance id, so that queries can list them in creation order.
std::map<int, Object*>& LiveObjects() {
  static std::map<int, Object*> objects;
  return objects;
}
}  // namespace

std::vector<Object*> AllLiveObjects() {
  std::vector<Object*> out;
  out.reserve(LiveObjects().size());
  for (auto& [id, object] : LiveObjects()) out.push_back(object);
  return out;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)),
      instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      control_(std::make_shared<ObjectControl>()) {
  control_->object = this;
  control_->name = name_;
  LiveObjects().emplace_hint(LiveObjects().end(), instanceId_, this);
}

Object::~Object() {
  control_->object = nullptr;
  LiveObjects().erase(instanceId_);
}

void Object::SetName(std::string name) {
  name_ = std::move(name);
  control_->name = name_;
}

}  // namespace engine

#include "engine/core/ref.h"

namespace engine::detail {
void ThrowDeadRef(const ObjectControl* control) {
  if (control == nullptr) throw DeadReferenceError("Dereferenced an empty Ref");
  throw DeadReferenceError("Dereferenced a Ref to the destroyed object '" + control->name + "'");
}
}  // namespace engine::detail
