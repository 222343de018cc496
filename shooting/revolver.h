#pragma once
// Revolver: a gun whose magazine turns one chamber on every shot.

#include "shooting/gun.h"

class Revolver : public Gun {
 public:
  Engine::Ref<Engine::Transform> magazine;
  /// Chambers in the magazine.
  int bulletCount = 6;

  /// Turns the magazine on by one chamber over 0.1 s.
  void RotateMagazine();

  REFLECTED(Revolver);

 private:
  /// Accumulated Z angle (degrees) the magazine turns towards; it keeps growing past 360.
  float targetAngle = 0;
};
