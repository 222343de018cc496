#pragma once
// ICubeObstacle: what the player's contact handling knows of a cube obstacle, which sits above the gun
// (obstacles/): while a collider carrying one stays inside the player's collider, IsInCubeObstacle()
// holds and cube obstacles ignore hits.

class ICubeObstacle {
 public:
  virtual ~ICubeObstacle() = default;
};
