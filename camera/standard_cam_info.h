#pragma once
// StandardCamInfo: a marker camera of the standard mode by id; only its transform is used, as the pose
// the rendering camera is tweened to.

#include <string>

#include "engine/core/type_builder.h"
#include "engine/render/camera.h"

namespace CorvalePackages::CameraTransition {

struct StandardCamInfo {
  std::string camId;
  /// A marker; keep its Camera component disabled so that it never renders.
  Engine::Ref<Engine::Camera> standardCamera;

  REFLECTED(StandardCamInfo);
};

}  // namespace CorvalePackages::CameraTransition
