#pragma once
// GunData: one gun level's data: its place in the level order, the experience it takes, the grid
// spacing, the player's collider and label while it is held, its barrel, effect, picture and clips.

#include <glm/vec3.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"

class GunData : public Engine::Asset {
 public:
  /// Counted from 1; the gun at index i of the controller's list has level i + 1.
  int gunLevel = 1;
  /// Total experience from which this gun is held; 0 for the first gun.
  float targetExp = 0;
  /// Spacing of neighbouring barrel centres, across and down.
  float barrelDistance = 1;
  float colliderHeight = 2;
  glm::vec3 colliderCenter{0.0f};
  /// Local position of the total-power label while this gun is held.
  glm::vec3 barrelCountCanvasPosition{0.0f};
  /// One barrel of this gun (carries a Barrel).
  Engine::Ref<Engine::GameObject> barrel;
  /// Muzzle effect.
  Engine::Ref<Engine::GameObject> fireParticle;
  /// Picture of the gun in the level bar.
  Engine::Ref<Engine::Texture> gunSprite;
  /// Played where the gun animator names "A_Ready".
  Engine::Ref<Engine::AnimationClip> gunReadyAnim;
  /// Played where the gun animator names "A_Shoot".
  Engine::Ref<Engine::AnimationClip> gunShootAnim;

  REFLECTED(GunData);
};
