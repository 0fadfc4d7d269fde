/*
 * Turns picture paths into integer ids, decoding a file on the first request for its path and
 * remembering the answer. An id is an index into a list that only grows, so it stays valid as long
 * as the library does.
 */
#include "frontend/sprite_library.h"

#include <string>

#include "engine/assets/content_root.h"
#include "engine/core/escape_control.h"
#include "engine/core/log.h"
#include "engine/storage/regular_file.h"

// The implementation is Debian's libstb.
#include <stb_image.h>

namespace frontend {

SpriteLibrary::SpriteLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

int SpriteLibrary::Find(const std::string& path) {
  if (auto it = ids_.find(path); it != ids_.end()) return it->second;
  int id = -1;
  std::string problem;
  try {
    std::string bytes;
    // Nothing outside the content folder is read (its pictures are the folder's own).
    if (const std::string outside = engine::OutsideFolder(root_ / path, root_); !outside.empty()) {
      problem = outside;
    } else if (!engine::ReadRegularFile(root_ / path, 64 * 1024 * 1024, bytes)) {
      problem = "does not exist";
    } else {
      int w = 0, h = 0, channels = 0;
      // The final 4 asks for RGBA whatever the file holds: a 10 x 5 picture gives 200 bytes.
      stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
      if (pixels == nullptr) {
        problem = std::string("is not a readable picture: ") + stbi_failure_reason();
      } else {
        SpritePixels sprite;
        sprite.width = w;
        sprite.height = h;
        sprite.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(pixels);
        id = static_cast<int>(sprites_.size());
        // Growing the vector can move its elements, so a reference from Pixels() must not be kept
        // across a Find that may add a picture.
        sprites_.push_back(std::move(sprite));
      }
    }
  } catch (const engine::FileReadError& e) {
    problem = e.Problem();
  }
  if (id < 0)
    engine::Log::Warning("Sprite \"" + engine::EscapeControlCharacters(path) + "\" " + problem +
                         "; its images are drawn as plain rectangles");
  // Failures are stored too, as -1, so a bad path is neither read nor reported again.
  ids_[path] = id;
  return id;
}

}  // namespace frontend
