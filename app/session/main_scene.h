#pragma once
// The scene that commands which play the game load from a content folder. Everything else (the
// level catalogue, the shop, the screens) is reached from that scene's own references.

#include <filesystem>

namespace app {

/// <content>/scenes/main.json.
std::filesystem::path MainSceneFile(const std::filesystem::path& contentRoot);

}  // namespace app
