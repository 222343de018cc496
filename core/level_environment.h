#pragma once
// LevelEnvironment: a level's look, put in place when the level is made. The sky (the main camera's
// background) and the fog take the options' background colour, so that the ground fades into the sky at
// the horizon, and the options' environment (ground, water, roadside props) is cloned under this object,
// so that it leaves with the level. Levels of one band share one options asset.

#include "core/environment_options.h"
#include "engine/core/component.h"

class LevelEnvironment : public Engine::Component {
 public:
  Engine::Ref<EnvironmentOptions> environmentOptions;

  void Start() override;

  REFLECTED(LevelEnvironment);
};
