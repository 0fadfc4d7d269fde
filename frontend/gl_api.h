#pragma once
// The OpenGL functions the renderer calls. On the desktop: the OpenGL 3.3 core prototypes of the
// GL dispatch library (libglvnd's libOpenGL), which sends them to whichever context is current
// (an SDL/GLX window or an EGL offscreen context). In the browser: OpenGL ES 3.0, which
// emscripten maps onto WebGL 2; the renderer uses only what both have.
//
// The one other difference, the shading language's dialect, is kContextDialect's.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include "frontend/shader_sources.h"

namespace frontend {

/// The shading language of the contexts this build draws on: GLSL ES 3.00 in the browser, GLSL
/// 3.30 core on the desktop (ShaderSource adds its first lines).
#ifdef __EMSCRIPTEN__
inline constexpr GlslDialect kContextDialect = GlslDialect::Es300;
#else
inline constexpr GlslDialect kContextDialect = GlslDialect::Desktop330;
#endif

}  // namespace frontend
