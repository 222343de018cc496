/*
 * Reads project.json into a ProjectSettings, then installs the result in the engine's shared
 * state: layers, tags, the fixed time step and the list of build scenes. The two halves are
 * separate functions, and LoadProjectSettings runs them in order. Problems inside the file are
 * reported and reading goes on; only a document that cannot be read, or is not an object, stops it
 * before anything is applied.
 */
#include "engine/content/project_settings.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/content/internal/asset_path.h"
#include "engine/content/internal/content_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace Engine {

using nlohmann::json;

namespace {

constexpr const char* PROJECT_FILE = "project.json";

// "levels/forest.scene.json" gives "forest". Without a slash rfind returns npos, and npos + 1
// wraps to 0, so the whole string is taken.
std::string SceneNameOf(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  if (name.ends_with(".scene.json")) name.resize(name.size() - std::string_view(".scene.json").size());
  return name;
}

// Appends to `scenes`; used for the default list and for each build profile.
void ReadScenes(FileContext& file, const json& list, const std::string& pointer,
                std::vector<BuildSceneInfo>& scenes) {
  if (!list.is_array()) {
    file.Report(pointer, "expected a list of scene paths, got " + Describe(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = ChildPointer(pointer, i);
    const json& entry = list[i];
    BuildSceneInfo scene;
    // Points at the entry itself when it is a plain string, at its "path" member when it is an
    // object, and is null when that member is missing.
    const json* path = &entry;
    if (entry.is_object()) {
      const auto given = entry.find("path");
      path = given == entry.end() ? nullptr : &*given;
      if (const auto name = entry.find("name"); name != entry.end() && name->is_string()) scene.name = *name;
    }
    if (!path || !path->is_string()) {
      file.Report(at, "expected a scene path or {\"name\", \"path\"}, got " + Describe(entry));
    } else if (auto normal = ContentAccess::Normalize(file, path->get<std::string>(), at)) {
      if (ContentKindOf(*normal) != ContentFileKind::Scene)
        file.Report(at, "'" + *normal + "' is not a scene file (scene files end in .scene.json)");
      scene.path = *normal;
      if (scene.name.empty()) scene.name = SceneNameOf(*normal);
    }
    // A broken entry keeps its place, so that the build indices after it stay what the designer wrote.
    scenes.push_back(std::move(scene));
  }
}

void ReadProfiles(FileContext& file, const json& profiles, ProjectSettings& settings) {
  if (!profiles.is_object()) {
    file.Report("/buildProfiles", "expected {\"profile name\": [scene paths]}, got " + Describe(profiles));
    return;
  }
  // Indexing the map creates the profile even when its list is invalid. Choosing that profile then
  // gives an empty scene list, not the default one.
  for (const auto& [name, list] : profiles.items())
    ReadScenes(file, list, ChildPointer("/buildProfiles", name), settings.buildProfiles[name]);
}

void ReadGenerated(FileContext& file, const json& list, ProjectSettings& settings) {
  // Returns a pointer into the JSON, or null for a missing, non-string or empty value. The text is
  // copied when the pair is added below.
  const auto text = [](const json& entry, const char* key) -> const std::string* {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() && !found->get_ref<const std::string&>().empty()
               ? &found->get_ref<const std::string&>()
               : nullptr;
  };
  if (!list.is_array()) {
    file.Report("/generatedFiles", "expected a list of {\"files\", \"madeBy\"}, got " + Describe(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string* files = list[i].is_object() ? text(list[i], "files") : nullptr;
    const std::string* madeBy = list[i].is_object() ? text(list[i], "madeBy") : nullptr;
    if (!files || !madeBy) {
      file.Report(ChildPointer("/generatedFiles", i),
                  "expected {\"files\": \"folder/*.ext\", \"madeBy\": \"tool\"}, got " + Describe(list[i]));
      continue;
    }
    settings.generatedFiles.push_back({*files, *madeBy});
  }
}

// A name's position in the list is its layer number: in ["Default", "", "Water"], Water is layer
// 2. A list that is too long is refused whole, leaving the layers as they were.
void ReadLayers(FileContext& file, const json& list, ProjectSettings& settings) {
  if (!list.is_array() || list.size() > Layers::COUNT) {
    file.Report("/layers", fmt::format("expected a list of at most {} layer names (\"\" for unused), got {}",
                                       Layers::COUNT, Describe(list)));
    return;
  }
  // Clears every slot, so a short list or a refused entry leaves unnamed layers and the other
  // names keep their numbers.
  settings.layers = {};
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = ChildPointer("/layers", i);
    if (!list[i].is_string()) {
      file.Report(at, "expected a layer name, got " + Describe(list[i]));
      continue;
    }
    const std::string name = list[i];
    // Empty names may repeat, as they mark unused layers. Any other name must be unique because
    // LayerIndex finds only the first match.
    if (!name.empty() && std::find(settings.layers.begin(), settings.layers.end(), name) != settings.layers.end()) {
      file.Report(at, "layer name '" + name + "' is used twice");
      continue;
    }
    settings.layers[i] = name;
  }
}

// The number of a named layer, or -1. The empty name is refused first, since it would otherwise
// match the first unused slot.
int LayerIndex(const ProjectSettings& settings, const json& name) {
  if (!name.is_string() || name.get_ref<const std::string&>().empty()) return -1;
  for (size_t i = 0; i < settings.layers.size(); ++i)
    if (settings.layers[i] == name.get_ref<const std::string&>()) return static_cast<int>(i);
  return -1;
}

void ReadIgnored(FileContext& file, const json& list, ProjectSettings& settings) {
  if (!list.is_array()) {
    file.Report("/ignoreCollisions", "expected a list of layer pairs [\"A\", \"B\"], got " + Describe(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = ChildPointer("/ignoreCollisions", i);
    const json& pair = list[i];
    if (!pair.is_array() || pair.size() != 2) {
      file.Report(at, "expected a layer pair [\"A\", \"B\"], got " + Describe(pair));
      continue;
    }
    const int a = LayerIndex(settings, pair[0]);
    const int b = LayerIndex(settings, pair[1]);
    if (a < 0 || b < 0) {
      // Names one bad side per pair, the first if both are unknown: for ["Water", "Nope"] with
      // Water defined, the report points at index 1.
      file.Report(ChildPointer(at, a < 0 ? 0 : 1), "unknown layer " + Describe(pair[a < 0 ? 0 : 1]));
      continue;
    }
    settings.ignoredCollisions.emplace_back(a, b);
  }
}

}  // namespace

// Expects fresh settings, because scenes and tags are appended. True means the document could be
// read, not that it had no problems.
bool ReadProjectSettings(Content& content, ProjectSettings& settings) {
  const auto document = ContentAccess::ReadJson(content, PROJECT_FILE, nullptr, "");
  if (!document) return false;
  FileContext file{content, PROJECT_FILE, false};
  if (!document->is_object()) {
    file.Report("", "project settings are an object, got " + Describe(*document));
    return false;
  }
  // Layers first: the collision pairs name them.
  if (const auto layers = document->find("layers"); layers != document->end()) ReadLayers(file, *layers, settings);
  for (const auto& [key, value] : document->items()) {
    if (key == "scenes") {
      ReadScenes(file, value, "/scenes", settings.scenes);
    } else if (key == "buildProfiles") {
      ReadProfiles(file, value, settings);
    } else if (key == "tags") {
      if (!value.is_array()) {
        file.Report("/tags", "expected a list of tag names, got " + Describe(value));
        continue;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string() || value[i].get_ref<const std::string&>().empty()) {
          file.Report(ChildPointer("/tags", i), "expected a tag name, got " + Describe(value[i]));
        } else {
          settings.tags.push_back(value[i]);
        }
      }
    } else if (key == "ignoreCollisions") {
      ReadIgnored(file, value, settings);
    } else if (key == "fixedTimeStep") {
      // Outside this range the fixed loop either stalls the frame or never runs.
      if (!value.is_number() || !(value.get<double>() >= 0.0001 && value.get<double>() <= 1.0)) {
        file.Report("/fixedTimeStep", "expected seconds between 0.0001 and 1, got " + Describe(value));
      } else {
        settings.fixedDeltaSeconds = value.get<float>();
      }
    } else if (key == "generatedFiles") {
      ReadGenerated(file, value, settings);
    } else if (key != "layers") {
      file.Report(ChildPointer("", key), "unknown key '" + key + "'");
    }
  }
  // Takes effect on `content` at once; the other settings wait for ApplyProjectSettings.
  content.SetGeneratedFiles(settings.generatedFiles);
  return true;
}

void ApplyProjectSettings(const ProjectSettings& settings, std::string_view profile) {
  // The loop below only turns collisions off, so a pair ignored by earlier settings can collide
  // again only through this reset.
  Layers::Reset();
  for (int i = 0; i < Layers::COUNT; ++i) Layers::SetName(i, settings.layers[static_cast<size_t>(i)]);
  for (const auto& [a, b] : settings.ignoredCollisions) Layers::SetCollide(a, b, false);
  Tags::Set(settings.tags);
  Time::SetFixedDeltaTime(settings.fixedDeltaSeconds);
  const std::vector<BuildSceneInfo>* list = &settings.scenes;
  if (!profile.empty()) {
    if (const auto found = settings.buildProfiles.find(profile); found != settings.buildProfiles.end()) {
      list = &found->second;
    } else {
      // An unknown profile is not an error: `list` still points at the default scenes.
      Log::Warning("{}: no build profile '{}'; using the default scene list", PROJECT_FILE, profile);
    }
  }
  std::vector<SceneEntry> scenes;
  for (const BuildSceneInfo& scene : *list) {
    // Copied for the callbacks, which the world may run after `settings` is gone; in
    // LoadProjectSettings it is a local variable.
    std::string path = scene.path;
    // Entries with an empty path are passed on too, so build indices match the file. Loading one
    // returns false and preparing it does nothing.
    scenes.push_back(SceneEntry{scene.name,
                                [path] {
                                  if (path.empty()) return false;  // its entry was reported when read
                                  return Content::Current().LoadScene(path);
                                },
                                [path] {
                                  if (!path.empty()) Content::Current().PrepareScene(path);
                                }});
  }
  World::Current().SetBuildScenes(std::move(scenes));
}

// When reading fails nothing is applied, so the layers, tags, time step and build scenes in force
// stay as they are.
bool LoadProjectSettings(std::string_view profile) {
  ProjectSettings settings;
  if (!ReadProjectSettings(Content::Current(), settings)) return false;
  ApplyProjectSettings(settings, profile);
  return true;
}

}  // namespace Engine
