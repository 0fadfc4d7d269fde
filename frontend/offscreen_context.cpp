/*
 * Sets up windowless OpenGL 3.3 core drawing through EGL, with a framebuffer object as the target
 * because the context is made current without any surface. Create opens the display, makes the
 * context and makes it current, and only then lets Resize issue GL calls. Resize replaces the
 * framebuffer and its two renderbuffers as a set, and the destructor frees them while the context
 * is still there to take the calls.
 */
#include "frontend/offscreen_context.h"

#include <cstdio>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "frontend/gl_api.h"

namespace frontend {
namespace {

// Must run straight after the failing EGL call, because eglGetError reports the latest call and
// resets the code. A bad display, for example, reads "0x3008".
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height,
                                                           std::string& error) {
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    error = "EGL has no platform displays (eglGetPlatformDisplayEXT is missing)";
    return nullptr;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) == EGL_FALSE) {
    error = EglError("opening Mesa's surfaceless EGL display");
    return nullptr;
  }
  if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) {
    // The error text is built before eglTerminate, which would replace the code with its own
    // result.
    error = EglError("eglBindAPI(OpenGL)");
    eglTerminate(display);
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    error = EglError("creating an OpenGL 3.3 core context");
    eglTerminate(display);
    return nullptr;
  }
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
    error = EglError("making the offscreen context current");
    eglDestroyContext(display, context);
    eglTerminate(display);
    return nullptr;
  }
  std::unique_ptr<OffscreenContext> out(new OffscreenContext());
  out->display_ = display;
  out->context_ = context;
  // The handles are stored first, so the destructor can release them, and the context is already
  // current, which the GL calls in Resize need.
  out->Resize(width, height);
  return out;
}

OffscreenContext::~OffscreenContext() {
  FreeFramebuffer();
  // A context that is still current would only be marked for deletion, so it is released from the
  // thread first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

void OffscreenContext::Resize(int width, int height) {
  FreeFramebuffer();
  // Zero and negative sizes become 1, so Resize(0, 720) gives 1 x 720 and the storage is never
  // empty.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  MakeFramebuffer();
}

void OffscreenContext::MakeFramebuffer() {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  // One renderbuffer serves both depth and stencil, hence the combined attachment point.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void OffscreenContext::FreeFramebuffer() {
  // Zero means nothing has been made yet, as in the first Resize from Create.
  if (framebuffer_ == 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = color_ = depth_ = 0;
}

}  // namespace frontend
