#pragma once
// CubeObstacle: a count obstacle built as a cube that breaks into parts. The first hit swaps the whole
// cube for its parts; later hits shrink the parts, then shake them; at zero the parts burst apart and,
// after a pause, fly one by one into the gun's experience target, each worth the data's experience.
// While it overlaps the player, the gun's contact handling knows it as an ICubeObstacle, and hits do
// not count.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "obstacles/count_obstacle_base.h"
#include "obstacles/cube_obstacle_data.h"
#include "shooting/i_cube_obstacle.h"

class CubeObstacle : public CountObstacleBase, public ICubeObstacle {
 public:
  /// The intact cube, shown until the first hit.
  Engine::Ref<Engine::GameObject> cube;
  Engine::Ref<CubeObstacleData> cubeObstacleData;
  /// Parent of the parts; each has a mesh renderer and a kinematic rigidbody. Hidden until the first hit.
  Engine::Ref<Engine::Transform> cubeParts;
  /// Given to the cube and to every part.
  Engine::Ref<Engine::Material> cubeMat;
  /// Scale of the burst force.
  float demolishPower = 0;
  /// Hits during which the parts shrink; later hits shake them.
  int hitCountForScaleDown = 0;
  /// Shrink step per hit, as a fraction of full size.
  float scaleDownAmount = 0;
  /// Seconds after death before the parts fly to the player.
  float collectDelay = 0;
  /// Seconds of one part's flight.
  float collectTime = 0;
  /// A part shrinks to nothing over collectTime times this.
  float cubePartScaleNormalizer = 1;

  void SetInitials() override;
  void TakeDamage(int damageAmount) override;
  /// The health label goes at once whatever `delay` says; the parts burst.
  void Death(float delay) override;

  REFLECTED(CubeObstacle);

 private:
  /// Hits taken so far: the first hitCountForScaleDown of them shrink the parts.
  int currentHitCountForScaleDown = 0;

  void HitAnim();
  void Demolish();
  Engine::Routine CollectParts();
  static glm::vec3 GetRandomForce();
};
