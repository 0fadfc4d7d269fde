/*
 * Plays an engine forward and saves pictures of it at requested times. RenderTimes steps until the
 * run time reaches each time in turn, draws the captured frame offscreen, writes it as a PNG and
 * keeps the pixels; ContactSheet then scales them into a grid, with DrawLabel blending the
 * captions in on the CPU. ParseTimes and ParseSize turn text into the times and dimensions such a
 * run takes.
 */
#include "frontend/render_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/ui/screen_size.h"
#include "frontend/frame_builder.h"
#include "frontend/frame_capture.h"
#include "frontend/gl_renderer.h"
#include "frontend/offscreen_context.h"

namespace frontend {
namespace {

std::string TimeText(double t) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", t);
  return buffer;
}

void DrawLabel(PixelImage& image, FontLibrary& fonts, const std::string& text, int x, int y,
               int pixelSize) {
  const FontAtlas& atlas = fonts.Atlas(pixelSize);
  // Layout works in y-up screen space; the image counts rows from the top.
  const engine::Rect box{0, 0, 10000, static_cast<float>(pixelSize) * 2};
  for (const GlyphQuad& g : fonts.Layout(text, pixelSize, box, engine::TextAnchor::UpperLeft)) {
    // Texture coordinates become texel positions: 0.25 in an atlas 512 wide is texel 128. Rounding
    // matters because a float product can land just below the whole number, and truncating would
    // shift the glyph by a texel.
    const int ax = static_cast<int>(std::lround(g.uv0.x * static_cast<float>(atlas.width)));
    const int ay = static_cast<int>(std::lround(g.uv0.y * static_cast<float>(atlas.height)));
    const int w = static_cast<int>(std::lround(g.rect.width));
    const int h = static_cast<int>(std::lround(g.rect.height));
    // Flips the glyph's upper edge into a row from the top: with an 18 pixel font the box is 36
    // high, so a glyph at y 20 with height 12 starts at row 4.
    const int top = static_cast<int>(std::lround(box.height - (g.rect.y + g.rect.height)));
    const int left = static_cast<int>(std::lround(g.rect.x));
    for (int gy = 0; gy < h; ++gy)
      for (int gx = 0; gx < w; ++gx) {
        const std::uint8_t coverage =
            atlas.alpha[static_cast<size_t>(ay + gy) * static_cast<size_t>(atlas.width) +
                        static_cast<size_t>(ax + gx)];
        image.Blend(x + left + gx, y + top + gy, {235, 235, 235, 255}, coverage);
      }
  }
}

}  // namespace

bool ParseTimes(const std::string& text, std::vector<double>& times, std::string& error) {
  times.clear();
  size_t start = 0;
  // The comparison includes the end of the text, so "1.5," yields a last empty item and is
  // refused; after an item without a comma, start is one past the size and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    // The end pointer check refuses trailing characters, as in "3s". from_chars also reads "nan",
    // which passes both range comparisons, so it takes isfinite to refuse it.
    if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() ||
        !std::isfinite(value) || value < 0 || value > 24 * 3600) {
      error = item;
      return false;
    }
    times.push_back(value);
    start = end + 1;
  }
  return !times.empty();
}

bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
  const auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  // Both numbers must use up their whole part, so "1280x720x2" fails at the second x. The outputs
  // are written after this check and keep their old values on failure.
  if (e1 != std::errc() || e2 != std::errc() || p1 != text.data() + x ||
      p2 != text.data() + text.size() || w <= 0 || h <= 0 || w > 8192 || h > 8192)
    return false;
  width = w;
  height = h;
  return true;
}

