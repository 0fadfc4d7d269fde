#pragma once
// Event<Args...>: a multicast event. Handlers run synchronously, in subscription order, over a
// snapshot taken when raising (a handler removed during a dispatch is still called in that
// dispatch, one added is not). Exceptions are not caught: a throwing handler ends the dispatch.
// A member subscription on an engine Object is bound to that object's lifetime: once the object
// is destroyed the subscription is inert and is dropped at the next raise.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

/// Identifies one subscription; pass it back to Unsubscribe.
struct Subscription {
  unsigned long long id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Subscribes a free function, lambda or functor.
  Subscription Subscribe(Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    return Add(std::move(entry));
  }

  /// Subscribes a member function of `object`; unsubscribe with the same object and member.
  template <class C, class M>
  Subscription Subscribe(C* object, M member) {
    auto entry = std::make_shared<Entry>();
    entry->handler = [object, member](Args... args) { (object->*member)(args...); };
    entry->owner = object;
    entry->memberKey = KeyOf(member);
    if constexpr (std::is_base_of_v<Object, C>) entry->lifetime = object->Control();
    return Add(std::move(entry));
  }

  /// Removes the first subscription of `member` on `object`. Returns whether one was found.
  template <class C, class M>
  bool Unsubscribe(C* object, M member) {
    const MemberKey key = KeyOf(member);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->owner == static_cast<const void*>(object) && (*it)->memberKey == key) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  bool Unsubscribe(Subscription subscription) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == subscription.id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  void Clear() { entries_.clear(); }

  /// Calls every live subscriber of the snapshot. Nothing happens without subscribers.
  void Raise(Args... args) {
    if (entries_.empty()) return;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->IsDead(); });
    if (entries_.size() == 1) {
      std::shared_ptr<Entry> only = entries_.front();
      only->handler(args...);
      return;
    }
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->lifetime.has_value() && !IsAlive(*entry->lifetime)) continue;
      entry->handler(args...);
    }
  }
  void operator()(Args... args) { Raise(args...); }

  /// Number of subscribers whose owner is still alive.
  int Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& e) { return !e->IsDead(); }));
  }
  bool Empty() const { return Count() == 0; }

 private:
  using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Entry {
    unsigned long long id = 0;
    Handler handler;
    const void* owner = nullptr;
    MemberKey memberKey{};
    // Only set for subscribers that are engine objects.
    std::optional<std::shared_ptr<ObjectControl>> lifetime;
    bool removed = false;
    bool IsDead() const { return removed || (lifetime.has_value() && !IsAlive(*lifetime)); }
  };

  template <class M>
  static MemberKey KeyOf(M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey), "member pointer too large");
    MemberKey key{};
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
  }

  Subscription Add(std::shared_ptr<Entry> entry) {
    static unsigned long long nextId = 1;
    entry->id = nextId++;
    Subscription s{entry->id};
    entries_.push_back(std::move(entry));
    return s;
  }

  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
