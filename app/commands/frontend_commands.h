#pragma once
// The desktop front end's commands, `sightline play` (the game in a window) and `sightline
// render` (PNG frames of a headless run). They live in the executable, not in the `app` library,
// so that nothing else links SDL or OpenGL.

namespace app {

/// Adds `play` and `render` to the command line (see command_line.h).
void InstallFrontendCommands();

}  // namespace app
