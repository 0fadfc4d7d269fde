#pragma once
// PageInput: the development overlay's platform on a web page. It listens to the browser's
// events through emscripten's html5.h (keys on the window; mouse moves, buttons and the wheel,
// and touches as a left button, on the canvas) and hands them to Dear ImGui at each frame with
// the display's size and the time. F1 shows and hides the overlay; while it shows, the keys it
// wants are kept from the page. Dear ImGui's OpenGL3 back end runs on the context's OpenGL ES 3
// (WebGL 2).

#include <string>

#include "frontend/dev_overlay.h"

namespace web {

class PageInput : public frontend::DevOverlay::Platform {
 public:
  explicit PageInput(const char* canvas) : canvas_(canvas) {}
  ~PageInput() override;
  PageInput(const PageInput&) = delete;
  PageInput& operator=(const PageInput&) = delete;

  /// The overlay that F1 shows and hides (its events are ignored until then).
  void Attach(frontend::DevOverlay* overlay) { overlay_ = overlay; }

  bool Start() override;
  void NewFrame() override;
  void Stop() override;

  /// The display for the next frame: CSS pixels and drawable pixels per CSS pixel.
  void SetDisplay(double cssWidth, double cssHeight, double pixelRatio);

  // The events, from the page's callbacks: points in CSS pixels from the canvas's top-left.
  void MouseMove(float x, float y);
  void MouseButton(int button, bool down);
  void Wheel(float steps);
  /// A key by its DOM key code; true when the overlay takes it.
  bool Key(int keyCode, bool down, bool repeat, bool ctrl, bool shift, bool alt, bool meta,
           const char* text);

 private:
  static constexpr int kButtons = 3;
  const char* canvas_;
  frontend::DevOverlay* overlay_ = nullptr;
  bool listening_ = false;
  double cssWidth_ = 1, cssHeight_ = 1, pixelRatio_ = 1;
  double lastTime_ = -1;
  float mouseX_ = -1, mouseY_ = -1;
  bool held_[kButtons] = {};
  // A press and its release in the same frame still reach Dear ImGui as a press.
  bool pressed_[kButtons] = {};
  float wheel_ = 0;
  std::string text_;
};

}  // namespace web
