#pragma once
// The OpenGL functions the renderer calls. On the desktop: the OpenGL 3.3 core prototypes of the
// GL dispatch library (libglvnd's libOpenGL), which sends them to whichever context is current
// (an SDL/GLX window or an EGL offscreen context). In the browser: OpenGL ES 3.0, which
// emscripten maps onto WebGL 2; the renderer uses only what both have.
//
// The one other difference, the shading language's dialect, is ShaderForContext's.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <string>
#include <string_view>

namespace frontend {

/// `source`, a shader written for GLSL 3.30 core (its first line "#version 330 core"), in the
/// dialect of the current kind of context: unchanged for desktop OpenGL; for OpenGL ES 3.0 /
/// WebGL 2 the version line becomes "#version 300 es" followed by high precision for floats
/// and integers (ES has no default precision for floats in fragment shaders). The rest of
/// GLSL 3.30 that the shaders use (in/out, flat, texture(), layout locations) is the same in
/// both.
inline std::string ShaderForContext(std::string_view source) {
#ifdef __EMSCRIPTEN__
  constexpr std::string_view kDesktop = "#version 330 core";
  if (source.substr(0, kDesktop.size()) == kDesktop) source.remove_prefix(kDesktop.size());
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + std::string(source);
#else
  return std::string(source);
#endif
}

}  // namespace frontend
