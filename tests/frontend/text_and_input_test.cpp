// Text layout and decoding, screen mappings of clicks and touches, and the command-line values
// of the render command.

#include <gtest/gtest.h>

#include "frontend/font_library.h"
#include "frontend/render_run.h"
#include "frontend/screen_mapping.h"

namespace frontend_test {
namespace {

using engine::Rect;
using engine::TextAnchor;
using frontend::FontLibrary;

TEST(Utf8Test, DecodesAndReplacesWhatIsNotUtf8) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  // The byte 0xFF is followed by a separate literal because a hex escape would otherwise swallow
  // the 'b' as another digit. In the last case 0xE2 announces two more bytes but 0x28 is not one
  // of them, so the lead byte alone is replaced, 0x28 is read again as '(' and the stray 0xA1 is
  // replaced in turn.
  const Case cases[] = {
      {"Coins", U"Coins"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x94\xA5", U"\U0001F525"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"a\xC3", U"a\uFFFD"},               // cut short
      {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},  // not a continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(frontend::DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(FontLibraryTest, LaysLabelsOutByAlignmentAndWrapsAtTheBoxWidth) {
  FontLibrary fonts;
  const Rect box{100, 100, 300, 200};
  // Lays the text out in the box and returns the rectangle around all its quads, with their
  // number.
  auto bounds = [&](const std::string& text, TextAnchor anchor) {
    const auto quads = fonts.Layout(text, 32, box, anchor);
    Rect r{1e9f, 1e9f, 0, 0};
    float x1 = -1e9f, y1 = -1e9f;
    for (const auto& q : quads) {
      r.x = std::min(r.x, q.rect.x);
      r.y = std::min(r.y, q.rect.y);
      x1 = std::max(x1, q.rect.x + q.rect.width);
      y1 = std::max(y1, q.rect.y + q.rect.height);
    }
    r.width = x1 - r.x;
    r.height = y1 - r.y;
    return std::make_pair(r, quads.size());
  };
  const auto [left, n] = bounds("LEVEL 3", TextAnchor::UpperLeft);
  // Seven characters, but the space makes no quad.
  EXPECT_EQ(n, 6u);
  EXPECT_NEAR(left.x, 100.0f, 4.0f);
  // Y grows upwards, so the top of the box is 100 + 200 = 300 and the upper anchors sit there. The
  // tolerances allow for glyphs that do not fill their line or their advance.
  EXPECT_NEAR(left.y + left.height, 300.0f, 12.0f);
  const auto right = bounds("LEVEL 3", TextAnchor::LowerRight).first;
  EXPECT_NEAR(right.x + right.width, 400.0f, 4.0f);
  EXPECT_NEAR(right.y, 100.0f, 12.0f);
  const auto middle = bounds("LEVEL 3", TextAnchor::MiddleCenter).first;
  EXPECT_NEAR(middle.x + middle.width / 2, 250.0f, 3.0f);
  EXPECT_NEAR(middle.y + middle.height / 2, 200.0f, 6.0f);

  // A sentence wider than the box breaks between words; '\n' always breaks.
  const std::string sentence = "buy the fire ability for two hundred coins";
  // Without this the wrapping check would prove nothing, as a sentence that fits never has to
  // break.
  ASSERT_GT(fonts.LineWidth(sentence, 32), 300.0f);
  const auto wrapped = bounds(sentence, TextAnchor::UpperLeft).first;
  EXPECT_LE(wrapped.width, 300.0f);
  // Taller than one line height, so there are at least two lines.
  EXPECT_GT(wrapped.height, fonts.Atlas(32).LineHeight());
  const auto twoLines = bounds("A\nB", TextAnchor::UpperLeft).first;
  EXPECT_GT(twoLines.height, fonts.Atlas(32).LineHeight());
}

TEST(FontLibraryTest, AtlasesAreMadeOncePerClampedSize) {
  FontLibrary fonts;
  // This reference is used again after two more atlases are made, so the library must keep
  // existing atlases in place as it grows.
  const frontend::FontAtlas& a = fonts.Atlas(18);
  EXPECT_EQ(&fonts.Atlas(18), &a);
  // Sizes are clamped to 4 through 256.
  EXPECT_EQ(fonts.Atlas(1).pixelSize, 4);
  EXPECT_EQ(fonts.Atlas(100000).pixelSize, 256);
  // The sizes 18, 4 and 256; asking for 18 twice added nothing.
  EXPECT_EQ(fonts.Atlases().size(), 3u);
  // Glyphs have coverage in the atlas; a character outside it is drawn as '?'.
  const auto& g = a.GlyphFor(U'W');
  EXPECT_GT(g.x1, g.x0);
  // Equal addresses mean that the very entry of '?' is returned, not a copy or an empty glyph.
  EXPECT_EQ(&a.GlyphFor(U'\u4E00'), &a.GlyphFor(U'?'));
  EXPECT_THROW(FontLibrary("/nonexistent/font.ttf"), std::runtime_error);
}

TEST(ScreenMappingTest, ClicksAndTouchesBecomeDrawablePixelsFromTheBottomLeft) {
  struct Case {
    frontend::ScreenMapping mapping;
    engine::Vec2 window;
    engine::Vec2 expected;
  };
  // A mapping is the window size followed by the drawable size. A click counts as the middle of
  // its window pixel, is scaled, and is then flipped: (160, 240) at twice the pixels gives 160.5 *
  // 2 = 321 and 960 - 240.5 * 2 = 479.
  const Case cases[] = {
      {{320, 480, 320, 480}, {0, 0}, {0.5f, 479.5f}},      // top-left pixel
      {{320, 480, 320, 480}, {319, 479}, {319.5f, 0.5f}},  // bottom-right pixel
      {{320, 480, 640, 960}, {160, 240}, {321, 479}},      // high DPI: twice the pixels
      {{320, 480, 640, 960}, {0, 479}, {1, 1}},
  };
  for (const Case& c : cases) {
    const engine::Vec2 p = c.mapping.FromWindow(c.window.x, c.window.y);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
  }
  const frontend::ScreenMapping hidpi{320, 480, 640, 960};
  // Touches are fractions of the window from the top left: 0.5 * 640 = 320 and 960 - 0.25 * 960 =
  // 720.
  EXPECT_EQ(hidpi.FromTouch(0.5f, 0.25f), (engine::Vec2{320, 720}));
  // Fractions outside 0 to 1 are clamped first, so -1 becomes the left edge and 2 the bottom.
  EXPECT_EQ(hidpi.FromTouch(-1, 2), (engine::Vec2{0, 0}));
}

TEST(RenderOptionsTest, TimesAndSizesAreCheckedValues) {
  std::vector<double> times;
  std::string bad;
  EXPECT_TRUE(frontend::ParseTimes("0,1.5,10", times, bad));
  EXPECT_EQ(times, (std::vector<double>{0, 1.5, 10}));
  // Each text breaks one rule: no empty list or entry, no negative value, nothing after the
  // number, finite values only, and an upper limit that 1e9 exceeds.
  for (const std::string text : {"", "1,,2", "-1", "abc", "1.5s", "nan", "inf", "1e9"}) {
    EXPECT_FALSE(frontend::ParseTimes(text, times, bad)) << text;
  }
  // The failing entry alone is reported, not the whole list.
  EXPECT_FALSE(frontend::ParseTimes("1,x2", times, bad));
  EXPECT_EQ(bad, "x2");

  int w = 0, h = 0;
  EXPECT_TRUE(frontend::ParseSize("1280x720", w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // Both sides must be whole positive numbers within a limit that 9000 exceeds. "0x10" is a width
  // of zero here, not a hexadecimal number.
  for (const std::string text : {"1280", "x720", "0x10", "10x-1", "10x10x10", "9000x10", "axb"})
    EXPECT_FALSE(frontend::ParseSize(text, w, h)) << text;
}

}  // namespace
}  // namespace frontend_test
