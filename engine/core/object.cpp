/*
 * Keeps the process-wide books on objects. The constructor gives an object its id and control
 * block and appends it to a doubly linked list; the destructor unlinks it and counts the free, and
 * AllLiveObjects copies the list out. Because handles share the control block, it can outlive the
 * object, and ThrowDeadRef then still finds the name there.
 */
#include "engine/core/object.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};

// Every live object, in creation order, as an intrusive list: joining and leaving it costs no
// allocation, which matters when templates of many objects are copied.
Object* liveHead = nullptr;
Object* liveTail = nullptr;
size_t liveCount = 0;
std::uint64_t freedCount = 0;
}  // namespace

std::uint64_t FreedObjectCount() {
  return freedCount;
}

std::vector<Object*> AllLiveObjects() {
  std::vector<Object*> out;
  out.reserve(liveCount);
  for (Object* o = liveHead; o != nullptr; o = o->NextLive()) out.push_back(o);
  return out;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      control_(std::make_shared<ObjectControl>()) {
  control_->object = this;
  control_->name = std::move(name);
  livePrev_ = liveTail;
  if (liveTail != nullptr)
    liveTail->liveNext_ = this;
  else
    liveHead = this;
  liveTail = this;
  ++liveCount;
}

Object::~Object() {
  // Derived destructors have already run by now, so handles read the object as alive until this
  // line.
  control_->object = nullptr;
  if (livePrev_ != nullptr)
    livePrev_->liveNext_ = liveNext_;
  else
    liveHead = liveNext_;
  if (liveNext_ != nullptr)
    liveNext_->livePrev_ = livePrev_;
  else
    liveTail = livePrev_;
  --liveCount;
  ++freedCount;
}

void Object::SetName(std::string name) {
  control_->name = std::move(name);
}

}  // namespace engine

#include "engine/core/ref.h"

namespace engine::detail {
// A null control means the handle holds no object, so there is no name to report.
void ThrowDeadRef(const ObjectControl* control) {
  if (control == nullptr) throw DeadReferenceError("Dereferenced an empty Ref");
  throw DeadReferenceError("Dereferenced a Ref to the destroyed object '" + control->name + "'");
}
}  // namespace engine::detail
