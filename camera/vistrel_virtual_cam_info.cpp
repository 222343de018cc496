/*
 * Registers the camera id and the virtual camera reference with reflection under their field
 * names.
 */
#include "camera/vistrel_virtual_cam_info.h"

namespace CorvalePackages::CameraTransition {

REFLECT_TYPE(VistrelVirtualCamInfo) {
  type.Field("camId", &VistrelVirtualCamInfo::camId).Field("virtualCamera", &VistrelVirtualCamInfo::virtualCamera);
}

}  // namespace CorvalePackages::CameraTransition
