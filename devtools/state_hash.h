#pragma once
// The state of a running world as one number: every active object's place in the hierarchy and its
// pose. Two runs that play the same game end with the same hash in any build; the golden run and the
// replays compare runs by it.

#include <cstdint>
#include <string>

namespace StateHash {

/// Every active object's hierarchy path and pose, to a tenth of a millimetre and of a degree's
/// ten-thousandth, hashed in an order of their own (path, then pose), so the order in which objects
/// were created (clones, pools) does not move the hash; what they are and where they stand does.
uint64_t OfWorld(int* objectCount = nullptr);

/// The hash as lower-case hex without leading zeros.
std::string Hex(uint64_t hash);

}  // namespace StateHash
