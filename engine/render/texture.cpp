/*
 * Keeps pictures as RGBA bytes in memory, from a file or from pixels handed over. LoadFromFile
 * decodes and passes the bytes to FromPixels, which goes through SetPixels, where the size is
 * checked and the version raised. A static initializer registers the loader that sends .png
 * content down the same path.
 */
#include "engine/render/texture.h"

#include "engine/content/content.h"

#include <stb_image.h>

#include "engine/core/log.h"

namespace Engine {

REFLECT_TYPE(Texture) { type.Field("repeat", &Texture::repeat).Field("smooth", &Texture::smooth); }

std::unique_ptr<Texture> Texture::LoadFromFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // GL's first row is the bottom one.
  stbi_set_flip_vertically_on_load_thread(1);
  // The final 4 asks for four channels whatever the file holds, which is why the copy below counts
  // w * h * 4 bytes.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Warning("{}: texture could not be read: {}", path, stbi_failure_reason());
    return nullptr;
  }
  std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  auto texture = FromPixels(w, h, std::move(rgba));
  texture->SetPath(path);
  return texture;
}

std::unique_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba, std::string name) {
  auto texture = Asset::Make<Texture>(std::move(name));
  texture->SetPixels(width, height, std::move(rgba));
  return texture;
}

// Made on the first call and shared by all callers, who must not delete it; a default Texture
// already holds one white pixel.
Texture* Texture::White() {
  static std::unique_ptr<Texture> white = Asset::Make<Texture>("White");
  return white.get();
}

void Texture::SetPixels(int newWidth, int newHeight, std::vector<uint8_t> rgba) {
  // A 2 x 2 picture needs exactly 16 bytes. A mismatch still replaces the old pixels, with one
  // white pixel, and still raises the version.
  if (newWidth <= 0 || newHeight <= 0 ||
      rgba.size() != static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4) {
    Log::Warning("texture '{}': {} bytes do not make {} x {} RGBA pixels; using white", GetName(), rgba.size(),
                 newWidth, newHeight);
    newWidth = newHeight = 1;
    rgba = {255, 255, 255, 255};
  }
  width = newWidth;
  height = newHeight;
  pixels = std::move(rgba);
  ++version;
}

}  // namespace Engine

namespace Engine {
namespace {

// PNG files under assets/ become textures wherever content refers to them.
[[maybe_unused]] const bool textureLoaderRegistered = [] {
  Content::RegisterLoader(".png", [](const std::string& absolutePath, const std::string&) -> std::unique_ptr<Asset> {
    return Texture::LoadFromFile(absolutePath);
  });
  return true;
}();

}  // namespace
}  // namespace Engine
