#pragma once
// CorvaleUIButtonNextLevel: the win panel's button: reports the completed level, sets up the next one,
// brings back the start panel and returns the gun to its start.

#include "engine/core/component.h"
#include "engine/ui/button.h"

class CorvaleUIButtonNextLevel : public Engine::Component {
 public:
  Engine::Ref<Engine::Button> button;

  void Start() override;
  void TaskOnClick();

  REFLECTED(CorvaleUIButtonNextLevel);
};
