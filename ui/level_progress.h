#pragma once
// LevelProgress: the bar of the top HUD that fills as the gun runs from the start of the level's road to
// its finish line, so that the player sees how much of the level is left.

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "runner/road_generator.h"

class LevelProgress : public Engine::Component {
 public:
  /// A filled image; its fill goes from 0 at the road's start to 1 at the finish.
  Engine::Ref<Engine::Image> fillImage;

  void Update() override;

  REFLECTED(LevelProgress);

 private:
  Engine::Ref<CorvalePackages::StraightRunnerStarterSetup::RoadGenerator> road;
};
