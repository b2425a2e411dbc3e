#pragma once
// The one place the render module reaches OpenGL. Include this only from
// engine/render .cpp files.
//
// The renderer draws on OpenGL 3.3 core and on OpenGL ES 3.0 alike, through
// the calls the two share. A desktop build links Mesa's libOpenGL (glvnd): it
// exports every entry point and dispatches to whichever context SDL made
// current (GLX or EGL, desktop or ES), so prototypes are linked directly and
// no loader table is kept. A build with SWAYSTACK_GLES_ONLY (every phone
// build) sees only the ES 3.0 header and links libGLESv2, so a desktop-only
// call does not compile there.
#if defined(SWAYSTACK_GLES_ONLY)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