PixelImage ContactSheet(const std::vector<PixelImage>& frames,
                        const std::vector<std::string>& labels, FontLibrary& fonts) {
  if (frames.empty()) return PixelImage(1, 1, {20, 22, 26, 255});
  const int columns = std::min<int>(4, static_cast<int>(frames.size()));
  // Rounds up, so five frames in four columns take (5 + 3) / 4 = 2 rows.
  const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
  const int thumbWidth = std::min(320, frames.front().Width());
  // The first frame sets the thumbnail size for the whole sheet: 1080x1920 gives 320x568, and a
  // frame of another shape is stretched to that. The inner maximum avoids dividing by zero for an
  // empty picture, the outer one keeps at least one row.
  const int thumbHeight =
      std::max(1, frames.front().Height() * thumbWidth / std::max(1, frames.front().Width()));
  const int margin = 12, labelHeight = 28;
  PixelImage sheet(margin + columns * (thumbWidth + margin),
                   margin + rows * (thumbHeight + labelHeight + margin), {20, 22, 26, 255});
  for (size_t i = 0; i < frames.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const int x = margin + col * (thumbWidth + margin);
    const int y = margin + row * (thumbHeight + labelHeight + margin);
    sheet.Blit(frames[i].Scaled(thumbWidth, thumbHeight), x, y);
    if (i < labels.size()) DrawLabel(sheet, fonts, labels[i], x, y + thumbHeight + 2, 18);
  }
  return sheet;
}

RenderResult RenderTimes(engine::Engine& engine, OffscreenContext& context, FontLibrary& fonts,
                         SpriteLibrary& sprites, const RenderOptions& options) {
  std::vector<double> times = options.times;
  // The engine can only be stepped forward, so the times are visited in increasing order; unique
  // needs the sorting too, as it drops equal neighbours.
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  if (ec)
    throw std::runtime_error("cannot make the folder \"" + options.outDir.string() +
                             "\": " + ec.message());

  // Resize also binds the framebuffer, which the renderer draws into and reads back from below.
  context.Resize(options.width, options.height);
  FrameBuilder builder(fonts, sprites);
  GlRenderer renderer(fonts, sprites);
  FrameCapture& capture = engine.GetSystem<FrameCapture>();

  long long frames = 0;
  // Captures the frame counter by reference, so each call sees the steps played so far.
  const std::function<double()> runTime = options.runTime ? options.runTime : [&frames, &options] {
    return static_cast<double>(frames) * options.frameTime;
  };
  const std::function<bool()> step = options.step ? options.step : [&engine, &options] {
    engine.Step(options.frameTime);
    return true;
  };
  constexpr double kSlack = 1e-9;

  RenderResult result;
  std::vector<PixelImage> pictures;
  std::vector<std::string> labels;
  bool drawnOnce = false;
  for (size_t i = 0; i < times.size(); ++i) {
    // The first frame whose end is at or past the time is drawn; only the frames next to it are
    // built (with half a frame's margin against rounding of the driver's clock).
    while (!drawnOnce || runTime() < times[i] - kSlack) {
      // For time 1.0 at 60 frames a second this holds from 0.975 s on, so the step from frame 59
      // to 60 is armed and the one before it is not.
      if (runTime() + 1.5 * options.frameTime >= times[i])
        capture.Arm(builder, options.width, options.height);
      else
        capture.Disarm();
      engine::ApplyScreenSize(engine, options.width, options.height);
      const bool going = step();
      ++frames;
      drawnOnce = true;
      if (!going) {
        capture.Disarm();
        throw std::runtime_error("the run stopped at " + TimeText(runTime()) +
                                 " s, before the frame at " + TimeText(times[i]) + " s");
      }
    }
    if (options.decorate) options.decorate(capture.Frame());
    renderer.Draw(capture.Frame());
    PixelImage picture = renderer.ReadPixels(options.width, options.height);
    char name[64];
    // The index keeps file names apart when times round to the same text: 1.001 and 1.004 become
    // frame_00_t1.00.png and frame_01_t1.00.png.
    std::snprintf(name, sizeof name, "frame_%02zu_t%s.png", i, TimeText(times[i]).c_str());
    const std::filesystem::path file = options.outDir / name;
    picture.WritePng(file);
    result.frames.push_back(file);
    // Full-size pixels stay in memory until the sheet is made, about 8 MB for each 1080x1920
    // picture.
    pictures.push_back(std::move(picture));
    labels.push_back("t = " + TimeText(times[i]) + " s");
  }
  capture.Disarm();
  result.contactSheet = options.outDir / "contact_sheet.png";
  ContactSheet(pictures, labels, fonts).WritePng(result.contactSheet);
  return result;
}

}  // namespace frontend
