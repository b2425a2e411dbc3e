#pragma once
// The one place the render module reaches OpenGL. Mesa's libOpenGL (glvnd)
// exports every core 3.3 entry point and dispatches to whichever context SDL
// made current (GLX or EGL), so prototypes are linked directly and no loader
// table is kept. Include this only from engine/render .cpp files.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
