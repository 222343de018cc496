/*
 * Checks asset paths in two stages and sorts content files by name. The first stage works on the
 * text alone and yields one normal spelling with forward slashes. The second asks the file system
 * where that path really leads, and expects a path that has passed the first.
 */
#include "engine/content/internal/asset_path.h"

#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

std::optional<std::string> NormalizeAssetPath(std::string_view path, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::string text(path);
  if (text.empty()) return fail("the path is empty");
  if (text.find('\0') != std::string::npos) return fail("the path contains a NUL character");
  if (text.find('\\') != std::string::npos) return fail("path '" + text + "' uses '\\'; separate folders with '/'");
  const fs::path given(text);
  // The extra tests matter on Windows, where "C:x" and "/x" have a root but do not count as
  // absolute.
  if (given.is_absolute() || given.has_root_name() || given.has_root_directory())
    return fail("path '" + text + "' is absolute; paths are relative to the assets folder");
  const fs::path normal = given.lexically_normal();
  if (normal.empty() || normal == ".") return fail("path '" + text + "' names the assets folder itself");
  // Normalising folds inner ".." parts away, so a path that climbs out has them in front:
  // "a/../../b" becomes "../b".
  if (*normal.begin() == "..") return fail("path '" + text + "' leaves the assets folder");
  std::string result = normal.generic_string();
  if (result.ends_with('/')) return fail("path '" + text + "' names a folder, not a file");
  return result;
}

std::optional<std::string> ResolveAssetPath(const std::string& assetsDir, const std::string& assetPath,
                                            std::string* error) {
  std::error_code ec;
  // Weakly canonical accepts a path whose last parts do not exist yet. The root is resolved too,
  // so that a link within its own path does not make every asset look outside.
  const fs::path root = fs::weakly_canonical(fs::path(assetsDir), ec);
  if (ec) {
    if (error) *error = "the assets folder '" + assetsDir + "' cannot be read";
    return std::nullopt;
  }
  const fs::path full = fs::weakly_canonical(root / assetPath, ec);
  if (ec) {
    if (error) *error = "path '" + assetPath + "' cannot be resolved (" + ec.message() + ")";
    return std::nullopt;
  }
  // The lexical check already refused "..": only a link can get here from outside.
  const fs::path relative = full.lexically_relative(root);
  // Comparing by path parts refuses a sibling such as "/assets2/x" for the root "/assets", which a
  // plain text prefix would let through.
  if (relative.empty() || *relative.begin() == "..") {
    if (error) *error = "path '" + assetPath + "' leaves the assets folder through a link";
    return std::nullopt;
  }
  return full.string();
}

ContentFileKind ContentKindOf(std::string_view assetPath) {
  if (assetPath == "project.json") return ContentFileKind::Project;
  // The longer endings must be tested before ".json", which they also match. Only a top-level
  // "project.json" is the project; "sub/project.json" is a data asset.
  if (assetPath.ends_with(".scene.json")) return ContentFileKind::Scene;
  if (assetPath.ends_with(".template.json")) return ContentFileKind::Template;
  if (assetPath.ends_with(".json")) return ContentFileKind::DataAsset;
  return ContentFileKind::Other;
}

}  // namespace Engine
