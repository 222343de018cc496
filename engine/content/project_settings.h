#pragma once
// The project settings in assets/project.json: the build list of scenes, tags, the 32 layer names,
// the pairs of layers that do not collide, and the fixed time step. A build profile is a named build
// list used instead of the default one (a game built one scene per level numbers its scenes apart).

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/layers.h"

namespace Engine {

class Content;

struct BuildSceneInfo {
  std::string name;
  std::string path;  ///< relative to the assets folder
};

/// Files the build makes into the assets folder (not kept with the content), so that a missing one
/// is explained: "sounds/*.wav" made by "tools/sfx (sfx-gen)".
struct GeneratedFiles {
  std::string files;   ///< a pattern relative to the assets folder; '*' matches within one folder
  std::string madeBy;  ///< the tool, as a developer finds it
};

struct ProjectSettings {
  std::vector<BuildSceneInfo> scenes;  ///< by build index
  std::map<std::string, std::vector<BuildSceneInfo>, std::less<>> buildProfiles;
  std::vector<std::string> tags;
  std::array<std::string, Layers::COUNT> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  std::vector<std::pair<int, int>> ignoredCollisions;  ///< layer pairs that never touch
  float fixedDeltaSeconds = 0.02f;
  std::vector<GeneratedFiles> generatedFiles;
};

/// Reads project.json from the content's folder into `settings`, and tells the content which files the
/// build makes (Content::SetGeneratedFiles). Problems are reported through the content; a broken entry
/// keeps its default. False when the file cannot be read at all.
bool ReadProjectSettings(Content& content, ProjectSettings& settings);

/// Sets layers, the collision matrix, tags and the fixed step, and gives the running world a build
/// list whose entries build each scene from its file through Content::Current(): the list of the
/// build profile `profile` when given (a missing profile warns and keeps the default list).
void ApplyProjectSettings(const ProjectSettings& settings, std::string_view profile = {});

/// Reads and applies project.json of the running world's content; false when it could not be read.
bool LoadProjectSettings(std::string_view profile = {});

}  // namespace Engine
