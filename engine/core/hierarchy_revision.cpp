/*
 * Holds one unsynchronised counter, raised by NoteHierarchyChange and read by HierarchyRevision.
 */
#include "engine/core/hierarchy_revision.h"

namespace engine {
namespace {
std::uint64_t revision = 0;
}  // namespace

std::uint64_t HierarchyRevision() {
  return revision;
}

void NoteHierarchyChange() {
  ++revision;
}

}  // namespace engine
