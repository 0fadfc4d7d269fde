#pragma once
// PlaySession: the game in a window. Every frame it takes the window's events (a left click or a
// finger touching down is a tap at that screen point, queued on the UI event system as every
// other tap; F1 shows the development overlay; Escape or closing the window quits), makes the
// canvas and the cameras cover the window's drawable pixels (in the canvas units of the scene's
// CanvasScaler, the units taps are in too), runs the overlay button pressed in
// the last frame, tells the frame listener, steps the engine, draws what the engine shows and
// swaps. Run() does this on the real clock at the display's rate.

#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/ui/screen_size.h"
#include "frontend/font_library.h"
#include "frontend/frame_builder.h"
#include "frontend/gl_renderer.h"
#include "frontend/pixel_image.h"
#include "frontend/sprite_library.h"
#include "frontend/window.h"

namespace frontend {

class DevOverlay;
class FrameCapture;

/// What one frame of a session played: its number (from 1), its step, the taps queued for it
/// (screen points in canvas units from the bottom-left, as the engine takes them), in the order
/// they were queued, and the drawable size in pixels that the frame applied.
struct PlayedFrame {
  long long number = 0;
  float dt = 0;
  std::vector<engine::Vec2> taps;
  engine::ScreenSize screen;
};

class PlaySession {
 public:
  using FrameListener = std::function<void(const PlayedFrame&)>;

  /// Draws `engine` in `window` (whose context is current).
  PlaySession(engine::Engine& engine, Window& window, FontLibrary& fonts, SpriteLibrary& sprites);
  ~PlaySession();

  /// Takes every pending window event. False once the player asked to quit.
  bool HandleEvents();
  /// One frame of `dt` seconds; with `screenshot`, the drawn frame's pixels (before the overlay).
  void Frame(float dt, PixelImage* screenshot = nullptr);
  /// Frames on the real clock until the player quits; returns the exit status (0).
  int Run();

  /// Taps queued so far (for tests and transcripts).
  int TapCount() const { return taps_; }
  /// Called in every Frame with the frame built, just before it is drawn: what it adds is drawn
  /// too (one decorator; null removes it).
  void SetFrameDecorator(std::function<void(FrameData&)> decorator) {
    decorator_ = std::move(decorator);
  }
  /// Called in every Frame just before the engine steps (one listener; null removes it).
  void SetFrameListener(FrameListener listener) { listener_ = std::move(listener); }
  /// Called in every Frame just after the engine stepped and the screen size was applied again,
  /// before drawing (one listener; null removes it).
  void SetSteppedListener(FrameListener listener) { stepped_ = std::move(listener); }
  DevOverlay* Overlay() const { return overlay_.get(); }
  const FrameData& LastFrame() const;

 private:
  void QueueTap(const engine::Vec2& point);
  void ApplyScreenSize(const ScreenMapping& mapping);
  // Pixels per canvas unit in the last frame.
  float uiScale_ = 1.0f;

  engine::Engine& engine_;
  Window& window_;
  FrameBuilder builder_;
  GlRenderer renderer_;
  std::unique_ptr<DevOverlay> overlay_;
  FrameCapture* capture_ = nullptr;
  FrameListener listener_;
  FrameListener stepped_;
  std::function<void(FrameData&)> decorator_;
  std::vector<engine::Vec2> frameTaps_;
  long long frames_ = 0;
  int taps_ = 0;
  double lastDrawSeconds_ = 0;
  double lastFrameSeconds_ = 0;
};

}  // namespace frontend
