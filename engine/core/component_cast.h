#pragma once
// ComponentCast: the cast of a component to one of its bases or interfaces, as dynamic_cast
// answers it, without dynamic_cast's walk of the type tree on every call. Each component knows
// the index of its concrete C++ type (Component::TypeIndex); each target type keeps a table,
// by that index, of the offset from the Component to the target (or "not one"), filled from
// dynamic_cast the first time a concrete type is asked. A concrete type's layout is fixed, so
// the offset holds for every object of that type. Tables are per thread, so a worker thread's
// lookups never race with the main thread's.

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
  static std::vector<std::ptrdiff_t>& Offsets() {
    thread_local std::vector<std::ptrdiff_t> offsets;
    return offsets;
  }
};
}  // namespace detail

/// `component` as a T (a class or interface it derives from), or null; as dynamic_cast.
template <class T>
T* ComponentCast(Component* component) {
  using Target = std::remove_const_t<T>;
  if constexpr (std::is_base_of_v<Target, Component>) {
    return component;
  } else {
    if (component == nullptr) return nullptr;
    std::vector<std::ptrdiff_t>& offsets = detail::CastTable<Target>::Offsets();
    const auto index = static_cast<std::size_t>(component->TypeIndex());
    if (index >= offsets.size()) offsets.resize(index + 1, detail::kCastUnknown);
    std::ptrdiff_t& offset = offsets[index];
    if (offset == detail::kCastUnknown) {
      Target* cast = dynamic_cast<Target*>(component);
      offset = cast == nullptr ? detail::kCastNone
                               : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component);
      return cast;
    }
    if (offset == detail::kCastNone) return nullptr;
    return reinterpret_cast<Target*>(reinterpret_cast<char*>(component) + offset);
  }
}

template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<std::add_const_t<T>>(const_cast<Component*>(component));
}

}  // namespace engine
