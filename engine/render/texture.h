#pragma once
// Texture: an RGBA8 picture kept on the CPU; the renderer uploads it (again after each change).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace Engine {

class Texture : public Asset {
 public:
  Texture() = default;

  /// Loads a PNG (or any format stb_image reads); null, with the reason logged, when it cannot.
  static std::unique_ptr<Texture> LoadFromFile(const std::string& path);
  /// A texture of `width` x `height` pixels, rows bottom to top, 4 bytes each; wrong sizes give a 1x1 white.
  static std::unique_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
  /// The 1 x 1 white texture every untextured draw samples.
  static Texture* White();

  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  const std::vector<uint8_t>& GetPixels() const { return pixels; }
  void SetPixels(int newWidth, int newHeight, std::vector<uint8_t> rgba);
  /// Bumped by every change of the pixels or sampling, so the GPU copy can follow.
  uint64_t GetVersion() const { return version; }

  bool repeat = true;  ///< wrap texture coordinates (false: clamp to the edge)
  bool smooth = true;  ///< bilinear filtering with mipmaps (false: nearest pixel)

  REFLECTED(Texture);

 private:
  int width = 1, height = 1;
  std::vector<uint8_t> pixels{255, 255, 255, 255};
  uint64_t version = 1;
};

}  // namespace Engine
