#pragma once
// Material: how a surface is shaded. Colour (multiplied with the texture), emission, lit or unlit,
// opaque or transparent (blended, drawn after the opaque pass from back to front), and named float and
// float-array properties that game code writes by name.
//
// Texture scrolling: when `scrollSpeedProperty` names a float (or the first element of a float array),
// the texture offset moves by scrollDirection * value * scrollSpeedScale texture widths per second of
// game time. The conveyor belt drives its texture this way.

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace Engine {

class Material : public Asset {
 public:
  Material() = default;

  Color color = Color::White();
  Ref<Texture> mainTexture;
  Color emission = Color::Black();  ///< added after lighting; alpha unused
  bool transparent = false;
  bool lit = true;
  bool twoSided = false;
  glm::vec2 textureScale{1.0f};
  glm::vec2 textureOffset{0.0f};
  std::string scrollSpeedProperty;
  glm::vec2 scrollDirection{0.0f, 1.0f};
  float scrollSpeedScale = 0.01f;

  /// A new material with every setting and property of this one, named "<name> (Instance)".
  std::unique_ptr<Material> Clone() const;

  Color GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }

  void SetFloat(std::string_view property, float value);
  /// The property's value, or `fallback` when it was never set.
  float GetFloat(std::string_view property, float fallback = 0) const;
  bool HasFloat(std::string_view property) const;
  /// Copies `values` into the property; the storage is reused when the length stays the same.
  void SetFloatArray(std::string_view property, std::span<const float> values);
  /// Null when the property was never set.
  const std::vector<float>* GetFloatArray(std::string_view property) const;

  /// The texture offset including the scroll so far.
  glm::vec2 GetEffectiveTextureOffset() const { return textureOffset + scrollOffset; }
  /// Moves the scroll by one frame; the renderer calls it at most once per frame per material.
  void AdvanceScroll(float deltaSeconds, int64_t frame);
  float GetScrollSpeed() const;

  REFLECTED(Material);

 private:
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, std::vector<float>, std::less<>> floatArrays;
  glm::vec2 scrollOffset{0.0f};
  int64_t scrolledFrame = -1;
};

}  // namespace Engine
