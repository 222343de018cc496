#pragma once
// The GL passes of the backend that draw no meshes: the sky gradient behind the scene, and the ground
// shadows with the full-screen step that darkens the scene under them.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/ground_shadow.h"
#include "engine/render/internal/gl.h"

namespace Engine {

class GlGroundPasses {
 public:
  GlGroundPasses() = default;
  ~GlGroundPasses();
  GlGroundPasses(const GlGroundPasses&) = delete;
  GlGroundPasses& operator=(const GlGroundPasses&) = delete;

  /// Compiles the shaders; false (logged) when the driver refuses them.
  bool Init();
  /// Fills the view with the sky: `horizon` at and below the horizon, deepening by `gradient` upwards.
  void DrawSky(const glm::mat4& viewProjection, glm::vec3 cameraPosition, glm::vec3 horizon, float gradient);
  /// Darkens the opaque scene drawn so far under `shadows` on the plane y = `groundHeight`: two draws.
  /// Leaves blending, depth and culling to the caller to set again.
  void DrawShadows(const std::vector<GroundShadow>& shadows, const glm::mat4& viewProjection, float groundHeight);

 private:
  GLuint skyProgram = 0, shadowProgram = 0;
  GLint uSkyInverseViewProjection = -1, uSkyCameraPosition = -1, uSkyHorizon = -1, uSkyGradient = -1;
  GLint uShadowViewProjection = -1, uShadowGround = -1;
  GLuint emptyVao = 0, shadowVao = 0, shadowBuffer = 0;
  size_t shadowCapacity = 0;
};

}  // namespace Engine
