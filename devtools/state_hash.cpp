/*
 * Boils the world's transforms down to one 64-bit number. OfWorld() notes the path and rounded
 * pose of each, sorts these records and only then mixes them in byte by byte, so the order in
 * which the search finds them has no effect.
 */
#include "devtools/state_hash.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace StateHash {

namespace {

// An FNV-1a step for each of the eight bytes, lowest first; shifting them out gives the same
// result whatever the machine's byte order.
void Mix(uint64_t& hash, uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xff;
    hash *= 1099511628211ull;
  }
}

struct ObjectState {
  std::string path;
  std::array<int64_t, 6> pose{};

  // Records equal in both path and pose are interchangeable, so a tie cannot change the hash.
  bool operator<(const ObjectState& other) const { return std::tie(path, pose) < std::tie(other.path, other.pose); }
};

/// The names from the root down, "/"-separated.
std::string HierarchyPath(const Engine::Transform* transform) {
  std::string path;
  for (const Engine::Transform* at = transform; at; at = at->GetParent())
    path.insert(0, "/" + at->GetGameObject()->GetName());
  return path;
}

}  // namespace

uint64_t OfWorld(int* objectCount) {
  std::vector<ObjectState> states;
  for (Engine::Transform* transform : Engine::FindObjectsOfType<Engine::Transform>()) {
    ObjectState state{.path = HierarchyPath(transform)};
    const glm::vec3 p = transform->GetPosition();
    const glm::vec3 e = transform->GetEulerAngles();
    const float values[] = {p.x, p.y, p.z, e.x, e.y, e.z};
    // Whole steps of 1/10000 absorb tiny float differences: 1.23456 becomes 12346.
    for (size_t i = 0; i < state.pose.size(); ++i) state.pose[i] = std::llround(values[i] * 1e4);
    states.push_back(std::move(state));
  }
  std::sort(states.begin(), states.end());
  uint64_t hash = 1469598103934665603ull;
  for (const ObjectState& state : states) {
    for (char c : state.path) Mix(hash, static_cast<unsigned char>(c));
    // A separator no name holds keeps "a" + "bc" apart from "ab" + "c".
    Mix(hash, 0);
    for (int64_t v : state.pose) Mix(hash, static_cast<uint64_t>(v));
  }
  if (objectCount) *objectCount = static_cast<int>(states.size());
  return hash;
}

std::string Hex(uint64_t hash) { return fmt::format("{:x}", hash); }

}  // namespace StateHash
