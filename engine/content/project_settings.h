#pragma once
// The project settings in assets/project.json: the build list of scenes, tags, the 32 layer names,
// the pairs of layers that do not collide, and the fixed time step.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/layers.h"

namespace Engine {

class Content;

struct BuildSceneInfo {
  std::string name;
  std::string path;  ///< relative to the assets folder
};

struct ProjectSettings {
  std::vector<BuildSceneInfo> scenes;  ///< by build index
  std::vector<std::string> tags;
  std::array<std::string, Layers::COUNT> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  std::vector<std::pair<int, int>> ignoredCollisions;  ///< layer pairs that never touch
  float fixedDeltaSeconds = 0.02f;
};

/// Reads project.json from the content's folder into `settings`. Problems are reported through the
/// content; a broken entry keeps its default. False when the file cannot be read at all.
bool ReadProjectSettings(Content& content, ProjectSettings& settings);

/// Sets layers, the collision matrix, tags and the fixed step, and gives the running world a build
/// list whose entries build each scene from its file through Content::Current().
void ApplyProjectSettings(const ProjectSettings& settings);

/// Reads and applies project.json of the running world's content; false when it could not be read.
bool LoadProjectSettings();

}  // namespace Engine
