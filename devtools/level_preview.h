#pragma once
// LevelPreview: one picture of a whole level for a designer's review. The level is seen from high
// above, cut into strips along the road that lie side by side from the start (left) to the hex road
// (right), and every label the player would read in the scene (gate values, health, powers, hex
// values) is written flat over the picture, since from above those labels stand edge-on.

#include <string>

namespace Engine {
class World;
}

namespace LevelPreview {

/// How much one strip shows, in world units: along the road, and across it (the road, the belt
/// beside it and a margin).
inline constexpr float STRIP_LENGTH = 40;
inline constexpr float STRIP_WIDTH = 16;

/// Takes the picture of the level built in `world` (its cameras and screens are given up for it) and
/// writes it to `pngPath`; false (logged) when there is no road or nothing could be drawn.
bool Capture(Engine::World& world, const std::string& pngPath);

}  // namespace LevelPreview
