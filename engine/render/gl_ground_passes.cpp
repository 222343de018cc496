/*
 * Draws a gradient sky and soft ground shadows with OpenGL. Init builds the programs and vertex
 * arrays and has to succeed before either draw. DrawShadows tests against the depth already in the
 * target and uses the target's alpha channel as scratch space, then borrows the sky program and
 * the empty vertex array to darken the colour. Both draws leave depth, blend and cull state
 * changed, so later passes must set what they rely on.
 */
#include "engine/render/internal/gl_ground_passes.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/internal/gl_program.h"

namespace Engine {

namespace {

// One triangle over the whole view; no vertex data.
const char* const FULL_VIEW_VERTEX_SHADER = R"(out vec2 vNdc;
void main() {
  vNdc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// The pixel's point on the far plane minus the camera position gives its view ray, whose height
// picks the colour: uHorizon at or below level, the zenith from 0.45 up. With uGradient 1 a
// channel of 0.5 deepens to 0.25 overhead; with 0 the sky is flat.
const char* const SKY_FRAGMENT_SHADER = R"(in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uHorizon;
uniform float uGradient;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  // Squaring a colour deepens it while keeping its hue: a pale blue horizon under a deep blue top.
  vec3 zenith = uHorizon * mix(vec3(1.0), uHorizon, uGradient);
  fragColor = vec4(mix(uHorizon, zenith, smoothstep(0.0, 0.45, direction.y)), 1.0);
}
)";

// Each instance is the rectangle on the ground that holds one shadow, rim blur included.
const char* const SHADOW_VERTEX_SHADER =
    R"(layout(location = 0) in vec4 iFootprint;  // centre xy, half size zw (x and z of the world)
layout(location = 1) in vec4 iSweep;      // sweep xy, softness, strength
uniform mat4 uViewProjection;
uniform float uGround;
out vec2 vPoint;
flat out vec4 vFootprint;
flat out vec4 vSweep;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 start = iFootprint.xy, end = iFootprint.xy + iSweep.xy;
  vec2 reach = iFootprint.zw + vec2(iSweep.z);
  vPoint = mix(min(start, end) - reach, max(start, end) + reach, corner);
  vFootprint = iFootprint;
  vSweep = iSweep;
  gl_Position = uViewProjection * vec4(vPoint.x, uGround, vPoint.y, 1.0);
}
)";

// Twelve rounds, each keeping two thirds of the interval, leave about 0.8% of the sweep; both ends
// are tested too because the search only approaches them. Darkness is full at -soft, half at 0 and
// gone at +soft, so widening the quad by the softness is enough. The 0.001 floor keeps
// smoothstep's edges apart.
const char* const SHADOW_FRAGMENT_SHADER = R"(in vec2 vPoint;
flat in vec4 vFootprint;
flat in vec4 vSweep;
out vec4 fragColor;
// A rectangle with rounded corners, so that the shadows of round things (trees, discs) do not look boxy.
float Box(vec2 p, vec2 halfSize) {
  float r = 0.35 * min(halfSize.x, halfSize.y);
  vec2 d = abs(p) - halfSize + vec2(r);
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}
float Distance(float t) { return Box(vPoint - vFootprint.xy - vSweep.xy * t, vFootprint.zw); }
void main() {
  // The distance to the swept footprint: the box's distance is convex along the sweep, so a ternary
  // search finds its nearest position.
  float lo = 0.0, hi = 1.0;
  for (int i = 0; i < 12; ++i) {
    float a = mix(lo, hi, 1.0 / 3.0), b = mix(lo, hi, 2.0 / 3.0);
    if (Distance(a) < Distance(b)) hi = b; else lo = a;
  }
  float soft = max(vSweep.z, 0.001);
  float d = min(Distance(0.5 * (lo + hi)), min(Distance(0.0), Distance(1.0)));
  fragColor = vec4(0.0, 0.0, 0.0, vSweep.w * (1.0 - smoothstep(-soft, soft, d)));
}
)";

}  // namespace

