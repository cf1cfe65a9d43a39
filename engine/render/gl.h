#pragma once
// The one place the OpenGL entry points come from: libepoxy on the desktop (OpenGL 3.3 core), the
// browser's WebGL 2 through OpenGL ES 3.0 headers on the web. The renderer uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace moat::gl {

// The first line of every shader: GLSL 3.30 core on the desktop, GLSL ES 3.00 with full precision in
// the browser. The two dialects read the same for everything the shaders use.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace moat::gl
