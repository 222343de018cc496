#pragma once
// What a player sees on the road ahead of the gun, as the bot's planner takes it: the gates with their
// shown values (a question mark hides one), saws and bouncers, money, barrel pickups with their power,
// the blocks standing in voxel walls, the hexes of the level-end road with their numbers, and what the gun
// can shoot with the count it shows. Only what is on screen:
// positions, sizes, labels, never a hidden field.

#include <vector>

#include "devtools/lane_planner.h"

class GunController;
namespace Engine {
class Transform;
}

/// Everything active between the gun and `lookAhead` units ahead of it, into `seen` (cleared first).
void LookAhead(const Engine::Transform& gun, float lookAhead, std::vector<Sighting>& seen);
/// The gun's power as its label shows it; 1 while the label shows none.
float ShownPower();
/// The barrels on the gun a player sees, at least 1.
int ShownBarrels(const GunController& gun);
