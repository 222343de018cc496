/*
 * Draws batches of instanced meshes with OpenGL into an offscreen view, then copies that view to
 * the window. A frame runs BeginFrame, Draw, EndFrame, and ReadPixels can fetch the finished view
 * afterwards. Init must have succeeded first, and all of it needs the GL context to be current.
 * Meshes and textures are uploaded when a batch first uses them, again when their version changes,
 * and are dropped by a periodic sweep once their objects are gone.
 */
#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/internal/gl_backend_internal.h"
#include "engine/render/internal/gl_program.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine {

namespace {

// Locations 0 to 2 advance per vertex and 3 to 10 per instance; the matrix alone takes 3 to 6. An
// iUvOverride with z above 0.5 gives every vertex the same texture coordinate, otherwise the
// mesh's own is mapped into iUvRect. The inverse transpose keeps normals perpendicular under
// uneven scaling.
const char* const VERTEX_SHADER = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvOverride;
layout(location = 10) in vec4 iUvRect;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(iModel))) * aNormal;
  vUv = (iUvOverride.z > 0.5 ? iUvOverride.xy : iUvRect.xy + aUv * iUvRect.zw) * uUvTransform.xy + uUvTransform.zw;
  vColor = iColor;
  vEmission = iEmission.rgb;
  gl_Position = uViewProjection * world;
}
)";

// Back faces light with a reversed normal, so two-sided surfaces are shaded from either side. Fog
// comes after emission, so glowing surfaces fade too: with a range of 20 to 100, a point 60 units
// away is half fog. The 0.001 floor avoids dividing by zero when the range is empty.
const char* const FRAGMENT_SHADER = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
uniform sampler2D uTexture;
uniform int uLit;
uniform int uCutout;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(uTexture, vUv) * vColor;
  if (uCutout == 1 && albedo.a < 0.004) discard;
  vec3 rgb = albedo.rgb;
  if (uLit == 1) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    rgb = albedo.rgb * (uAmbient + uLightColor * diffuse);
  }
  rgb += vEmission;
  if (uFog == 1) {
    float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f);
  }
  fragColor = vec4(rgb, albedo.a);
}
)";

// Including the generation keeps a new object that reuses an index from matching the old one's GPU
// copy. Index 2, generation 3 gives 0x0000000200000003; Sweep unpacks the same layout.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

}  // namespace

GlBackend::~GlBackend() {
  for (auto& [key, mesh] : meshes) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
  for (auto& [key, texture] : textures) glDeleteTextures(1, &texture.id);
  FreeTargets();
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  if (program) glDeleteProgram(program);
}

bool GlBackend::Init() {
  program = BuildGlProgram(VERTEX_SHADER, FRAGMENT_SHADER, "renderer");
  if (!program) return false;
  // Locations are fixed once the program is linked, so they are looked up a single time. A name
  // the program does not use gives -1, which the glUniform calls ignore.
  uViewProjection = glGetUniformLocation(program, "uViewProjection");
  uUvTransform = glGetUniformLocation(program, "uUvTransform");
  uTexture = glGetUniformLocation(program, "uTexture");
  uLit = glGetUniformLocation(program, "uLit");
  uCutout = glGetUniformLocation(program, "uCutout");
  uLightDirection = glGetUniformLocation(program, "uLightDirection");
  uLightColor = glGetUniformLocation(program, "uLightColor");
  uAmbient = glGetUniformLocation(program, "uAmbient");
  uCameraPosition = glGetUniformLocation(program, "uCameraPosition");
  uFogColor = glGetUniformLocation(program, "uFogColor");
  uFogRange = glGetUniformLocation(program, "uFogRange");
  uFog = glGetUniformLocation(program, "uFog");
  glGenBuffers(1, &instanceBuffer);
  return groundPasses.Init();
}

// GL ignores the name 0 when deleting, so this also works before any target exists or without
// multisampling. Zeroing the names matters, as other methods test them to see which targets exist.
void GlBackend::FreeTargets() {
  const GLuint framebuffers[] = {msFramebuffer, viewFramebuffer};
  const GLuint renderbuffers[] = {msColor, msDepth, viewDepth};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  glDeleteTextures(1, &viewColor);
  msFramebuffer = viewFramebuffer = msColor = msDepth = viewDepth = viewColor = 0;
}

