#pragma once
// The shapes of punches and jumps as plain functions of eased progress, so that they can be checked apart
// from any transform.

namespace Engine {

/// Half-swings of a punch: `vibrato` full oscillations per second over `durationSeconds`, at least one.
int PunchHalfSwings(float vibrato, float durationSeconds);

/// Punch offset as a fraction of the punch vector at progress `p` (0..1): the first half-swing reaches
/// +1, each later one turns back with an amplitude falling linearly to nothing at the end, swings toward
/// the opposite side scaled by `elasticity` (0..1). Exactly 0 at both ends.
float PunchWave(float p, int halfSwings, float elasticity);

/// Height of a jump above the straight line, as a fraction of the jump height, at progress `p` (0..1):
/// `hops` parabolic hops, each 1 at its middle and 0 where it lands.
float JumpArc(float p, int hops);

}  // namespace Engine
