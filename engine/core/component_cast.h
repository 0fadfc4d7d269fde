#pragma once
// ComponentCast: the cast of a component to one of its bases or interfaces, as dynamic_cast
// answers it, without dynamic_cast's walk of the type tree on every call. Each component knows
// the index of its concrete C++ type (Component::TypeIndex); each target type keeps a table,
// by that index, of the offset from the Component to the target (or "not one"), filled from
// dynamic_cast the first time a concrete type is asked. A concrete type's layout is fixed, so
// the offset holds for every object of that type. Like every use of a hierarchy, casts run on
// the main thread (or a thread the main thread waits for), so the tables need no lock.

#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace engine {

/// The dense index of a concrete component type, assigned when first asked (any thread).
int ComponentTypeIndexOf(const std::type_info& type);

namespace detail {
inline constexpr std::ptrdiff_t kCastUnknown = std::numeric_limits<std::ptrdiff_t>::min();
inline constexpr std::ptrdiff_t kCastNone = std::numeric_limits<std::ptrdiff_t>::max();

template <class T>
struct CastTable {
  static inline std::vector<std::ptrdiff_t> offsets;
};

// The first cast of a concrete type to T: asks dynamic_cast and keeps the answer.
template <class T>
[[gnu::noinline]] T* FirstCast(Component* component) {
  std::vector<std::ptrdiff_t>& offsets = CastTable<T>::offsets;
  const auto index = static_cast<std::size_t>(component->TypeIndex());
  if (index >= offsets.size()) offsets.resize(index + 1, kCastUnknown);
  T* cast = dynamic_cast<T*>(component);
  offsets[index] = cast == nullptr
                       ? kCastNone
                       : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component);
  return cast;
}
}  // namespace detail

/// `component` as a T (a class or interface it derives from), or null; as dynamic_cast.
template <class T>
T* ComponentCast(Component* component) {
  using Target = std::remove_const_t<T>;
  if constexpr (std::is_base_of_v<Target, Component>) {
    return component;
  } else {
    if (component == nullptr) return nullptr;
    const std::vector<std::ptrdiff_t>& offsets = detail::CastTable<Target>::offsets;
    const auto index = static_cast<std::size_t>(component->TypeIndex());
    const std::ptrdiff_t offset = index < offsets.size() ? offsets[index] : detail::kCastUnknown;
    if (offset == detail::kCastNone) return nullptr;
    if (offset == detail::kCastUnknown) return detail::FirstCast<Target>(component);
    return reinterpret_cast<Target*>(reinterpret_cast<char*>(component) + offset);
  }
}

template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<std::add_const_t<T>>(const_cast<Component*>(component));
}

}  // namespace engine
