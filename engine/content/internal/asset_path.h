#pragma once
// Paths inside the assets folder. Every path that content names (templates, data assets, scenes,
// resources) goes through here first, so that no content file can make the game read outside it.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// The path in normal form ("a/b.json"), or nothing with `error` set when it is empty, absolute,
/// uses backslashes or climbs out of the assets folder with "..".
std::optional<std::string> NormalizeAssetPath(std::string_view path, std::string* error);

/// `assetPath` (already normalized) under `assetsDir`, or nothing with `error` set when a symbolic
/// link inside the folder leads out of it.
std::optional<std::string> ResolveAssetPath(const std::string& assetsDir, const std::string& assetPath,
                                            std::string* error);

/// What the file is, by its name: "project.json", "*.scene.json", "*.template.json", other "*.json"
/// (a data asset), or anything else (left to a registered loader).
enum class ContentFileKind { Project, Scene, Template, DataAsset, Other };
ContentFileKind ContentKindOf(std::string_view assetPath);

}  // namespace Engine
