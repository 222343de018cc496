#pragma once
// Content: scenes, templates and data assets read from JSON files under the assets folder, loaded once
// and shared. It lives as a subsystem of the world (Content::Current()), so templates and assets last
// as long as the world that loaded them; a standalone instance (the checker) keeps a cache of its own.
//
// A problem in a file never stops the game: it is logged as a warning "file: JSON pointer: what is
// wrong", counted in Problems(), and the one piece it concerns is left out:
//   - a file that is missing, refused (absolute, outside the assets folder) or not valid JSON loads
//     nothing (scene: no objects; template or asset: null);
//   - an object entry that is not an object, or an instance of a template that cannot be loaded or
//     contains itself, is skipped with its children;
//   - a component of an unknown type is skipped; the object keeps its other components;
//   - a field that is unknown, of the wrong kind, or refers to something that does not exist keeps
//     the default value its type gives it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/project_settings.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Engine {

/// Makes an asset from a non-JSON file. `absolutePath` is where to read it; `assetPath` is its name
/// relative to the assets folder. Returns null (having logged why) when the file cannot be used.
using AssetLoader =
    std::function<std::unique_ptr<Asset>(const std::string& absolutePath, const std::string& assetPath)>;

class Content final : public Subsystem {
 public:
  /// Uses DefaultAssetsDir().
  Content();
  explicit Content(std::string assetsDir);
  ~Content() override;
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  /// The content subsystem of the running world.
  static Content& Current();
  /// The folder new Content instances read from; the build's assets folder until set.
  static const std::string& DefaultAssetsDir();
  static void SetDefaultAssetsDir(std::string assetsDir);
  /// Makes assets of files with `extension` (".png", ".wav"; case-insensitive). ".json" is the
  /// engine's own and cannot be taken.
  static void RegisterLoader(std::string extension, AssetLoader loader);

  const std::string& AssetsDir() const { return assetsDir; }

  /// Builds the scene file's objects into the running world and wakes them (Awake/OnEnable run after
  /// every field and reference of the file is set). False when any problem was reported.
  bool LoadScene(std::string_view scenePath);
  /// The same from text, as if it were the file `scenePath` (tests, fuzzing).
  bool LoadSceneFromText(std::string_view scenePath, std::string_view text);
  /// Loads every template the scene file places, so that building the scene later only clones them.
  /// Builds no object of the scene itself; a problem with the file is reported as its build reports it.
  void PrepareScene(std::string_view scenePath);
  /// The same from text, as if it were the file `scenePath`.
  void PrepareSceneFromText(std::string_view scenePath, std::string_view text);
  /// Builds the scene without waking it and removes it again: only the problems remain (the checker).
  bool CheckScene(std::string_view scenePath);
  /// Builds the scene from text under a sleeping root and returns that root, owned by the world: no
  /// component wakes, so the objects are exactly what the file says. Null when the text is no scene.
  GameObject* BuildSceneAsleep(std::string_view scenePath, std::string_view text);

  /// The template root of a "*.template.json" file, loaded once; null when it cannot be loaded.
  /// Owned by the world; clone it with World::Instantiate.
  GameObject* LoadTemplate(std::string_view templatePath);
  /// The path `root` was loaded from, when it is the root of a template of this cache; else null.
  const std::string* TemplatePathOf(const GameObject& root) const;
  /// A clone of the template, woken under `parent` (null: scene root); null when it cannot be loaded.
  GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);

  /// The data asset (JSON) or loader-made asset at `assetPath`, loaded once; owned by this cache.
  Asset* LoadAsset(std::string_view assetPath);
  /// The asset when it is a T; null (with a warning) when it is missing or of another type.
  template <class T>
  T* LoadAsset(std::string_view assetPath) {
    return static_cast<T*>(CheckedAsset(LoadAsset(assetPath), TypeOf<T>(), assetPath));
  }

  /// Reads the JSON `text` into `record`, an object of the reflected struct `type`, by the rules of data
  /// asset fields; `source` names the text in messages ("source: pointer: problem"). Members the text
  /// leaves out keep the record's values; members beyond the type's fields are logged and ignored.
  /// False when any problem was reported (the record may then be partly read).
  bool ReadRecord(std::string_view source, std::string_view text, const TypeInfo& type, void* record);

  /// The files the build makes (from project.json), so that a missing one says how it is made.
  void SetGeneratedFiles(std::vector<GeneratedFiles> files) { generatedFiles = std::move(files); }
  /// "file 'sounds/shot.wav' not found", and for a file the build makes, by what.
  std::string MissingFile(std::string_view assetPath) const;

  /// Every problem reported since the last ClearProblems(), as logged.
  const std::vector<std::string>& Problems() const { return problems; }
  void ClearProblems() { problems.clear(); }

  /// Logs and records one problem; `pointer` is a JSON pointer into `file` (empty: the whole file).
  void Report(std::string_view file, std::string_view pointer, std::string_view message);

 private:
  friend struct ContentAccess;

  struct TemplateEntry {
    Ref<GameObject> root;
    bool loading = false;
    bool failed = false;
  };

  Asset* CheckedAsset(Asset* asset, const TypeInfo& type, std::string_view assetPath);
  /// With `keptHolder`, the sleeping holder the objects were built under is handed out instead of destroyed.
  bool BuildScene(std::string_view scenePath, const std::string* text, bool wake, GameObject** keptHolder = nullptr);
  void PrepareScene(std::string_view scenePath, const std::string* text);

  std::string assetsDir;
  std::unordered_map<std::string, TemplateEntry> templates;
  std::vector<std::string> templateStack;                          ///< templates being built, outermost first
  std::unordered_map<std::string, std::unique_ptr<Asset>> assets;  ///< null: failed to load
  std::vector<std::unique_ptr<Asset>> inlineAssets;                ///< written where they are used
  std::vector<std::string> problems;
  std::vector<GeneratedFiles> generatedFiles;
};

}  // namespace Engine
