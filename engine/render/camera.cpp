/*
 * Places a perspective camera in the world and converts between world points and pixels. Enabling
 * and disabling list the camera with the renderer, which GetMain later asks for the main one. The
 * projection path goes through the view and projection matrices, while the way back from pixels
 * works directly from the field of view. Overloads without a view size take it from GetViewSize.
 */
#include "engine/render/camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace Engine {

REFLECT_TYPE(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::GetMain() {
  if (!World::Exists()) return nullptr;
  auto* renderer = World::Current().FindSubsystem<Renderer>();
  return renderer ? renderer->GetMainCamera() : nullptr;
}

void Camera::OnEnable() { World::Current().GetSubsystem<Renderer>().AddCamera(this); }

void Camera::OnDisable() {
  if (auto* renderer = World::Current().FindSubsystem<Renderer>()) renderer->RemoveCamera(this);
}

glm::mat4 Camera::GetViewMatrix() const {
  const Transform* t = GetTransform();
  // Only position and rotation enter the matrix, so scaling the camera's object does not change
  // the picture.
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t->GetPosition()) * glm::mat4_cast(t->GetRotation());
  // Our world has +z forward; GL's camera space looks down -z, so the view flips z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::GetProjectionMatrix(float aspect) const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near, since the projection divides by their difference: near 0.3 with far 0.1
  // gives a far plane of 0.3003.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), std::max(aspect, 1e-4f), nearPlane,
                          farPlane);
}

glm::vec2 Camera::GetViewSize() {
  if (World::Exists())
    if (auto* renderer = World::Current().FindSubsystem<Renderer>()) return glm::vec2(renderer->GetViewSize());
  return glm::vec2(RenderSettings{}.headlessViewSize);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenPoint(world, GetViewSize()); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewSize) const {
  const glm::vec4 clip = GetProjectionMatrix(viewSize.x / viewSize.y) * GetViewMatrix() * glm::vec4(world, 1);
  // w is 0 for a point level with the camera, and the tiny substitute avoids dividing by zero.
  // Behind the camera w is negative and x and y come out mirrored, so callers should check the
  // sign of the returned z.
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  const Transform* t = GetTransform();
  return {(ndc.x + 1) * 0.5f * viewSize.x, (ndc.y + 1) * 0.5f * viewSize.y,
          glm::dot(world - t->GetPosition(), t->GetForward())};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ScreenToWorldPoint(screen, GetViewSize());
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 viewSize) const {
  const Transform* t = GetTransform();
  // Half the view's height at depth 1: at 60 degrees it is about 0.577, so the top edge at depth
  // 10 lies 5.77 units above the axis.
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float aspect = viewSize.x / viewSize.y;
  const float x = (screen.x / viewSize.x * 2 - 1) * tanHalf * aspect;
  const float y = (screen.y / viewSize.y * 2 - 1) * tanHalf;
  // In camera space a pixel's line is (x, y, 1) * depth.
  return t->GetPosition() + t->GetRotation() * (glm::vec3(x, y, 1) * screen.z);
}

ScreenRay Camera::ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(screen, GetViewSize()); }

ScreenRay Camera::ScreenPointToRay(const glm::vec2& screen, glm::vec2 viewSize) const {
  // Two points on the same pixel's line, one unit of depth apart, give the direction; their
  // difference is at least 1 long, so normalizing it is well defined.
  const glm::vec3 nearPoint = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane), viewSize);
  const glm::vec3 farPoint = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane + 1), viewSize);
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace Engine
