#pragma once
// SetActiveFalseOnGlobalMouseClick: hides its object at the first press or touch anywhere on screen.

#include "engine/core/component.h"

class SetActiveFalseOnGlobalMouseClick : public Engine::Component {
 public:
  void Update() override;

  REFLECTED(SetActiveFalseOnGlobalMouseClick);
};
