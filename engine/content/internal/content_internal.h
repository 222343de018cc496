#pragma once
// Shared by the content readers: the state of one file being read, and the JSON-facing functions.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/reflection.h"

namespace Engine {

/// Deeper content than this is refused instead of risking the stack on hostile files.
constexpr int MAX_CONTENT_DEPTH = 64;

/// One file being read: where problems go and the local ids declared in it.
struct FileContext {
  FileContext(Content& owner, std::string path, bool withLocalIds = true)
      : content(owner), file(std::move(path)), localIds(withLocalIds) {}

  Content& content;
  std::string file;
  bool localIds = true;  ///< scenes and templates have them; data assets do not
  /// Records from outside (remote configuration) may carry members a newer sender added: those are
  /// logged and skipped instead of counting as problems.
  bool unknownFieldsIgnored = false;
  /// A number outside its field's range takes the nearest value in range, with a warning, instead of
  /// being a problem: for records where one bad number must not cost the rest.
  bool outOfRangeHeld = false;
  std::unordered_map<std::string, Object*> ids;
  int problems = 0;

  void Report(std::string_view pointer, std::string_view message) {
    ++problems;
    content.Report(file, pointer, message);
  }
};

/// `pointer` extended by one key or index, escaped as JSON pointers require.
std::string ChildPointer(const std::string& pointer, std::string_view key);
std::string ChildPointer(const std::string& pointer, size_t index);
/// "a string", "an array of 2", "2.5": how a wrong value looked, for messages.
std::string Describe(const nlohmann::json& value);

/// Reads `json` into the field value at `value` (of `type`); false, with the value untouched or
/// partly set to defaults, when it does not fit. Every problem is reported.
bool ReadValue(FileContext& file, const ValueType& type, void* value, const nlohmann::json& json,
               const std::string& pointer, int depth = 0);
/// Reads the keys of `object` as fields of `type` in `owner` (an Object* for objects, the struct
/// itself otherwise); keys in `reserved` are skipped.
void ReadFields(FileContext& file, const TypeInfo& type, void* owner, const nlohmann::json& object,
                const std::string& pointer, std::initializer_list<std::string_view> reserved, int depth = 0);
/// The object a reference entry ({"id", "path"?} or {"template"}) names; null for JSON null. False
/// when it names nothing that exists.
bool ResolveObjectRef(FileContext& file, const nlohmann::json& json, const std::string& pointer, Object*& out);

/// Access to the caches for the readers.
struct ContentAccess {
  /// The normal form of `path`, or nothing with the problem reported at `pointer` in `site`.
  static std::optional<std::string> Normalize(FileContext& site, std::string_view path, const std::string& pointer);
  /// The parsed file; nothing when it is missing (reported at `site`) or invalid (reported against
  /// the file itself). A null `site` reports a missing file against the file itself.
  static std::optional<nlohmann::json> ReadJson(Content& content, const std::string& assetPath, FileContext* site,
                                                const std::string& pointer);
  /// A template to place an instance of; refuses one that is being built (it would contain itself).
  static GameObject* TemplateForInstance(FileContext& site, std::string_view path, const std::string& pointer);
  /// A template a field refers to; one being built is fine (it will be complete before use).
  static GameObject* TemplateForReference(FileContext& site, std::string_view path, const std::string& pointer);
  static Asset* AssetForReference(FileContext& site, std::string_view path, const std::string& pointer);
  /// An asset written out in full where it is used ({"madeAtRunTime": type, "name": ..., fields...}, as
  /// a scene dump writes one that code made), owned by the cache; null when its type is no asset type.
  static Asset* InlineAsset(FileContext& site, const nlohmann::json& node, const std::string& pointer);
};

/// Builds the objects of a scene file's "objects" array under `holder`; returns the roots made.
std::vector<GameObject*> BuildSceneObjects(FileContext& file, const nlohmann::json& scene, Transform* holder);
/// Builds a template file's object as a template root; null when the file's root cannot be built.
/// `onRoot` sees the root as soon as it exists, before its children are built.
GameObject* BuildTemplateRoot(FileContext& file, const nlohmann::json& root, std::string_view defaultName,
                              const std::function<void(GameObject*)>& onRoot);
/// Fills a data asset's fields from its document (the "type" key is skipped).
void ReadAssetFields(FileContext& file, Asset& asset, const nlohmann::json& document);

}  // namespace Engine
