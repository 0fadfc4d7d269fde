#pragma once
// FontLibrary: the UI's font (DejaVu Sans from Debian's fonts package unless another file is
// given), rasterised with stb_truetype into one alpha atlas per pixel size on first use, and the
// layout of labels into glyph quads. CPU only: the renderer uploads an atlas when its revision
// changes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/text_anchor.h"

namespace frontend {

/// One rasterised size of the font: an 8-bit coverage atlas and the glyph boxes in it.
struct FontAtlas {
  int pixelSize = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
  float ascent = 0;
  float descent = 0;
  float lineGap = 0;

  struct Glyph {
    // Atlas box in pixels.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Offsets of the box from the pen position, y down (as the rasteriser gives them).
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
    float advance = 0;
  };
  /// Glyphs for codepoints kFirst .. kFirst + kCount - 1.
  std::vector<Glyph> glyphs;
  static constexpr int kFirst = 32;
  static constexpr int kCount = 224;  // printable ASCII and Latin-1

  const Glyph& GlyphFor(char32_t codepoint) const;
  float LineHeight() const { return ascent - descent + lineGap; }
};

/// A glyph placed on screen: its rectangle in screen pixels (y up) and atlas coordinates.
struct GlyphQuad {
  engine::Rect rect;
  engine::Vec2 uv0{0.0f};  // top-left of the glyph in the atlas
  engine::Vec2 uv1{0.0f};  // bottom-right
};

class FontLibrary {
 public:
  /// The font file the build found (DejaVuSans.ttf).
  static std::filesystem::path DefaultFontFile();

  /// Reads the font file; throws std::runtime_error naming the file when it cannot be used.
  explicit FontLibrary(const std::filesystem::path& file = DefaultFontFile());
  ~FontLibrary();

  /// The atlas of `pixelSize` (clamped to 4..256), rasterised on first use.
  const FontAtlas& Atlas(int pixelSize);
  /// Every atlas made so far, by pixel size.
  const std::map<int, std::unique_ptr<FontAtlas>>& Atlases() const { return atlases_; }

  /// Lays `text` (UTF-8, '\n' breaks lines, words wrap at the rectangle's width) out inside
  /// `rect` at `pixelSize`, aligned by `alignment`.
  std::vector<GlyphQuad> Layout(std::string_view text, int pixelSize, const engine::Rect& rect,
                                engine::TextAnchor alignment);
  /// Width in pixels of one line of text.
  float LineWidth(std::string_view line, int pixelSize);

  static int ClampSize(int pixelSize);

 private:
  std::vector<unsigned char> data_;
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

/// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace frontend
