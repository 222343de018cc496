/*
 * Holds the layer names, the matrix of layer pairs that collide and the list of tags, each in a
 * static built on first use and shared by all callers. Layer numbers out of range read as an empty
 * name or no collision, and writes to them are ignored. Reset restores the layers but not the
 * tags.
 */
#include "engine/core/layers.h"

#include <algorithm>

namespace Engine {
namespace {

const std::vector<std::string>& BuiltInTags() {
  static const std::vector<std::string> tags{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player"};
  return tags;
}

// Starts as a copy, so that Set can replace this list and still check against the built-in one.
std::vector<std::string>& TagList() {
  static std::vector<std::string> tags = BuiltInTags();
  return tags;
}

}  // namespace

Layers::State::State() {
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  for (auto& row : matrix) row.set();
}

Layers::State& Layers::Current() {
  static State state;
  return state;
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them, 3
  // at the start.
  if (name.empty()) return -1;
  const auto& names = Current().names;
  for (int i = 0; i < COUNT; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < COUNT ? Current().names[static_cast<size_t>(layer)] : none;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < COUNT) Current().names[static_cast<size_t>(layer)] = std::move(name);
}

// Unknown names add no bit. With the starting names, "Default" and "UI" give bits 0 and 5, a mask
// of 33.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> layerNames) {
  uint32_t mask = 0;
  for (std::string_view name : layerNames)
    if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
  return mask;
}

bool Layers::Collide(int a, int b) {
  if (a < 0 || a >= COUNT || b < 0 || b >= COUNT) return false;
  return Current().matrix[static_cast<size_t>(a)][static_cast<size_t>(b)];
}

void Layers::SetCollide(int a, int b, bool collide) {
  if (a < 0 || a >= COUNT || b < 0 || b >= COUNT) return;
  // Both cells are written to keep the matrix symmetric, so Collide gives the same answer in
  // either order.
  Current().matrix[static_cast<size_t>(a)][static_cast<size_t>(b)] = collide;
  Current().matrix[static_cast<size_t>(b)][static_cast<size_t>(a)] = collide;
}

void Layers::Reset() { Current() = State(); }

const std::vector<std::string>& Tags::All() { return TagList(); }

bool Tags::Exists(std::string_view tag) {
  const auto& tags = TagList();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void Tags::Set(std::vector<std::string> tags) {
  // Each missing built-in tag goes to the front, so they end up in reverse: {"Enemy"} becomes a
  // list from "Player" to "Untagged", then "Enemy".
  for (const auto& builtIn : BuiltInTags())
    if (std::find(tags.begin(), tags.end(), builtIn) == tags.end()) tags.insert(tags.begin(), builtIn);
  TagList() = std::move(tags);
}

}  // namespace Engine
