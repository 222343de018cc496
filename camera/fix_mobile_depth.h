#pragma once
// FixMobileDepth: asks for depth rendering on the camera it sits on. The engine's renderer always keeps
// a depth buffer for every camera and has no separate depth-texture mode, so there is nothing to switch
// on; the component only checks that it sits on a camera, so that content placing it stays valid.

#include "engine/core/component.h"

namespace CorvalePackages::CameraTransition {

class FixMobileDepth : public Engine::Component {
 public:
  void Awake() override;

  REFLECTED(FixMobileDepth);
};

}  // namespace CorvalePackages::CameraTransition
