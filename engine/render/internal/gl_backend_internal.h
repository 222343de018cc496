#pragma once
// The GL side of the Renderer (OpenGL 3.3 core, or OpenGL ES 3.0 in the browser): shaders, GPU copies of
// meshes and textures, the off-screen view (multisampled, then resolved) and its letterboxed copy into the window.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/gl_ground_passes.h"
#include "engine/render/renderer.h"

namespace Engine {

class Mesh;
class Texture;

struct FrameUniforms {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 lightDirection{0, -1, 0};  ///< the way the light travels
  glm::vec3 lightColor{0.0f};          ///< colour times intensity
  glm::vec3 ambient{0.5f};
  glm::vec3 fogColor{0.5f};
  glm::vec2 fogRange{60, 220};
  bool fog = true;
  glm::vec3 skyColor{0.5f};  ///< at the horizon
  float skyGradient = 0;     ///< 0: a flat sky, the clear colour alone
  float shadowGroundHeight = 0;
};

class GlBackend {
 public:
  GlBackend() = default;
  ~GlBackend();
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  /// Compiles the shaders; false (logged) when the driver refuses them.
  bool Init();
  void BeginFrame(glm::ivec2 viewSize, const Color& clear, int msaaSamples);
  /// The sky, the opaque batches, the ground shadows over them, then the transparent batches.
  void Draw(const std::vector<Renderer::Batch>& batches, const std::vector<Renderer::Instance>& instances,
            const std::vector<GroundShadow>& shadows, const FrameUniforms& uniforms, FrameStats& stats);
  /// Resolves the view and copies it into `viewRect` of the window's framebuffer.
  void EndFrame(glm::ivec2 drawableSize, glm::ivec4 viewRect);
  /// The resolved view, rows from the top.
  bool ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size);
  /// The GPU copy of `texture`, made or refreshed now.
  GLuint TextureFor(const Texture& texture);

 private:
  struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    uint64_t version = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
  };

  GpuMesh& MeshFor(const Mesh& mesh);
  void EnsureTargets(glm::ivec2 size, int samples);
  void FreeTargets();
  void Sweep();

  GLuint program = 0;
  GLint uViewProjection = -1, uUvTransform = -1, uTexture = -1, uLit = -1, uLightDirection = -1, uLightColor = -1,
        uAmbient = -1, uCameraPosition = -1, uFogColor = -1, uFogRange = -1, uFog = -1, uCutout = -1;
  GLuint instanceBuffer = 0;
  size_t instanceCapacity = 0;
  GlGroundPasses groundPasses;

  GLuint msFramebuffer = 0, msColor = 0, msDepth = 0;
  GLuint viewFramebuffer = 0, viewColor = 0, viewDepth = 0;
  glm::ivec2 targetSize{0};
  int targetSamples = -1;
  bool haveFrame = false;

  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::vector<float> vertexScratch;
  int64_t frames = 0;
};

}  // namespace Engine
