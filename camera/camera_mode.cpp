#include "camera/camera_mode.h"

#include "engine/core/reflection.h"

namespace CorvalePackages::CameraTransition {

REFLECT_ENUM(CameraMode, {{"Standard", CameraMode::Standard}, {"Vistrel", CameraMode::Vistrel}});

}  // namespace CorvalePackages::CameraTransition
