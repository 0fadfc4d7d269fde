#pragma once
// Ref<T>: a weak handle to an object, a component or an interface that a component implements.
// It reads as empty once its object is destroyed; dereferencing an empty or dead Ref throws
// DeadReferenceError instead of touching freed memory. Copying is cheap (one shared count).

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/errors.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {
template <class T>
Object* AsObject(T* p) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return p;
  } else {
    static_assert(std::is_polymorphic_v<T>, "Ref<T> of a non-object type needs a polymorphic T");
    return dynamic_cast<Object*>(p);
  }
}
[[noreturn]] void ThrowDeadRef(const ObjectControl* control);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: allows `Ref<T> r = nullptr;`
  Ref(T* p) {             // NOLINT: implicit from a live pointer, like a raw pointer
    if (p == nullptr) return;
    Object* o = detail::AsObject(p);
    if (o == nullptr) return;
    control_ = o->Control();
    ptr_ = p;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  /// The object, or null when empty or destroyed.
  T* Get() const { return IsAlive(control_) ? ptr_ : nullptr; }
  /// True while the object lives.
  explicit operator bool() const { return IsAlive(control_); }
  bool IsAliveRef() const { return IsAlive(control_); }
  /// True when this Ref was set to an object at some point (alive or not).
  bool WasSet() const { return control_ != nullptr; }

  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }

  void Reset() {
    control_.reset();
    ptr_ = nullptr;
  }

  /// Compares identity; two dead refs to the same object still compare equal.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return RawObject() == other.RawObject();
  }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  /// The Object the handle points to (null when empty or dead).
  Object* GetObject() const { return IsAlive(control_) ? control_->object : nullptr; }
  const void* RawObject() const { return control_.get(); }
  const std::shared_ptr<ObjectControl>& Control() const { return control_; }

  /// Casts to another type of the same object (dynamic_cast); empty when it does not match.
  template <class U>
  Ref<U> As() const {
    T* p = Get();
    if (p == nullptr) return {};
    return Ref<U>(dynamic_cast<U*>(p));
  }

 private:
  T& Deref() const {
    if (!IsAlive(control_)) detail::ThrowDeadRef(control_.get());
    return *ptr_;
  }

  std::shared_ptr<ObjectControl> control_;
  T* ptr_ = nullptr;
};

}  // namespace engine
