#pragma once
// BrowserOverlay: the development overlay (F1) on the page, where a keyboard exists: the
// desktop's DevOverlay, drawn by Dear ImGui's OpenGL3 back end on the page's WebGL 2 context and
// fed from the browser's own events (keys on the window; the mouse and touches on the canvas).
// Its display is the canvas in CSS pixels (from the top-left) at the device pixel ratio. While it
// shows, a tap on one of its panels (as last drawn) or while one of its widgets is held is the
// overlay's, never the game's.

#include <memory>

#include "engine/core/math.h"
#include "engine/runtime/engine.h"
#include "frontend/dev_overlay.h"

namespace web {

class PageInput;

class BrowserOverlay {
 public:
  /// Starts on the current WebGL 2 context, listening on the canvas of CSS selector `canvas`.
  explicit BrowserOverlay(const char* canvas);
  ~BrowserOverlay();
  BrowserOverlay(const BrowserOverlay&) = delete;
  BrowserOverlay& operator=(const BrowserOverlay&) = delete;

  bool Visible() const { return overlay_->Visible(); }
  /// Whether a tap at `point` (CSS pixels from the canvas's top-left) is the overlay's.
  bool Takes(const engine::Vec2& point) const;
  frontend::DevOverlay& Overlay() { return *overlay_; }

  /// Draws the overlay over the frame just drawn on the canvas (only while it shows):
  /// `cssWidth` x `cssHeight` CSS pixels at `pixelRatio` drawable pixels each.
  void Draw(engine::Engine& engine, double cssWidth, double cssHeight, double pixelRatio,
            double drawSeconds, double frameSeconds);

 private:
  PageInput* input_;  // owned by the overlay, as its platform
  std::unique_ptr<frontend::DevOverlay> overlay_;
};

}  // namespace web
