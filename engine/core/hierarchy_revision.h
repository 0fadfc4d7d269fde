#pragma once
// HierarchyRevision: a process-wide count of the changes to which components sit where in any
// hierarchy: a component attached or removed, an object placed, parented, released or moved
// among its siblings. A walk that collected components over a hierarchy compares the count
// with the one it read then, to know whether its collection still holds without walking again.
// Main thread (or a thread the main thread waits for), like every change to a hierarchy.

#include <cstdint>

namespace engine {

/// The number of hierarchy changes so far; equal readings mean no change in between.
std::uint64_t HierarchyRevision();
/// Counts one change; called by the engine wherever a hierarchy changes.
void NoteHierarchyChange();

}  // namespace engine
