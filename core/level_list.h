#pragma once
// Where the game's levels come from: every "levelN.template.json" in one folder, played in the order of
// N. Both level modes read this one list, so adding a level is adding one file.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace LevelList {

inline constexpr std::string_view FOLDER = "templates/levels";
/// What scene mode builds beside each level: camera, light, scene managers and screens.
inline constexpr std::string_view SCENE_MODE_SETUP = "templates/gameplay/gameplay.template.json";

struct Problem {
  std::string file;  ///< relative to the assets folder
  std::string message;
};

struct Listing {
  std::vector<std::string> templates;  ///< relative to the assets folder, level 1 first
  /// What breaks the numbering: a name that is not levelN.template.json, a number used twice, a gap.
  /// The levels listed still play; the content checker reports these.
  std::vector<Problem> problems;
};

/// The level templates under `assetsDir`/FOLDER.
Listing Read(const std::string& assetsDir);

/// The scene that scene mode loads for one level: the shared set-up and the level's template.
std::string SceneModeSceneText(std::string_view levelTemplate);

/// Appends one scene per level of the running content to the world's build list, after the scenes
/// that are not levels.
void AppendSceneModeScenes(Engine::World& world);

}  // namespace LevelList
