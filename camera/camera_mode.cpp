/*
 * Registers both camera modes with reflection under their text names.
 */
#include "camera/camera_mode.h"

#include "engine/core/type_builder.h"

namespace CorvalePackages::CameraTransition {

REFLECT_ENUM(CameraMode, {{"Standard", CameraMode::Standard}, {"Vistrel", CameraMode::Vistrel}});

}  // namespace CorvalePackages::CameraTransition
