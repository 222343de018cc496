#pragma once
// DummyPlayer and DummyProjectile: a sample runner and its shot, for trying a level end without the
// real gun. The runner walks forward, fires now and then, collects money, stops at the first hex and
// sets the score's measure points at the finish.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace CorvalePackages::HighScoreLevelEnding {

class DummyPlayer : public Engine::Component {
 public:
  float movementSpeed = 7;  ///< units per second along its own forward axis
  bool isShootingEnabled = false;
  float fireRate = 0;  ///< shots per 10 seconds
  Engine::Ref<Engine::Transform> shootPoint;
  Engine::Ref<Engine::GameObject> projectilePrefab;

  void Update() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(DummyPlayer);

 private:
  float timer = 0;
};

class DummyProjectile : public Engine::Component {
 public:
  int damage = 1;
  float range = 50;  ///< along world z from where it started
  float speed = 40;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(DummyProjectile);

 private:
  glm::vec3 spawnPosition{0};
};

}  // namespace CorvalePackages::HighScoreLevelEnding
