/*
 * Stores a surface's settings and named properties, and turns one of those properties into texture
 * scrolling. Game code writes a speed with SetFloat or SetFloatArray; AdvanceScroll reads it
 * through GetScrollSpeed and adds to scrollOffset, which GetEffectiveTextureOffset puts on top of
 * textureOffset.
 */
#include "engine/render/material.h"

#include <cmath>

namespace Engine {

REFLECT_TYPE(Material) {
  type.Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("emission", &Material::emission)
      .Field("transparent", &Material::transparent)
      .Field("lit", &Material::lit)
      .Field("twoSided", &Material::twoSided)
      .Field("textureScale", &Material::textureScale)
      .Field("textureOffset", &Material::textureOffset)
      .Field("scrollSpeedProperty", &Material::scrollSpeedProperty)
      .Field("scrollDirection", &Material::scrollDirection)
      .Field("scrollSpeedScale", &Material::scrollSpeedScale);
}

// The scroll so far is carried over, so the texture does not jump when a copy takes over.
// scrolledFrame stays at -1, which lets the copy advance even in a frame where its source already
// has.
std::unique_ptr<Material> Material::Clone() const {
  auto copy = Asset::Make<Material>(GetName() + " (Instance)");
  copy->color = color;
  copy->mainTexture = mainTexture;
  copy->emission = emission;
  copy->transparent = transparent;
  copy->lit = lit;
  copy->twoSided = twoSided;
  copy->textureScale = textureScale;
  copy->textureOffset = textureOffset;
  copy->scrollSpeedProperty = scrollSpeedProperty;
  copy->scrollDirection = scrollDirection;
  copy->scrollSpeedScale = scrollSpeedScale;
  copy->floats = floats;
  copy->floatArrays = floatArrays;
  copy->scrollOffset = scrollOffset;
  return copy;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = floats.find(property);
  if (it == floats.end())
    floats.emplace(std::string(property), value);
  else
    it->second = value;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats.find(property);
  return it == floats.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view property) const { return floats.find(property) != floats.end(); }

void Material::SetFloatArray(std::string_view property, std::span<const float> values) {
  auto it = floatArrays.find(property);
  if (it == floatArrays.end()) it = floatArrays.emplace(std::string(property), std::vector<float>()).first;
  // The vector stays in its map node, so a pointer from GetFloatArray remains valid and shows the
  // new values.
  it->second.assign(values.begin(), values.end());
}

const std::vector<float>* Material::GetFloatArray(std::string_view property) const {
  auto it = floatArrays.find(property);
  return it == floatArrays.end() ? nullptr : &it->second;
}

float Material::GetScrollSpeed() const {
  if (scrollSpeedProperty.empty()) return 0;
  // A non-empty array wins over a float of the same name; an empty one falls through to the float.
  if (const auto* array = GetFloatArray(scrollSpeedProperty); array && !array->empty()) return (*array)[0];
  return GetFloat(scrollSpeedProperty, 0);
}

void Material::AdvanceScroll(float deltaSeconds, int64_t frame) {
  // A material shared by several renderers moves once per frame: later calls with the same number
  // stop here.
  if (frame == scrolledFrame) return;
  scrolledFrame = frame;
  const float speed = GetScrollSpeed();
  if (speed == 0) return;
  // With speed 50, scale 0.01 and 0.5 s the step is 0.25 along the direction; an offset of 0.9
  // becomes 1.15, then 0.15 below. A negative -0.25 wraps to 0.75.
  scrollOffset += scrollDirection * (speed * scrollSpeedScale * deltaSeconds);
  // Whole texture widths change nothing on a repeating texture; dropping them keeps float precision.
  scrollOffset -= glm::vec2(std::floor(scrollOffset.x), std::floor(scrollOffset.y));
}

}  // namespace Engine
