/*
 * Registers the id and camera reference of a marker entry for reflection.
 */
#include "camera/standard_cam_info.h"

namespace CorvalePackages::CameraTransition {

REFLECT_TYPE(StandardCamInfo) {
  type.Field("camId", &StandardCamInfo::camId).Field("standardCamera", &StandardCamInfo::standardCamera);
}

}  // namespace CorvalePackages::CameraTransition
