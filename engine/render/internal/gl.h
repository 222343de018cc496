#pragma once
// The GL header of the platform: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0 (WebGL 2)
// in the browser. Shaders get their version line from GlslPreamble(), so one source serves both.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define RS_GLES 1
#else
#include <epoxy/gl.h>
#define RS_GLES 0
#endif

namespace Engine {

/// The first lines of every shader: the GLSL version and, on GLES, default precisions.
constexpr const char* GlslPreamble() {
#if RS_GLES
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
#else
  return "#version 330 core\n";
#endif
}

}  // namespace Engine
