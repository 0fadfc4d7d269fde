#pragma once
// OffscreenContext: an OpenGL 3.3 core context without a window (EGL on Mesa's surfaceless
// platform, which runs the software renderer when there is no GPU) drawing into a framebuffer
// object of a given size. Current from creation to destruction on the creating thread.

#include <memory>
#include <string>

namespace frontend {

class OffscreenContext {
 public:
  /// A context with a `width` x `height` framebuffer, or null with the reason in `error`.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  /// Makes the framebuffer `width` x `height` (its contents are lost) and binds it.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  OffscreenContext() = default;
  void MakeFramebuffer();
  void FreeFramebuffer();

  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace frontend