void GlBackend::EnsureTargets(glm::ivec2 size, int samples) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Limits the request to what the driver offers: 8 samples on a maximum of 4 become 4. One sample
  // is no multisampling, so it counts as 0 and needs no second framebuffer.
  samples = std::clamp(samples, 0, maxSamples);
  if (samples == 1) samples = 0;
  if (size == targetSize && samples == targetSamples && viewFramebuffer) return;
  FreeTargets();
  targetSize = size;
  targetSamples = samples;
  // The new targets hold no picture yet, so ReadPixels must refuse until the next EndFrame.
  haveFrame = false;

  glGenFramebuffers(1, &viewFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer);
  glGenTextures(1, &viewColor);
  glBindTexture(GL_TEXTURE_2D, viewColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewColor, 0);
  glGenRenderbuffers(1, &viewDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, viewDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("renderer: the {} x {} view target is incomplete", size.x, size.y);

  // The multisampled framebuffer is only drawn to; EndFrame resolves it into the view target made
  // above, which is therefore needed in both cases.
  if (samples > 0) {
    glGenFramebuffers(1, &msFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer);
    glGenRenderbuffers(1, &msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glGenRenderbuffers(1, &msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("renderer: {}x multisampling unavailable; drawing without it", samples);
      glDeleteFramebuffers(1, &msFramebuffer);
      // A zero name sends drawing straight to the view target. targetSamples keeps the requested
      // count, so the failed setup is not retried each frame, only when the size or sample count
      // changes. The two renderbuffers are released by FreeTargets.
      msFramebuffer = 0;
    }
  }
}

void GlBackend::BeginFrame(glm::ivec2 viewSize, const Color& clear, int msaaSamples) {
  // Frames 300, 600 and so on run the sweep, which spreads the cost of checking every cached
  // object.
  if (++frames % 300 == 0) Sweep();
  // A view of 0 x 0, as a minimized window might give, becomes 1 x 1, because an attachment
  // without area leaves a framebuffer incomplete.
  EnsureTargets(glm::max(viewSize, glm::ivec2(1)), msaaSamples);
  glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer ? msFramebuffer : viewFramebuffer);
  glViewport(0, 0, targetSize.x, targetSize.y);
  // Clearing obeys the depth mask and the scissor test, so both are reset first; with depth writes
  // off the old depths would survive.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GlBackend::GpuMesh& GlBackend::MeshFor(const Mesh& mesh) {
  GpuMesh& gpu = meshes[Key(mesh.GetId())];
  // An unchanged version means the GPU copy is current, which makes this the usual way out. On
  // this path no GL binding changes, so callers bind the vertex array themselves.
  if (gpu.vao && gpu.version == mesh.GetVersion()) return gpu;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    // Eight floats per vertex, 32 bytes: position at byte 0, normal at 12, texture coordinate at
    // 24. The copy loop below must fill the same layout.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // The vertex array remembers this index buffer binding, so it has to be bound while the vertex
    // array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // A divisor of 1 advances these once per instance. Their pointers are left to Draw, since each
    // batch starts elsewhere in the instance buffer.
    for (GLuint location = 3; location <= 10; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
  }
  // Also selects the mesh's index buffer, so the index upload below goes to this mesh and not to
  // another one's buffer.
  glBindVertexArray(gpu.vao);
  const auto& positions = mesh.GetPositions();
  const auto& normals = mesh.GetNormals();
  const auto& uvs = mesh.GetUvs();
  vertexScratch.resize(positions.size() * 8);
  // Normals and texture coordinates are indexed by the position count, so a mesh must supply as
  // many of each as it has positions.
  for (size_t i = 0; i < positions.size(); ++i) {
    float* v = &vertexScratch[i * 8];
    std::memcpy(v, &positions[i], 3 * sizeof(float));
    std::memcpy(v + 3, &normals[i], 3 * sizeof(float));
    std::memcpy(v + 6, &uvs[i], 2 * sizeof(float));
  }
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(float)), vertexScratch.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.GetIndices().size() * sizeof(uint32_t)),
               mesh.GetIndices().data(), GL_STATIC_DRAW);
  gpu.version = mesh.GetVersion();
  return gpu;
}

// Returns the texture's GL name, uploading first if it is new or its version changed. It is left
// bound only after an upload, so callers must bind the result. Wrapping and filtering are set
// during the upload too, so changes to repeat or smooth take effect with the next version.
GLuint GlBackend::TextureFor(const Texture& texture) {
  GpuTexture& gpu = textures[Key(texture.GetId())];
  if (gpu.id && gpu.version == texture.GetVersion()) return gpu.id;
  if (!gpu.id) glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.GetWidth(), texture.GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.GetPixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
  gpu.version = texture.GetVersion();
  return gpu.id;
}

