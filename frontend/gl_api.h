#pragma once
// The OpenGL 3.3 core functions the renderer calls, as prototypes of the GL dispatch library
// (libglvnd's libOpenGL), which sends them to whichever context is current: an SDL/GLX window
// or an EGL offscreen context.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
