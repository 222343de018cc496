#pragma once
// VistrelVirtualCamInfo: a virtual camera of the Vistrel mode by id.

#include <string>

#include "engine/camera/virtual_camera.h"
#include "engine/core/type_builder.h"

namespace CorvalePackages::CameraTransition {

struct VistrelVirtualCamInfo {
  std::string camId;
  Engine::Ref<Engine::VirtualCamera> virtualCamera;

  REFLECTED(VistrelVirtualCamInfo);
};

}  // namespace CorvalePackages::CameraTransition
