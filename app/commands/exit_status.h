#pragma once
// Exit statuses of the `sightline` commands.

namespace app {

/// The command ran and found nothing wrong.
inline constexpr int kExitClean = 0;
/// The command ran and found problems (errors or warnings in content).
inline constexpr int kExitProblems = 1;
/// The command could not run on what it was given (a bad option, a missing folder, an unknown
/// type name).
inline constexpr int kExitUsage = 2;
/// `sightline play` could not open its window (no display, or none SDL can use); nothing was
/// played, so a caller may play headless instead.
inline constexpr int kExitNoWindow = 3;

}  // namespace app
