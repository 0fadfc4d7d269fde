/*
 * Keeps a picture as tightly packed RGBA bytes, four per pixel and row after row, and offers
 * scaling, copying, blending and PNG output on them. At and Set do the bounds checks, so Blit and
 * Blend can be given positions partly or wholly outside the picture.
 */
#include "frontend/pixel_image.h"

#include <algorithm>
#include <stdexcept>

// The implementation is Debian's libstb.
#include <stb_image_write.h>

namespace frontend {

PixelImage::PixelImage(int width, int height, Rgba fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  // The factors are widened before multiplying, so a large picture does not overflow int.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

Rgba PixelImage::At(int x, int y) const {
  // Outside the picture the result is transparent black, unlike a default Rgba, whose alpha is
  // 255.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void PixelImage::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
}

void PixelImage::FlipRows() {
  const size_t row = static_cast<size_t>(width_) * 4;
  // Each upper row is swapped with its mirror. With 5 rows, 0 and 4 then 1 and 3 trade places, and
  // row 2 stays.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(
        pixels_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
        pixels_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
        pixels_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height_ - 1 - y)));
}

PixelImage PixelImage::Scaled(int width, int height) const {
  PixelImage out(width, height);
  if (Empty() || out.Empty()) return out;
  for (int y = 0; y < height; ++y) {
    // Source rows sy0 up to but not including sy1 are averaged into row y. Shrinking 5 rows to 2
    // takes rows 0-1 and then 2-4. When enlarging, the range could be empty, so it is widened to
    // one row, which repeats source pixels and keeps n above zero.
    const int sy0 = y * height_ / height, sy1 = std::max(sy0 + 1, (y + 1) * height_ / height);
    for (int x = 0; x < width; ++x) {
      const int sx0 = x * width_ / width, sx1 = std::max(sx0 + 1, (x + 1) * width_ / width);
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          const Rgba c = At(sx, sy);
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
          sum[3] += c.a;
          ++n;
        }
      out.Set(x, y,
              {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
               static_cast<std::uint8_t>(sum[2] / n), static_cast<std::uint8_t>(sum[3] / n)});
    }
  }
  return out;
}

void PixelImage::Blit(const PixelImage& source, int x, int y) {
  // Pixels are replaced, alpha included, with no blending.
  for (int sy = 0; sy < source.Height(); ++sy)
    for (int sx = 0; sx < source.Width(); ++sx) Set(x + sx, y + sy, source.At(sx, sy));
}

void PixelImage::Blend(int x, int y, Rgba c, std::uint8_t coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
  const Rgba d = At(x, y);
  const unsigned a = coverage;
  auto mix = [a](std::uint8_t dst, std::uint8_t src) {
    // A weighted average that rounds down: 235 over 20 at coverage 128 gives (30080 + 2540) / 255
    // = 127. The alpha of c plays no part, and the stored pixel becomes opaque.
    return static_cast<std::uint8_t>((src * a + dst * (255 - a)) / 255);
  };
  Set(x, y, {mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b), 255});
}

void PixelImage::WritePng(const std::filesystem::path& file) const {
  // Frames are flat colour for the most part: one row filter ("up") compresses them about as
  // well as trying all five per row, which is most of the writer's time.
  stbi_write_force_png_filter = 2;
  // An empty picture goes straight to the exception without calling the writer.
  if (Empty() ||
      stbi_write_png(file.string().c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0)
    throw std::runtime_error("cannot write the picture \"" + file.string() + "\"");
}

}  // namespace frontend
