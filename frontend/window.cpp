/*
 * Builds a window and its OpenGL context together or not at all. Each failing step in Open records
 * its reason and undoes the steps before it, so a Window only comes into being with both handles
 * set, and the destructor releases them without checking. Open leaves the new context current on
 * the calling thread, and BindFramebuffer acts on whichever context is current when it runs.
 */
#include "frontend/window.h"

#include <SDL.h>

#include <string>

#include "frontend/gl_api.h"

namespace frontend {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Touches arrive as finger events only, never also as synthetic mouse clicks (which would be
  // a second tap at the same point); the mouse never poses as a finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL cannot start its video: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; a window nobody can see (or
  // close) is no window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    error = "no display that SDL can open a window on (DISPLAY or WAYLAND_DISPLAY)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL reads these attributes while it creates the window and the context, so they must be set
  // before either call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags);
  if (window == nullptr) {
    // The message is taken before the clean-up, since later SDL calls may replace the text that
    // SDL_GetError returns.
    error = std::string("SDL cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<Window> out(new Window());
  out->window_ = window;
  out->context_ = context;
  return out;
}

Window::~Window() {
  // The reverse of the order in Open: the context goes before the window it was made for. SDL
  // counts subsystem starts, so the quit call gives back only the one that Open took.
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

ScreenMapping Window::Mapping() const {
  ScreenMapping m;
  SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
  // The two sizes differ on a high-DPI display: at a scale of 2, a 540 x 960 window has a 1080 x
  // 1920 drawable.
  SDL_GL_GetDrawableSize(window_, &m.drawableWidth, &m.drawableHeight);
  return m;
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // The index is negative when SDL cannot tell the display, and a mode may report a rate of 0 for
  // unknown; both end in the fallback.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

void Window::BindFramebuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace frontend
