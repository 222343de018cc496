#pragma once
// VirtualCamera: a pose the rendering camera can take. While its object is active and it is enabled it
// is a candidate; the live camera is the candidate with the highest priority, the most recently
// activated one winning ties. The CameraBrain on the rendering camera follows the live one.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/camera/camera_pose.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Engine {

class VirtualCamera final : public Component {
 public:
  int priority = 10;
  /// With a follow target the camera stands at its world position plus `followOffset` (world axes);
  /// without one it stands where its own transform is.
  Ref<Transform> follow;
  glm::vec3 followOffset{0.0f};
  /// With a look-at target the camera aims at its world position plus `trackedObjectOffset` (world
  /// axes); without one it keeps its own transform's rotation.
  Ref<Transform> lookAt;
  glm::vec3 trackedObjectOffset{0.0f};
  float fieldOfView = 60;  ///< vertical degrees

  /// The pose this camera asks for now, with the noise of a CameraNoise on its object.
  CameraPose GetPose() const;
  /// Grows with each activation; later activations win priority ties.
  uint64_t GetActivationStamp() const { return activationStamp; }

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(VirtualCamera);

 private:
  uint64_t activationStamp = 0;
};

}  // namespace Engine
