#pragma once
// StartGame: the start of the game in an engine, the same for the headless run, the window and
// the render command. It seeds the engine's generator, puts the canvas back to its default size
// of 1080 x 1920 (a window applies its own from its first frame on), starts the analytics level
// timer afresh, adds the content's main scene as the engine's one build scene (so that the game's
// scene reloads load it again), and loads it. The engine's SceneLoadCounter is made first, so it
// counts that load. The save store and the analytics service are whatever engine::Services holds.

#include <cstdint>
#include <filesystem>

#include "engine/runtime/engine.h"

namespace app {

/// Starts the game of `mainScene` in `engine` (see above). Throws engine::ContentLoadError with
/// every error of the scene and the templates it names when it cannot be built.
void StartGame(engine::Engine& engine, const std::filesystem::path& mainScene, std::uint64_t seed);

}  // namespace app
