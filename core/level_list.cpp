/*
 * Turns a folder of level templates into an ordered listing and into scenes. Read filters the file
 * names, orders them by number and notes numbering problems while keeping the valid levels;
 * AppendSceneModeScenes wraps each listed path in a scene whose text is composed when that scene
 * is loaded or prepared.
 */
#include "core/level_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/content/content.h"
#include "engine/core/world.h"

namespace LevelList {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PREFIX = "level";
constexpr std::string_view SUFFIX = ".template.json";

// Accepts a plain positive integer between prefix and suffix: "level12.template.json" gives 12,
// while "level012", "level1a" and "level0" with the same suffix, or a number too big for an int,
// give nothing.
std::optional<int> LevelNumber(std::string_view fileName) {
  if (!fileName.starts_with(PREFIX) || !fileName.ends_with(SUFFIX)) return std::nullopt;
  const std::string_view digits = fileName.substr(PREFIX.size(), fileName.size() - PREFIX.size() - SUFFIX.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number < 1 ||
      digits.front() == '0')
    return std::nullopt;
  return number;
}

}  // namespace

Listing Read(const std::string& assetsDir) {
  Listing listing;
  std::map<int, std::string> byNumber;
  std::error_code error;
  const fs::path folder = fs::path(assetsDir) / FOLDER;
  std::vector<std::string> names;
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
  // Directory order is unspecified; sorting lists the problems in a stable order. Play order comes
  // from the map's integer keys, which put 2 before 10.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = fmt::format("{}/{}", FOLDER, name);
    const std::optional<int> number = LevelNumber(name);
    if (!number) {
      listing.problems.push_back({path, "not a level; name level templates levelN.template.json"});
    } else if (!byNumber.emplace(*number, path).second) {
      listing.problems.push_back({path, fmt::format("level {} is already {}", *number, byNumber[*number])});
    }
  }
  // With levels 1, 2 and 4, file 4 is reported because 3 was expected, and plays as level 3.
  // Expecting 5 next reports a gap once, not for each later file.
  int expected = 1;
  for (const auto& [number, path] : byNumber) {
    if (number != expected)
      listing.problems.push_back({path, fmt::format("is level {} but there is no level{}.template.json; it plays as level {}",
                                                    number, expected, listing.templates.size() + 1)});
    expected = number + 1;
    listing.templates.push_back(path);
  }
  if (byNumber.empty()) listing.problems.push_back({std::string(FOLDER), "no level templates; the game needs one"});
  return listing;
}

std::string SceneModeSceneText(std::string_view levelTemplate) {
  return fmt::format(R"({{"objects": [{{"template": "{}"}}, {{"template": "{}"}}]}})", SCENE_MODE_SETUP,
                     levelTemplate);
}

void AppendSceneModeScenes(Engine::World& world) {
  std::vector<Engine::SceneEntry> scenes;
  // The existing entries are copied to the front, so their build indices stay the same.
  for (int i = 0; i < world.SceneCount(); ++i) scenes.push_back(*world.GetBuildScene(i));
  const Listing listing = Read(Engine::Content::Current().AssetsDir());
  for (size_t i = 0; i < listing.templates.size(); ++i) {
    // Captured by value below, because the listing is gone once this function returns.
    const std::string path = listing.templates[i];
    scenes.push_back(Engine::SceneEntry{
        fmt::format("Level{}", i + 1),
        [path] { return Engine::Content::Current().LoadSceneFromText(path, SceneModeSceneText(path)); },
        [path] { Engine::Content::Current().PrepareSceneFromText(path, SceneModeSceneText(path)); }});
  }
  world.SetBuildScenes(std::move(scenes));
}

}  // namespace LevelList
