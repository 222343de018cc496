#pragma once
// HapticTest: keys 1, 2 and 3 play the test patterns, for feeling them on a device.

#include "engine/core/component.h"

class HapticTest : public Engine::Component {
 public:
  void Update() override;

  REFLECTED(HapticTest);
};
