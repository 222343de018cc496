#pragma once
// Building a GL program from a vertex and a fragment shader; shared by the passes that draw with GL.

#include <epoxy/gl.h>

#include <string_view>

namespace Engine {

/// The linked program, or 0 with the driver's message logged under `owner` ("renderer", "ui").
GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner);

}  // namespace Engine
