#pragma once
// EnvironmentOptions: a level's backdrop colour and environment template, kept for the designers.

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"

class EnvironmentOptions : public Engine::Asset {
 public:
  Engine::Color bgColor;
  Engine::Ref<Engine::GameObject> levelEnvironment;
  REFLECTED(EnvironmentOptions);
};
