#pragma once
// RoadsideScatter: lines both sides of the road with props (trees, rocks, posts) cloned from its list, one
// on each side every `spacing` units of z from startZ to endZ, between minX and maxX from the road's
// centre line. Which prop, how far out, how much it is turned and scaled come from a hash of the slot,
// not from the game's random numbers: a level looks the same on every run, and its props never change
// what a seeded run plays. The props are cloned under this object, so they leave with it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class RoadsideScatter : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::GameObject>> props;
  float startZ = -20;
  float endZ = 400;
  float spacing = 8;
  float minX = 5;
  float maxX = 14;
  /// Each prop's scale is its template's times a factor between these.
  float minScale = 0.8f;
  float maxScale = 1.3f;

  void Start() override;

  REFLECTED(RoadsideScatter);
};
