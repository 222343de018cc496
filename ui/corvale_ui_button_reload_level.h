#pragma once
// CorvaleUIButtonReloadLevel: replays the current level by loading build index 2 again, with the level
// manager told not to move on.

#include "engine/core/component.h"
#include "engine/ui/button.h"

class CorvaleUIButtonReloadLevel : public Engine::Component {
 public:
  Engine::Ref<Engine::Button> button;

  void Start() override;
  void TaskOnClick();

  REFLECTED(CorvaleUIButtonReloadLevel);
};
