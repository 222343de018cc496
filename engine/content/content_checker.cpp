#include "engine/content/content_checker.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/content/internal/asset_path.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"

namespace Engine {

namespace fs = std::filesystem;

ContentCheck FindContentProblems(const std::string& assetsDir, const std::function<void(Content&)>& gameChecks) {
  std::error_code ec;
  if (!fs::is_directory(assetsDir, ec)) return {.problems = {assetsDir + ": not a folder"}};
  std::unique_ptr<World> ownWorld;
  if (!World::Exists()) ownWorld = std::make_unique<World>();
  Content content(assetsDir);

  // Scenes and templates name tags and layers, so the project's own must be in force while checking;
  // what was in force before comes back afterwards.
  const std::vector<std::string> oldTags = Tags::All();
  std::array<std::string, Layers::COUNT> oldLayers;
  for (int i = 0; i < Layers::COUNT; ++i) oldLayers[static_cast<size_t>(i)] = Layers::LayerToName(i);
  ProjectSettings settings;
  if (ReadProjectSettings(content, settings)) {
    for (const BuildSceneInfo& scene : settings.scenes)
      if (!scene.path.empty() && !fs::is_regular_file(fs::path(assetsDir) / scene.path, ec))
        content.Report("project.json", "/scenes", "scene file '" + scene.path + "' not found");
    for (int i = 0; i < Layers::COUNT; ++i) Layers::SetName(i, settings.layers[static_cast<size_t>(i)]);
    Tags::Set(settings.tags);
  }

  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(assetsDir, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), assetsDir, ec).generic_string());
  }
  std::sort(files.begin(), files.end());
  ContentCheck result;
  for (const std::string& file : files) {
    switch (ContentKindOf(file)) {
      case ContentFileKind::Project:
        continue;
      case ContentFileKind::Scene:
        content.CheckScene(file);
        break;
      case ContentFileKind::Template:
        content.LoadTemplate(file);
        break;
      case ContentFileKind::DataAsset:
        content.LoadAsset(file);
        break;
      case ContentFileKind::Other:
        // Files no loader reads (this guide, notes, licences) are not content; fonts are opened by the
        // renderer itself, which falls back to the system's when one is unreadable.
        if (file.ends_with(".md") || file.ends_with(".txt") || file.ends_with(".ttf")) continue;
        content.LoadAsset(file);
        break;
    }
    ++result.filesChecked;
  }
  if (gameChecks) gameChecks(content);

  for (int i = 0; i < Layers::COUNT; ++i) Layers::SetName(i, oldLayers[static_cast<size_t>(i)]);
  Tags::Set(oldTags);
  result.problems = content.Problems();
  return result;
}

int CheckContent(const std::string& assetsDir, std::ostream& out, const std::function<void(Content&)>& gameChecks) {
  const ContentCheck check = FindContentProblems(assetsDir, gameChecks);
  for (const std::string& problem : check.problems) out << problem << "\n";
  const int count = static_cast<int>(check.problems.size());
  // A folder that is not there is one line, with nothing checked to sum up.
  if (check.filesChecked == 0 && count > 0) return count;
  out << check.filesChecked << " files checked, " << count << (count == 1 ? " problem" : " problems") << "\n";
  return count;
}

}  // namespace Engine
