#include "engine/content/resources.h"

#include <filesystem>

#include "engine/content/internal/asset_path.h"
#include "engine/content/internal/content_internal.h"
#include "engine/core/log.h"

namespace Engine {

namespace fs = std::filesystem;

Asset* Resources::Load(std::string_view name) {
  Content& content = Content::Current();
  std::string error;
  const auto base = NormalizeAssetPath(std::string(FOLDER) + "/" + std::string(name), &error);
  if (!base || !base->starts_with(std::string(FOLDER) + "/")) {
    Log::Warning("resource '{}': {}", name, base ? "the name leaves the resources folder" : error);
    return nullptr;
  }
  // A file named exactly (with its extension) comes first, then the JSON data asset, then any file
  // of the same stem that a registered loader reads.
  const fs::path folder = fs::path(content.AssetsDir()) / fs::path(*base).parent_path();
  const std::string stem = fs::path(*base).filename().string();
  std::error_code ec;
  if (fs::is_regular_file(fs::path(content.AssetsDir()) / *base, ec) && fs::path(*base).has_extension())
    return content.LoadAsset(*base);
  if (fs::is_regular_file(folder / (stem + ".json"), ec)) return content.LoadAsset(*base + ".json");
  // Stepped with an error code: the range-for's increment throws on a folder that fails mid-way.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& file = it->path();
    if (it->is_regular_file(ec) && file.stem() == stem &&
        ContentKindOf(file.filename().string()) == ContentFileKind::Other)
      return content.LoadAsset((fs::path(*base).parent_path() / file.filename()).generic_string());
  }
  Log::Warning("resource '{}' not found under {}/{}", name, content.AssetsDir(), FOLDER);
  return nullptr;
}

Asset* Resources::LoadAs(std::string_view name, const TypeInfo& type) {
  Asset* asset = Load(name);
  return asset && asset->GetType().IsA(type) ? asset : nullptr;
}

}  // namespace Engine
