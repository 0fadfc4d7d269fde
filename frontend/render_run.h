#pragma once
// RenderRun: pictures of a headless run. The engine is stepped at a fixed frame time from where
// it stands (or by whoever drives the run, such as the autoplay bot's session); when its run time
// (frames times the frame time, or the driver's own clock) first reaches each requested time,
// that frame is drawn offscreen and written as a PNG, and at the end a contact sheet shows every
// frame with its time under it. Frames are built for drawing only when one is to be drawn.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "frontend/font_library.h"
#include "frontend/frame_data.h"
#include "frontend/pixel_image.h"
#include "frontend/sprite_library.h"

namespace frontend {

class OffscreenContext;

struct RenderOptions {
  /// Run times in seconds, in any order (each is drawn once, in increasing order).
  std::vector<double> times;
  std::filesystem::path outDir;
  int width = 1080;
  int height = 1920;
  float frameTime = 1.0f / 60.0f;
  /// Plays one frame of `frameTime`; false when the run cannot go on. Default: engine.Step.
  std::function<bool()> step;
  /// The run time the requested times are on, read between frames. Default: the frames played
  /// times `frameTime`.
  std::function<double()> runTime;
  /// Lays what is not part of the run (the screen's feedback) over each frame drawn.
  std::function<void(FrameData&)> decorate;
};

struct RenderResult {
  std::vector<std::filesystem::path> frames;
  std::filesystem::path contactSheet;
  /// The sound file written with the frames, if any (by the caller that made the sound).
  std::filesystem::path sound;
};

/// Runs and draws as described above; throws std::runtime_error when a file cannot be written
/// or the run stops before the last time.
RenderResult RenderTimes(engine::Engine& engine, OffscreenContext& context, FontLibrary& fonts,
                         SpriteLibrary& sprites, const RenderOptions& options);

/// The contact sheet of `frames` labelled with `labels`: up to four a row, on a dark ground.
PixelImage ContactSheet(const std::vector<PixelImage>& frames,
                        const std::vector<std::string>& labels, FontLibrary& fonts);

/// Parses "1.5,3,10" into times; false with the offending item in `error`.
bool ParseTimes(const std::string& text, std::vector<double>& times, std::string& error);
/// Parses "1280x720"; false when it is not two positive numbers up to 8192.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace frontend
