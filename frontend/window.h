#pragma once
// Window: an SDL2 window with an OpenGL 3.3 core context, resizable, drawing at full resolution
// on high-DPI displays, swapping in step with the display when it can.

#include <memory>
#include <string>

#include "frontend/screen_mapping.h"

struct SDL_Window;

namespace frontend {

struct WindowOptions {
  std::string title = "Sightline";
  /// Size in window points (the drawable may have more pixels on a high-DPI display).
  int width = 540;
  int height = 960;
  /// Opened but not shown (offscreen drawing on an X server).
  bool hidden = false;
  bool vsync = true;
};

class Window {
 public:
  /// Opens the window, or returns null with SDL's reason in `error`.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }

  /// Window and drawable sizes now.
  ScreenMapping Mapping() const;
  /// The display's refresh rate in Hz (60 when it does not say).
  int RefreshRate() const;
  void Swap();
  /// Binds the window's own framebuffer.
  void BindFramebuffer();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace frontend
