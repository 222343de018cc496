#pragma once
// The 32 named layers, the layer collision matrix and the tag list, as the project settings give them.

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Layers {
 public:
  static constexpr int COUNT = 32;

  /// The layer's index, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The layer's name, empty when unnamed or out of range.
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  /// A mask with the bits of the named layers set; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);

  /// Whether colliders on layers a and b may touch (symmetric; all pairs collide by default).
  static bool Collide(int a, int b);
  static void SetCollide(int a, int b, bool collide);
  /// Back to the built-in names (Default, TransparentFX, Ignore Raycast, Water, UI) and a full matrix.
  static void Reset();

 private:
  struct State {
    std::array<std::string, COUNT> names;
    std::array<std::bitset<COUNT>, COUNT> matrix;
    State();
  };
  static State& Current();
};

class Tags {
 public:
  /// The project's tags; the built-in ones are always known.
  static const std::vector<std::string>& All();
  static bool Exists(std::string_view tag);
  static void Set(std::vector<std::string> tags);
};

}  // namespace Engine
