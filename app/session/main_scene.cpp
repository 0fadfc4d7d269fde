/*
 * Joins the main scene's fixed location onto a content folder, without checking that it exists.
 */
#include "app/session/main_scene.h"

namespace app {

std::filesystem::path MainSceneFile(const std::filesystem::path& contentRoot) {
  return contentRoot / "scenes" / "main.json";
}

}  // namespace app
