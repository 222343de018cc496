#pragma once
// CameraMode: how the camera transitions move the view.

namespace CorvalePackages::CameraTransition {

enum class CameraMode {
  Standard = 0,  ///< one rendering camera tweened to marker poses
  Vistrel = 1,   ///< the virtual-camera brain blending between virtual cameras
};

}  // namespace CorvalePackages::CameraTransition
