#pragma once
// Camera: a perspective view along its transform's forward (+z), up along its +y.
//
// Screen points are pixels of the game view with the origin at its bottom-left corner, x to the right
// and y up (the same as InputEvent positions). Their z is the distance in world units in front of the
// camera, measured along its forward axis (negative: behind it).

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace Engine {

struct ScreenRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};  ///< unit length
};

class Camera final : public Component {
 public:
  float fieldOfView = 60;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.55f, 0.78f, 0.98f, 1};  ///< the sky: what the view is cleared to

  /// The enabled camera on an object tagged "MainCamera" (the first enabled), or null.
  static Camera* GetMain();

  /// World to camera space, in OpenGL's convention (the camera looks down -z there).
  glm::mat4 GetViewMatrix() const;
  glm::mat4 GetProjectionMatrix(float aspect) const;

  /// World point to screen pixels (see the header comment); the view size is the renderer's.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewSize) const;
  /// Screen pixels plus a distance z in front of the camera, to a world point.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 viewSize) const;
  /// The ray from the near plane through a screen pixel.
  ScreenRay ScreenPointToRay(const glm::vec2& screen) const;
  ScreenRay ScreenPointToRay(const glm::vec2& screen, glm::vec2 viewSize) const;
  /// The renderer's view size in pixels.
  static glm::vec2 GetViewSize();

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(Camera);
};

}  // namespace Engine
