/*
 * Builds GLSL programs and refills streaming vertex buffers. A failed compile or link is logged
 * under the owner's name and yields program 0, which callers must check.
 */
#include "engine/render/internal/gl_program.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string_view owner) {
  const GLuint shader = glCreateShader(kind);
  // GL joins the two strings in order, so the preamble precedes the source.
  const char* parts[] = {GlslPreamble(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
    Log::Error("{}: {} shader does not compile: {}", owner, kind == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, owner);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, owner);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char info[1024] = {};
      glGetProgramInfoLog(program, sizeof(info), nullptr, info);
      Log::Error("{}: shaders do not link: {}", owner, info);
      glDeleteProgram(program);
      program = 0;
    }
  }
  // An attached shader is only marked here and lives until its program is deleted.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

// Passing null to glBufferData detaches the old storage, so draws still using it need not be
// waited for. Capacity is in bytes, belongs to this one buffer and never shrinks: from 100, a
// request for 120 gives 200 and one for 500 gives 500. The buffer stays bound.
void StreamToBuffer(GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace Engine
