#pragma once
// RotatingMenuAsset: turns a menu prop slowly about its local Z axis, -20 degrees per second.

#include "engine/core/component.h"

class RotatingMenuAsset : public Engine::Component {
 public:
  void Update() override;

  REFLECTED(RotatingMenuAsset);
};
