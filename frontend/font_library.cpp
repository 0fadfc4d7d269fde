/*
 * Reads a TrueType font into memory, packs its glyphs into one alpha picture per pixel size, and
 * places text as quads that point into that picture. Layout decodes the UTF-8, fetches the atlas,
 * breaks the text into lines by the atlas's advances, then aligns the lines and emits the quads.
 * Atlases are cached by clamped size, so the first use of a size pays for the rasterising and
 * later uses get the same object. The font bytes loaded by the constructor feed that rasterising
 * and must stay in place.
 */
#include "frontend/font_library.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/storage/regular_file.h"

// The implementation is Debian's libstb.
#include <stb_truetype.h>

namespace frontend {
namespace {

// Lines of text: split at '\n', then words wrapped at `maxWidth` (a word wider than the line
// stands alone on its own line).
std::vector<std::u32string> BreakLines(const std::u32string& text, float maxWidth,
                                       const FontAtlas& atlas) {
  auto width = [&atlas](const std::u32string& s) {
    float w = 0;
    for (char32_t c : s) w += atlas.GlyphFor(c).advance;
    return w;
  };
  std::vector<std::u32string> lines;
  std::u32string paragraph;
  auto flush = [&](const std::u32string& para) {
    // A width of zero or less turns wrapping off. A paragraph that fits is kept as it is, with all
    // its spaces.
    if (maxWidth <= 0 || width(para) <= maxWidth) {
      lines.push_back(para);
      return;
    }
    std::u32string line;
    size_t i = 0;
    // `<=` lets the last word through: its `end` is para.size(), so `i` becomes size + 1 and the
    // loop stops.
    while (i <= para.size()) {
      size_t end = para.find(U' ', i);
      if (end == std::u32string::npos) end = para.size();
      const std::u32string word = para.substr(i, end - i);
      const std::u32string candidate = line.empty() ? word : line + U" " + word;
      // The test for an empty line keeps an overlong word from pushing a blank line before itself.
      // With 10-pixel characters and maxWidth 50, "aa bb cc" gives "aa bb" (exactly 50 still fits)
      // and then "cc".
      if (!line.empty() && width(candidate) > maxWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      i = end + 1;
    }
    lines.push_back(line);
  };
  for (char32_t c : text) {
    if (c == U'\n') {
      flush(paragraph);
      paragraph.clear();
    } else {
      paragraph.push_back(c);
    }
  }
  // The last paragraph has no '\n' after it. Empty text therefore gives one empty line, and "a\n"
  // gives two lines.
  flush(paragraph);
  return lines;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the loop below from reading past the end of the text. For a single-byte character
    // `extra` is 0 and the test cannot hold.
    if (i + static_cast<size_t>(extra) >= text.size()) {  // truncated sequence
      out.push_back(0xFFFD);
      break;
    }
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits. C3 A9 starts as 3, then (3 << 6) | 0x29 = 0xE9, "é".
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: E2
      // 41 42 gives U+FFFD, 'A', 'B'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t codepoint) const {
  if (codepoint >= static_cast<char32_t>(kFirst) &&
      codepoint < static_cast<char32_t>(kFirst + kCount))
    return glyphs[codepoint - static_cast<char32_t>(kFirst)];
  // Anything outside 32..255 is drawn as '?', including the U+FFFD that DecodeUtf8 puts in for bad
  // bytes.
  return glyphs['?' - kFirst];
}

std::filesystem::path FontLibrary::DefaultFontFile() {
  return SIGHTLINE_FONT_FILE;
}

FontLibrary::FontLibrary(const std::filesystem::path& file) {
  std::string text;
  try {
    // This runtime_error passes by the handler below, which takes only FileReadError.
    if (!engine::ReadRegularFile(file, 64 * 1024 * 1024, text))
      throw std::runtime_error("font file \"" + file.string() + "\" does not exist");
  } catch (const engine::FileReadError& e) {
    throw std::runtime_error(std::string("font file ") + e.what());
  }
  data_.assign(text.begin(), text.end());
  stbtt_fontinfo info;
  if (data_.empty() || stbtt_InitFont(&info, data_.data(), 0) == 0)
    throw std::runtime_error("font file \"" + file.string() + "\" is not a TrueType font");
}

FontLibrary::~FontLibrary() = default;

int FontLibrary::ClampSize(int pixelSize) {
  return std::clamp(pixelSize, 4, 256);
}

const FontAtlas& FontLibrary::Atlas(int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  // The slot stays null until the atlas is complete, so a throw on the way leads to a new attempt
  // at the next call. The atlas lives behind a unique_ptr, so references handed out stay valid
  // when other sizes are added.
  auto& slot = atlases_[pixelSize];
  if (slot) return *slot;
  auto atlas = std::make_unique<FontAtlas>();
  atlas->pixelSize = pixelSize;
  // Room for every glyph's box at this size, with a margin for the packer.
  const double cell = pixelSize * 1.3 + 2;
  // The side is a power of two. At 20 pixels a cell is 28, the area needed is about 201958, and
  // the side grows from 64 to 512.
  int side = 64;
  while (static_cast<double>(side) * side < cell * cell * FontAtlas::kCount * 1.15) side *= 2;
  std::vector<stbtt_packedchar> packed(FontAtlas::kCount);
  // The area is only an estimate, so a failed packing starts over with an empty picture of twice
  // the side, up to 8192.
  for (;;) {
    atlas->width = atlas->height = side;
    atlas->alpha.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, atlas->alpha.data(), side, side, 0, 1, nullptr);
    const int ok = stbtt_PackFontRange(&pack, data_.data(), 0, static_cast<float>(pixelSize),
                                       FontAtlas::kFirst, FontAtlas::kCount, packed.data());
    stbtt_PackEnd(&pack);
    if (ok != 0 || side >= 8192) break;
    side *= 2;
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, data_.data(), 0);
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent = static_cast<float>(ascent) * scale;
  // stb_truetype gives the descent as a negative number below the baseline, which is why
  // LineHeight subtracts it.
  atlas->descent = static_cast<float>(descent) * scale;
  atlas->lineGap = static_cast<float>(gap) * scale;
  atlas->glyphs.resize(FontAtlas::kCount);
  for (int i = 0; i < FontAtlas::kCount; ++i) {
    const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
    FontAtlas::Glyph& g = atlas->glyphs[static_cast<size_t>(i)];
    g.x0 = p.x0;
    g.y0 = p.y0;
    g.x1 = p.x1;
    g.y1 = p.y1;
    g.xoff = p.xoff;
    g.yoff = p.yoff;
    g.xoff2 = p.xoff2;
    g.yoff2 = p.yoff2;
    g.advance = p.xadvance;
  }
  slot = std::move(atlas);
  return *slot;
}

float FontLibrary::LineWidth(std::string_view line, int pixelSize) {
  const FontAtlas& atlas = Atlas(pixelSize);
  float w = 0;
  for (char32_t c : DecodeUtf8(line)) w += atlas.GlyphFor(c).advance;
  return w;
}

std::vector<GlyphQuad> FontLibrary::Layout(std::string_view text, int pixelSize,
                                           const engine::Rect& rect, engine::TextAnchor alignment) {
  const FontAtlas& atlas = Atlas(pixelSize);
  const std::vector<std::u32string> lines = BreakLines(DecodeUtf8(text), rect.width, atlas);
  const float lineHeight = atlas.LineHeight();
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const float hx = engine::HorizontalFraction(alignment);
  const float vy = engine::VerticalFraction(alignment);
  // Top of the block in screen space (y up).
  const float top = rect.y + rect.height - (rect.height - blockHeight) * (1.0f - vy);
  const float invW = 1.0f / static_cast<float>(atlas.width);
  const float invH = 1.0f / static_cast<float>(atlas.height);
  std::vector<GlyphQuad> quads;
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::u32string& line = lines[li];
    float width = 0;
    for (char32_t c : line) width += atlas.GlyphFor(c).advance;
    float pen = std::round(rect.x + (rect.width - width) * hx);
    // The line's start and its baseline are rounded to whole pixels; the advances between glyphs
    // keep their fractions.
    const float baseline = std::round(top - atlas.ascent - lineHeight * static_cast<float>(li));
    for (char32_t c : line) {
      const FontAtlas::Glyph& g = atlas.GlyphFor(c);
      if (g.x1 > g.x0 && g.y1 > g.y0) {
        GlyphQuad q;
        // The offsets run downwards and the screen upwards, so the bottom edge is baseline -
        // yoff2. With baseline 100, yoff -12 and yoff2 3, the quad covers 97 to 112.
        q.rect = {pen + g.xoff, baseline - g.yoff2, g.xoff2 - g.xoff, g.yoff2 - g.yoff};
        q.uv0 = {static_cast<float>(g.x0) * invW, static_cast<float>(g.y0) * invH};
        q.uv1 = {static_cast<float>(g.x1) * invW, static_cast<float>(g.y1) * invH};
        quads.push_back(q);
      }
      // The pen moves even for a glyph with an empty box, such as a space, which gets no quad.
      pen += g.advance;
    }
  }
  return quads;
}

}  // namespace frontend
