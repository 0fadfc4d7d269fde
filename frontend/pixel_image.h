#pragma once
// PixelImage: an RGBA picture in memory (rows from the top), what screenshots and contact sheets
// are made of, written as PNG with stb_image_write.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

class PixelImage {
 public:
  PixelImage() = default;
  PixelImage(int width, int height, Rgba fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  /// Pixel (x, y) with y counted from the top.
  Rgba At(int x, int y) const;
  void Set(int x, int y, Rgba color);
  std::uint8_t* Data() { return pixels_.data(); }
  const std::uint8_t* Data() const { return pixels_.data(); }

  /// Turns rows read bottom-up (as glReadPixels gives them) into rows from the top.
  void FlipRows();
  /// A copy scaled to `width` x `height` (box filter when shrinking).
  PixelImage Scaled(int width, int height) const;
  /// Copies `source` with its top-left corner at (x, y), clipped to this image.
  void Blit(const PixelImage& source, int x, int y);
  /// Blends `color` at (x, y) with coverage 0..255.
  void Blend(int x, int y, Rgba color, std::uint8_t coverage);

  /// Writes a PNG; throws std::runtime_error naming the file when it cannot.
  void WritePng(const std::filesystem::path& file) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace frontend
