#pragma once
// SpriteLibrary: the pictures UI images show, read from image files under the content folder
// (stb_image: PNG, JPEG and the like) once each. A picture that cannot be read is reported once
// and its images are drawn as plain rectangles of their colour.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace frontend {

struct SpritePixels {
  int width = 0;
  int height = 0;
  /// RGBA rows from the top.
  std::vector<std::uint8_t> rgba;
};

class SpriteLibrary {
 public:
  explicit SpriteLibrary(std::filesystem::path contentRoot = {});

  /// The id of the picture at `path` (relative to the content folder), or -1 when it cannot be
  /// read (logged once per path).
  int Find(const std::string& path);
  const SpritePixels& Pixels(int id) const { return sprites_.at(static_cast<size_t>(id)); }
  int Count() const { return static_cast<int>(sprites_.size()); }

 private:
  std::filesystem::path root_;
  std::map<std::string, int> ids_;
  std::vector<SpritePixels> sprites_;
};

}  // namespace frontend
