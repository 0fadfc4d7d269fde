// The development overlay in a desktop window: Dear ImGui's SDL2 back end for the window's input
// and its OpenGL3 back end on the window's desktop OpenGL context.

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "frontend/dev_overlay.h"
#include "frontend/window.h"

namespace frontend {
namespace {

class WindowPlatform : public DevOverlay::Platform {
 public:
  explicit WindowPlatform(Window& window) : window_(window) {}
  bool Start() override {
    return ImGui_ImplSDL2_InitForOpenGL(window_.Handle(), window_.GlContext()) &&
           ImGui_ImplOpenGL3_Init("#version 330 core");
  }
  void NewFrame() override { ImGui_ImplSDL2_NewFrame(); }
  void Stop() override {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }

 private:
  Window& window_;
};

}  // namespace

DevOverlay::DevOverlay(Window& window) : DevOverlay(std::make_unique<WindowPlatform>(window)) {
  window_ = &window;
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
  if (!visible_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  // The pointer's place is tested against the panels themselves: Dear ImGui's own answer is the
  // hover of the last frame, which a click that arrives with no motion before it does not have.
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (Covers(static_cast<float>(event.button.x), static_cast<float>(event.button.y)))
        return true;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      int width = 0;
      int height = 0;
      SDL_GetWindowSize(window_->Handle(), &width, &height);
      if (Covers(event.tfinger.x * static_cast<float>(width),
                 event.tfinger.y * static_cast<float>(height)))
        return true;
      break;
    }
    default:
      break;
  }
  return ImGui::GetIO().WantCaptureMouse;
}

}  // namespace frontend