GlGroundPasses::~GlGroundPasses() {
  if (skyProgram) glDeleteProgram(skyProgram);
  if (shadowProgram) glDeleteProgram(shadowProgram);
  const GLuint arrays[] = {emptyVao, shadowVao};
  glDeleteVertexArrays(2, arrays);
  if (shadowBuffer) glDeleteBuffers(1, &shadowBuffer);
}

bool GlGroundPasses::Init() {
  skyProgram = BuildGlProgram(FULL_VIEW_VERTEX_SHADER, SKY_FRAGMENT_SHADER, "renderer sky");
  shadowProgram = BuildGlProgram(SHADOW_VERTEX_SHADER, SHADOW_FRAGMENT_SHADER, "renderer shadows");
  if (!skyProgram || !shadowProgram) return false;
  uSkyInverseViewProjection = glGetUniformLocation(skyProgram, "uInverseViewProjection");
  uSkyCameraPosition = glGetUniformLocation(skyProgram, "uCameraPosition");
  uSkyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
  uSkyGradient = glGetUniformLocation(skyProgram, "uGradient");
  uShadowViewProjection = glGetUniformLocation(shadowProgram, "uViewProjection");
  uShadowGround = glGetUniformLocation(shadowProgram, "uGround");

  // A core profile needs a bound vertex array even when the shader works from gl_VertexID alone.
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &shadowVao);
  glGenBuffers(1, &shadowBuffer);
  glBindVertexArray(shadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(GroundShadow));
  static_assert(sizeof(GroundShadow) == 8 * sizeof(float), "two vec4 attributes per shadow");
  // Location 0 reads center and halfSize from byte 0, location 1 reads sweep, softness and
  // strength from byte 16, so the field order of GroundShadow matters as well as its size. The
  // pointers record the buffer bound now; StreamToBuffer refills that same buffer, so they stay
  // valid.
  for (GLuint location = 0; location < 2; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<size_t>(location) * 4 * sizeof(float)));
  }
  glBindVertexArray(0);
  return true;
}

void GlGroundPasses::DrawSky(const glm::mat4& viewProjection, glm::vec3 cameraPosition, glm::vec3 horizon,
                             float gradient) {
  glUseProgram(skyProgram);
  glUniformMatrix4fv(uSkyInverseViewProjection, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
  glUniform3fv(uSkyCameraPosition, 1, glm::value_ptr(cameraPosition));
  glUniform3fv(uSkyHorizon, 1, glm::value_ptr(horizon));
  glUniform1f(uSkyGradient, gradient);
  // With no depth test the sky covers whatever colour is there, so it has to come before the
  // geometry.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlGroundPasses::DrawShadows(const std::vector<GroundShadow>& shadows, const glm::mat4& viewProjection,
                                 float groundHeight) {
  // The shadows gather in the view's alpha, each pixel keeping the darkest one over it, then one
  // full-view draw scales the colour by what is left. Alpha is 1 again afterwards.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);

  glUseProgram(shadowProgram);
  glUniformMatrix4fv(uShadowViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1f(uShadowGround, groundHeight);
  StreamToBuffer(shadowBuffer, shadows.data(), shadows.size() * sizeof(GroundShadow), shadowCapacity);
  // Depth testing hides shadows behind nearer objects, while leaving depth unwritten keeps
  // overlapping shadows from rejecting one another.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // GL_MAX ignores the blend factors: 0.3 over 0.42 stays 0.42.
  glBlendEquation(GL_MAX);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the shadows slightly towards the viewer so they win over nearly coplanar ground.
  glPolygonOffset(-1, -1);
  glBindVertexArray(shadowVao);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The darkening step below depends on blend factors, which GL_MAX would ignore.
  glBlendEquation(GL_FUNC_ADD);

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  // The source factor is zero, so the sky shader's colour and its uniforms do not matter here. An
  // alpha of 0.42 leaves 0.58 of the colour; with no shadows alpha is 0 and the colour is
  // unchanged. The depth test is off because this triangle lies on the far plane.
  glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
  glUseProgram(skyProgram);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);

  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace Engine
