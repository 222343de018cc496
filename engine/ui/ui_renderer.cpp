#include "engine/ui/internal/ui_renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/gl_program.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/event_system.h"

namespace Engine {

namespace {

const char* const VERTEX_SHADER = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

const char* const FRAGMENT_SHADER = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace

// The GL objects of the UI pass. The renderer's pass list owns it (through the pass and its release
// call), so that it can be freed while the GL context exists, whenever this subsystem goes.
class UiRenderer::Gpu {
 public:
  void Draw(const UiBatch& batch, const RenderContext& context, Renderer& renderer, Stats& stats);
  void Release();

 private:
  bool Init();

  GLuint program = 0, vao = 0, vertexBuffer = 0;
  GLint uProjection = -1, uTexture = -1;
  size_t capacity = 0;
  bool failed = false;
};

bool UiRenderer::Gpu::Init() {
  program = BuildGlProgram(VERTEX_SHADER, FRAGMENT_SHADER, "ui");
  if (!program) {
    Log::Error("ui: the UI shaders do not build; UI canvases are not drawn");
    Release();
    return false;
  }
  uProjection = glGetUniformLocation(program, "uProjection");
  uTexture = glGetUniformLocation(program, "uTexture");

  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vertexBuffer);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Gpu::Release() {
  if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
  if (vao) glDeleteVertexArrays(1, &vao);
  if (program) glDeleteProgram(program);
  program = vao = vertexBuffer = 0;
  capacity = 0;
  failed = false;  // a later window may well build them
}

void UiRenderer::Gpu::Draw(const UiBatch& batch, const RenderContext& context, Renderer& renderer, Stats& stats) {
  if (failed) return;
  if (!program && !Init()) {
    failed = true;
    return;
  }
  const auto& vertices = batch.GetVertices();
  glUseProgram(program);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  const size_t bytes = vertices.size() * sizeof(UiVertex);
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  // A fresh store each frame, as the scene's instance buffer: the previous frame may still be in flight.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uTexture, 0);

  const glm::vec2 view(context.viewSize);
  const glm::mat4 screen = glm::ortho(0.0f, view.x, 0.0f, view.y, -10000.0f, 10000.0f);
  int space = -1;
  for (const UiDrawCommand& command : batch.GetCommands()) {
    // World-space canvases need the frame's camera; without one there is nothing to place them by.
    if (command.worldSpace && !context.view) continue;
    if (space != static_cast<int>(command.worldSpace)) {
      space = static_cast<int>(command.worldSpace);
      const glm::mat4& projection = command.worldSpace ? context.view->viewProjection : screen;
      glUniformMatrix4fv(uProjection, 1, GL_FALSE, glm::value_ptr(projection));
      if (command.worldSpace) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
    }
    const GLuint texture = renderer.GetTextureHandle(*command.texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.firstVertex), static_cast<GLsizei>(command.vertexCount));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  stats.vertices = static_cast<int>(vertices.size());
}

UiRenderer::UiRenderer() : gpu(std::make_shared<Gpu>()), renderer(&World::Current().GetSubsystem<Renderer>()) {
  renderer->AddOverlayPass([this](const RenderContext& context) { Draw(context); }, PASS_ORDER,
                           [shared = gpu] { shared->Release(); });
}

// The pass stays listed: subsystems go only with their world, and no frame runs while it is torn down
// (the renderer may already be gone, so it is not touched here).
UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const RenderContext& context) {
  stats = {};
  if (!context.gpu) return;
  EventSystem& events = World::Current().GetSubsystem<EventSystem>();
  // The view being drawn is the screen the canvases cover; laying out again here also picks up what
  // changed since the event system's own layout at the start of the frame.
  events.SetScreenSize(glm::vec2(context.viewSize));
  events.UpdateLayout();
  batch.Build(events);
  if (batch.GetVertices().empty()) return;
  gpu->Draw(batch, context, *renderer, stats);
}

}  // namespace Engine
