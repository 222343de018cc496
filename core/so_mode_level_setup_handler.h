#pragma once
// SoModeLevelSetupHandler: in the level-data gameplay scene, asks the game manager to set the level up.

#include "engine/core/component.h"

class SoModeLevelSetupHandler : public Engine::Component {
 public:
  void Start() override;
  REFLECTED(SoModeLevelSetupHandler);
};