void GlBackend::Sweep() {
  // GPU copies of meshes and textures that no longer exist.
  const auto dead = [](uint64_t key) {
    // The shift recovers the index and the narrowing cast keeps the low 32 bits, the generation.
    return !ObjectRegistry::IsAlive(ObjectId{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)});
  };
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (dead(it->first)) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertexBuffer);
      glDeleteBuffers(1, &it->second.indexBuffer);
      // Erasing invalidates the current iterator, so the loop goes on from the one erase returns.
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (dead(it->first)) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Expects opaque batches before transparent ones, and the instances of each batch next to each
// other from firstInstance on. Statistics are added to, not reset.
void GlBackend::Draw(const std::vector<Renderer::Batch>& batches, const std::vector<Renderer::Instance>& instances,
                     const std::vector<GroundShadow>& shadows, const FrameUniforms& u, FrameStats& stats) {
  // The sky goes first so that the scene is drawn over it, and the main program is bound only
  // afterwards. A gradient of 0 leaves the plain clear colour.
  if (u.skyGradient > 0) {
    groundPasses.DrawSky(u.viewProjection, u.cameraPosition, u.skyColor, u.skyGradient);
    ++stats.drawCalls;
  }
  glUseProgram(program);
  glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(u.viewProjection));
  glUniform3fv(uCameraPosition, 1, glm::value_ptr(u.cameraPosition));
  glUniform3fv(uLightDirection, 1, glm::value_ptr(u.lightDirection));
  glUniform3fv(uLightColor, 1, glm::value_ptr(u.lightColor));
  glUniform3fv(uAmbient, 1, glm::value_ptr(u.ambient));
  glUniform3fv(uFogColor, 1, glm::value_ptr(u.fogColor));
  glUniform2fv(uFogRange, 1, glm::value_ptr(u.fogRange));
  glUniform1i(uFog, u.fog ? 1 : 0);
  glUniform1i(uTexture, 0);
  glActiveTexture(GL_TEXTURE0);

  // The world is left-handed and the view flips z, so front faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const auto blendAlpha = [] {
    // Alpha has its own factors so that blending onto an opaque view keeps it opaque: 0.5 drawn
    // over 1 gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  };
  blendAlpha();
  // Shadows fall on the opaque scene only, so they go between it and the first blended batch.
  bool shadowsDrawn = shadows.empty();
  // Puts back the program, depth test and blend function that the remaining batches rely on.
  // Uniform values belong to the program and need no second upload; blending, depth writes and
  // culling are set per batch anyway.
  const auto drawShadows = [&] {
    groundPasses.DrawShadows(shadows, u.viewProjection, u.shadowGroundHeight);
    stats.drawCalls += 2;
    shadowsDrawn = true;
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    blendAlpha();
  };

  // All batches share one upload; each then reads its own slice through a byte offset.
  StreamToBuffer(instanceBuffer, instances.data(), instances.size() * sizeof(Renderer::Instance), instanceCapacity);

  for (const Renderer::Batch& batch : batches) {
    // The first transparent batch triggers the shadows. If there is none, the check after the loop
    // draws them.
    if (!shadowsDrawn && (batch.key.flags & DrawTransparent)) drawShadows();
    const Mesh& mesh = *batch.key.mesh;
    const auto& subMeshes = mesh.GetSubMeshes();
    // The key may name a submesh the mesh does not have; such a batch is skipped before anything
    // is indexed.
    if (batch.key.subMesh >= subMeshes.size()) continue;
    const SubMesh range = subMeshes[batch.key.subMesh];
    GpuMesh& gpu = MeshFor(mesh);
    glBindVertexArray(gpu.vao);
    // Must follow MeshFor, which can leave the mesh's vertex buffer bound: glVertexAttribPointer
    // records whichever buffer is bound when it is called.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Where this batch's instances start, in bytes. The matrix columns are read from there at
    // steps of 16 bytes, so the matrix has to stay the first member of Renderer::Instance.
    const size_t base = batch.firstInstance * sizeof(Renderer::Instance);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Renderer::Instance));
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Renderer::Instance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Renderer::Instance, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Renderer::Instance, uvOverride)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Renderer::Instance, uvRect)));

    // Without a texture, white leaves the instance colour unchanged when the shader multiplies the
    // two.
    const Texture& texture = batch.key.texture ? *batch.key.texture : *Texture::White();
    glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
    glUniform4fv(uUvTransform, 1, glm::value_ptr(batch.key.uvTransform));
    glUniform1i(uLit, (batch.key.flags & DrawLit) ? 1 : 0);
    const bool transparent = (batch.key.flags & DrawTransparent) != 0;
    glUniform1i(uCutout, transparent ? 1 : 0);
    if (transparent)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    // Transparent surfaces test depth but do not write it, so they do not hide other blended
    // surfaces drawn later.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (batch.key.flags & DrawTwoSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);

    // The index offset is given in bytes: a firstIndex of 6 becomes 24.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(range.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
  }
  if (!shadowsDrawn) drawShadows();
  glBindVertexArray(0);
  // Leaves depth writes on and blending off, whatever the last batch needed.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// viewRect is x, y, width and height in window pixels. Copying takes two steps because a
// multisampled source can't be scaled while it is resolved: first a resolve at equal size, then a
// filtered stretch to the window.
void GlBackend::EndFrame(glm::ivec2 drawableSize, glm::ivec4 viewRect) {
  if (msFramebuffer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, viewFramebuffer);
    glBlitFramebuffer(0, 0, targetSize.x, targetSize.y, 0, 0, targetSize.x, targetSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  haveFrame = true;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableSize.x, drawableSize.y);
  // Black fills whatever part of the window viewRect leaves uncovered.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBlitFramebuffer(0, 0, targetSize.x, targetSize.y, viewRect.x, viewRect.y, viewRect.x + viewRect.z,
                    viewRect.y + viewRect.w, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the view target, not the window, so the size is that of the view and no borders appear. On
// false both outputs are left untouched.
bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size) {
  if (!haveFrame) return false;
  size = targetSize;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFramebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(size.x) * 4;
  // GL returns the bottom row first, while the result starts at the top: with a height of 3, row 0
  // comes from row 2.
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(size.y - 1 - y) * row], row);
  // Blending writes alpha too; a screenshot is of the opaque screen.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace Engine
