#pragma once
// CvVfx: one entry of the effect list: the id callers use and the template to clone.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

struct CvVfx {
  /// Compared exactly, letter case included.
  std::string vfxId;
  bool useCustomScale = false;
  /// Local scale of a created effect when useCustomScale is set.
  glm::vec3 vfxSpawnScale{1.0f};
  /// The effect template; each clone removes itself when its effect is over.
  Engine::Ref<Engine::GameObject> vfxPrefab;

  REFLECTED(CvVfx);
};
