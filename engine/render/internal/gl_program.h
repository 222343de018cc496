#pragma once
// Building a GL program from a vertex and a fragment shader; shared by the passes that draw with GL.

#include <cstddef>
#include <string_view>

#include "engine/render/internal/gl.h"

namespace Engine {

/// The linked program, or 0 with the driver's message logged under `owner` ("renderer", "ui"). The sources
/// start after the version line, which the platform's preamble supplies.
GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner);

/// Puts `bytes` of `data` at the start of `buffer` (bound to GL_ARRAY_BUFFER on return) in a fresh
/// store of at least `capacity` bytes, grown by doubling: the previous frame's store may still be in flight.
void StreamToBuffer(GLuint buffer, const void* data, size_t bytes, size_t& capacity);

}  // namespace Engine
