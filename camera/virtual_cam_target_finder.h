#pragma once
// VirtualCamTargetFinder: points the virtual camera on its object at a target that lives outside the
// camera's content, such as the runner: the `target` set in content, else the first active object with
// `targetTag`. Without one the camera keeps its own pose and a warning says so.

#include <string>

#include "core/keys.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace CorvalePackages::CameraTransition {

class VirtualCamTargetFinder : public Engine::Component {
 public:
  Engine::Ref<Engine::Transform> target;
  std::string targetTag = Keys::TAG_PLAYER;
  bool setFollow = true;
  bool setLookAt = true;

  // Looked up each time the camera comes on, so that a camera switched on before the target exists
  // (while its scene is still waking) finds it later.
  void OnEnable() override;
  void Start() override;

  REFLECTED(VirtualCamTargetFinder);

 private:
  /// Fills the camera's targets; warns (once) when `warn` is set and there is no target.
  void Resolve(bool warn);
  static Engine::Transform* FindByTag(const std::string& tag);

  bool started = false;
  bool warned = false;
};

}  // namespace CorvalePackages::CameraTransition
