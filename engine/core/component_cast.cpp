/*
 * Numbers concrete component types densely from 0 under a lock, and caches each number in the
 * asking component.
 */
#include "engine/core/component_cast.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

int ComponentTypeIndexOf(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, int> indices;
  const std::lock_guard<std::mutex> lock(mutex);
  // The size is read before inserting: the first type gets 0, the next 1; a known type keeps its
  // index.
  const auto [it, added] = indices.emplace(type, static_cast<int>(indices.size()));
  return it->second;
}

int Component::FindTypeIndex() const {
  typeIndex_ = ComponentTypeIndexOf(typeid(*this));
  return typeIndex_;
}

}  // namespace engine
