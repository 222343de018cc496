/*
 * Turns files under the assets folder into live scenes, templates and assets, and keeps templates
 * and file assets in maps keyed by normalized path. The public calls normalize their path, then go
 * through BuildScene or ContentAccess; while one file is being read, its references lead back into
 * ContentAccess, so loading is recursive. The maps therefore record work in progress as well as
 * results: a template can be loading, failed or done, and a null asset slot means a failed load.
 * Trouble with a file ends in a line passed to Report and a null or false result. The default
 * folder and the loader table belong to the process, while everything else belongs to one Content.
 */
#include "engine/content/content.h"

#include <fmt/format.h>
#include <fnmatch.h>

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/internal/asset_path.h"
#include "engine/content/internal/content_internal.h"
#include "engine/core/log.h"
#include "engine/core/name_suggestion.h"

namespace Engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A function-local static is built on first use, so code that runs during static initialization
// can already read or set the folder.
std::string& DefaultDir() {
  static std::string dir = RS_ASSETS_DIR;
  return dir;
}

// Shared by all Content instances. Keys are lower case with a leading dot, as RegisterLoader
// writes them, and lookups must use the same form.
std::unordered_map<std::string, AssetLoader>& Loaders() {
  static std::unordered_map<std::string, AssetLoader> loaders;
  return loaders;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can give for non-ASCII bytes.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

/// "guns/gun1.json" -> "gun1", "barrel.template.json" -> "barrel".
std::string StemOf(const std::string& assetPath) {
  std::string name = fs::path(assetPath).filename().string();
  // The longer suffixes must come first: with ".json" in front, "barrel.template.json" would
  // become "barrel.template".
  for (std::string_view suffix : {".template.json", ".scene.json", ".json"})
    if (name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
  // Other files lose just their last extension: "sounds/shot.wav" gives "shot".
  return fs::path(name).stem().string();
}

/// Whether the file is there; a name the system refuses (a part too long, say) is simply not there.
bool FileExists(const Content& content, const std::string& assetPath) {
  // The error_code overload returns false instead of throwing. Callers use the answer to tell a
  // missing file, which may be tried again, from a broken one, which is remembered as failed.
  std::error_code ec;
  return fs::exists(fs::path(content.AssetsDir()) / assetPath, ec);
}

// Parse failures are reported against the file that holds the text, whoever asked for it, and come
// back as nullopt. The last two arguments of json::parse turn exceptions on and let comments
// through.
std::optional<json> ParseJson(Content& content, const std::string& assetPath, std::string_view text) {
  try {
    // Comments are allowed: designers leave notes in their files.
    return json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const json::parse_error& e) {
    // The library's text already says "parse error at line L, column C: why"; keep the place and why.
    std::string what = e.what();
    const size_t at = what.find("line ");
    const size_t column = what.find("column ", at == std::string::npos ? 0 : at);
    const size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    if (at != std::string::npos && colon != std::string::npos) {
      content.Report(assetPath, what.substr(at, colon - at), "invalid JSON: " + what.substr(colon + 2));
    } else {
      // Without a recognizable place the library's whole text is kept, so nothing is lost if its
      // wording differs.
      content.Report(assetPath, "", "invalid JSON: " + what);
    }
  } catch (const json::exception& e) {
    content.Report(assetPath, "", std::string("invalid JSON: ") + e.what());
  }
  return std::nullopt;
}

}  // namespace

Content::Content() : Content(DefaultDir()) {}

Content::Content(std::string dir) : assetsDir(std::move(dir)) {}

Content::~Content() {
  // A standalone cache takes its templates with it; the world's own has already torn them down.
  if (!World::Exists()) return;
  // The null test passes over entries that have no live root, such as a template whose file was
  // not found.
  for (auto& [path, entry] : templates)
    if (GameObject* root = entry.root.Get()) World::Current().DestroyImmediate(root);
}

std::string Content::MissingFile(std::string_view assetPath) const {
  std::string message = fmt::format("file '{}' not found", assetPath);
  const std::string path(assetPath);
  for (const GeneratedFiles& generated : generatedFiles)
    if (fnmatch(generated.files.c_str(), path.c_str(), FNM_PATHNAME) == 0)
      return message + fmt::format(": it is made by the build ({}); build the game once (./play or tools/build)",
                                   generated.madeBy);
  return message;
}

Content& Content::Current() { return World::Current().GetSubsystem<Content>(); }

const std::string& Content::DefaultAssetsDir() { return DefaultDir(); }

// Content instances that already exist keep their folder, because the constructor took its own
// copy.
void Content::SetDefaultAssetsDir(std::string dir) { DefaultDir() = std::move(dir); }

void Content::RegisterLoader(std::string extension, AssetLoader loader) {
  // Lowering and adding the dot come before the ".json" test, so "JSON" and ".Json" are refused
  // too. "PNG" ends up as ".png".
  extension = Lower(std::move(extension));
  if (!extension.starts_with('.')) extension.insert(extension.begin(), '.');
  assert(extension != ".json" && "JSON files are read by the engine itself");
  // With asserts compiled out, the registration is dropped here and the engine's own reading of
  // JSON stays in force.
  if (extension == ".json") return;
  // Registering an extension a second time replaces the earlier loader.
  Loaders()[extension] = std::move(loader);
}

// Duplicates are found by comparing the whole formatted line, so the same message at another
// pointer counts as a new problem. ClearProblems() also empties this memory, after which a
// repeated problem is logged again.
void Content::Report(std::string_view file, std::string_view pointer, std::string_view message) {
  std::string line = fmt::format("{}: {}: {}", file, pointer.empty() ? "(root)" : pointer, message);
  // A file read again (a template placed by many files, a scene rebuilt) repeats its problems; one
  // report of each says all there is.
  if (std::find(problems.begin(), problems.end(), line) != problems.end()) return;
  Log::Warning("{}", line);
  problems.push_back(std::move(line));
}

// Opens no file: the source is just a label for messages. The result depends on this read alone,
// since the FileContext is new and starts its own count; problems already held by the cache do not
// make it false.
bool Content::ReadRecord(std::string_view source, std::string_view text, const TypeInfo& type, void* record) {
  const std::string name(source);
  const auto document = ParseJson(*this, name, text);
  if (!document) return false;
  FileContext file{*this, name, false};
  file.unknownFieldsIgnored = true;
  file.outOfRangeHeld = true;
  if (!document->is_object()) {
    file.Report("", fmt::format("expected an object of {}'s fields, got {}", type.shortName, Describe(*document)));
    return false;
  }
  ReadFields(file, type, record, *document, "", {});
  return file.problems == 0;
}

// ---- scenes -----------------------------------------------------------------------------------------

bool Content::LoadScene(std::string_view scenePath) { return BuildScene(scenePath, nullptr, true); }

bool Content::LoadSceneFromText(std::string_view scenePath, std::string_view text) {
  // BuildScene takes a pointer to a std::string, where null means "read the file", so the view
  // needs a string of its own that lives through the call.
  const std::string copy(text);
  return BuildScene(scenePath, &copy, true);
}

void Content::PrepareScene(std::string_view scenePath) { PrepareScene(scenePath, nullptr); }

void Content::PrepareSceneFromText(std::string_view scenePath, std::string_view text) {
  const std::string copy(text);
  PrepareScene(scenePath, &copy);
}

// Walks the raw JSON and loads the templates it names without creating the scene's objects.
// Entries of the wrong shape are passed over silently here. A parse error is reported now, and the
// identical line from the later build is dropped by Report.
void Content::PrepareScene(std::string_view scenePath, const std::string* text) {
  const auto path = NormalizeAssetPath(scenePath, nullptr);
  if (!path) return;  // the build reports it
  const auto document = text ? ParseJson(*this, *path, *text) : ContentAccess::ReadJson(*this, *path, nullptr, "");
  if (!document || !document->is_object()) return;
  const auto objects = document->find("objects");
  if (objects == document->end() || !objects->is_array()) return;
  FileContext file{*this, *path};
  // The same places the builder names, so that a template that cannot be loaded is reported once.
  const std::function<void(const json&, const std::string&, int)> visit = [&](const json& entry,
                                                                              const std::string& pointer, int depth) {
    // Bounds the recursion on deeply nested files. Top-level entries have depth 0, so depths up to
    // and including MAX_CONTENT_DEPTH are visited.
    if (depth > MAX_CONTENT_DEPTH || !entry.is_object()) return;
    // The returned root is not needed; the call is made to fill the template cache. The walk still
    // goes on into this entry's own children, which may place further templates.
    if (const auto placed = entry.find("template"); placed != entry.end() && placed->is_string())
      ContentAccess::TemplateForInstance(file, placed->get_ref<const std::string&>(),
                                         ChildPointer(pointer, "template"));
    const auto children = entry.find("children");
    if (children == entry.end() || !children->is_array()) return;
    const std::string at = ChildPointer(pointer, "children");
    // The first child of the third top-level object is visited with the pointer
    // "/objects/2/children/0".
    for (size_t i = 0; i < children->size(); ++i) visit((*children)[i], ChildPointer(at, i), depth + 1);
  };
  for (size_t i = 0; i < objects->size(); ++i) visit((*objects)[i], ChildPointer("/objects", i), 0);
}

// With neither waking nor a kept holder, BuildScene destroys the holder together with all that was
// built under it.
bool Content::CheckScene(std::string_view scenePath) { return BuildScene(scenePath, nullptr, false); }

GameObject* Content::BuildSceneAsleep(std::string_view scenePath, std::string_view text) {
  const std::string copy(text);
  // Stays null when BuildScene returns before making a holder, that is, when the path is refused
  // or the text does not parse. Lesser problems still give a holder, because the bool result is
  // not looked at.
  GameObject* holder = nullptr;
  BuildScene(scenePath, &copy, false, &holder);
  return holder;
}

// Common path for loading, checking and building asleep. A null text means the file is read. The
// result is false after any problem, yet the objects that could be built are kept and woken, so
// false does not mean that nothing was loaded.
bool Content::BuildScene(std::string_view scenePath, const std::string* text, bool wake, GameObject** keptHolder) {
  std::string error;
  const auto path = NormalizeAssetPath(scenePath, &error);
  if (!path) {
    Report(scenePath, "", error);
    return false;
  }
  const auto document = text ? ParseJson(*this, *path, *text) : ContentAccess::ReadJson(*this, *path, nullptr, "");
  if (!document) return false;
  FileContext file{*this, *path};
  // Everything is built under a sleeping holder, so that no Awake runs before the whole file is read.
  GameObject* holder = GameObject::CreateDormant("(loading " + *path + ")");
  // Held as Refs rather than raw pointers because waking one root runs component code, which may
  // destroy another root still waiting in this list.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* root : BuildSceneObjects(file, *document, holder->GetTransform())) roots.emplace_back(root);
  if (wake) {
    // Leaving the sleeping holder is what wakes a root. Each one is checked just before its move:
    // an Awake that ran earlier in this loop may have destroyed it or put it under another parent,
    // and that must not be undone.
    for (auto& ref : roots)
      if (GameObject* root = ref.Get(); root && root->GetTransform()->GetParent() == holder->GetTransform())
        root->GetTransform()->SetParent(nullptr, false);
  }
  if (keptHolder) {
    *keptHolder = holder;
  } else {
    // Has to come after the loop above, since whatever is still under the holder is destroyed with
    // it.
    World::Current().DestroyImmediate(holder);
  }
  return file.problems == 0;
}

// ---- templates --------------------------------------------------------------------------------------

GameObject* Content::LoadTemplate(std::string_view templatePath) {
  std::string error;
  const auto path = NormalizeAssetPath(templatePath, &error);
  if (!path) {
    Report(templatePath, "", error);
    return nullptr;
  }
  // The context bears the template's own path and the pointer is empty. TemplateForReference
  // recognizes a direct request by exactly this pair and then leaves out the extra line meant for
  // a referring file.
  FileContext caller{*this, *path};
  return ContentAccess::TemplateForReference(caller, *path, "");
}

GameObject* Content::Instantiate(std::string_view templatePath, Transform* parent) {
  GameObject* original = LoadTemplate(templatePath);
  return original ? World::Current().Instantiate(*original, parent) : nullptr;
}

// Compares identity, so a clone of a template gives null. The result points at the map's own key,
// which stays in place when the map grows.
const std::string* Content::TemplatePathOf(const GameObject& root) const {
  for (const auto& [path, entry] : templates)
    if (entry.root.Get() == &root) return &path;
  return nullptr;
}

// ---- assets -----------------------------------------------------------------------------------------

Asset* Content::LoadAsset(std::string_view assetPath) {
  std::string error;
  const auto path = NormalizeAssetPath(assetPath, &error);
  if (!path) {
    Report(assetPath, "", error);
    return nullptr;
  }
  // The same pair of own path and empty pointer marks a direct request for AssetForReference.
  FileContext caller{*this, *path};
  return ContentAccess::AssetForReference(caller, *path, "");
}

Asset* Content::CheckedAsset(Asset* asset, const TypeInfo& type, std::string_view assetPath) {
  // Null passes through without a second report, because the load has already given one.
  // LoadAsset<T> relies on this type test for its static_cast.
  if (!asset || asset->GetType().IsA(type)) return asset;
  Report(assetPath, "", fmt::format("asset is a {}, not a {}", asset->GetType().shortName, type.shortName));
  return nullptr;
}

// ---- access for the readers -------------------------------------------------------------------------

std::optional<std::string> ContentAccess::Normalize(FileContext& site, std::string_view path,
                                                    const std::string& pointer) {
  std::string error;
  auto normal = NormalizeAssetPath(path, &error);
  if (!normal) site.Report(pointer, error);
  return normal;
}

// Trouble with finding or opening the file is reported at the place that refers to it when a site
// is given, otherwise against the file itself. Syntax errors go to the file itself in both cases,
// through ParseJson.
std::optional<json> ContentAccess::ReadJson(Content& content, const std::string& assetPath, FileContext* site,
                                            const std::string& pointer) {
  auto fail = [&](const std::string& why) -> std::optional<json> {
    if (site) {
      site->Report(pointer, why);
    } else {
      content.Report(assetPath, "", why);
    }
    return std::nullopt;
  };
  std::string error;
  const auto full = ResolveAssetPath(content.assetsDir, assetPath, &error);
  if (!full) return fail(error);
  std::error_code ec;
  // Tested before is_regular_file so that a folder gets its own message instead of "not found".
  if (!fs::exists(*full, ec)) return fail(content.MissingFile(assetPath));
  if (!fs::is_regular_file(*full, ec)) return fail("'" + assetPath + "' is not a file");
  std::ifstream in(*full, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened, which leaves the failure on the input stream. An
  // empty file gets past this, as its failure is set on the output stream, and ParseJson then
  // reports it as invalid JSON.
  if (!in) return fail("file '" + assetPath + "' cannot be read");
  return ParseJson(content, assetPath, text.str());
}

// Used where a template is placed, which needs it complete. It therefore refuses one that is still
// loading, while TemplateForReference accepts that as soon as the root object exists.
GameObject* ContentAccess::TemplateForInstance(FileContext& site, std::string_view given, const std::string& pointer) {
  Content& content = site.content;
  const auto path = Normalize(site, given, pointer);
  if (!path) return nullptr;
  if (ContentKindOf(*path) != ContentFileKind::Template) {
    site.Report(pointer, "'" + *path + "' is not a template (template files end in .template.json)");
    return nullptr;
  }
  if (auto it = content.templates.find(*path); it != content.templates.end() && it->second.loading) {
    // The chain starts at the first occurrence of the repeated path, leaving out templates that
    // merely led to the cycle. With x, a and b on the stack and b placing a, the message reads "a
    // -> b -> a".
    const auto first = std::find(content.templateStack.begin(), content.templateStack.end(), *path);
    std::string chain;
    for (auto at = first; at != content.templateStack.end(); ++at) chain += *at + " -> ";
    site.Report(pointer, "template '" + *path + "' contains itself (" + chain + *path + ")");
    return nullptr;
  }
  return TemplateForReference(site, *path, pointer);
}

GameObject* ContentAccess::TemplateForReference(FileContext& site, std::string_view given, const std::string& pointer) {
  Content& content = site.content;
  const auto path = Normalize(site, given, pointer);
  if (!path) return nullptr;
  if (ContentKindOf(*path) != ContentFileKind::Template) {
    site.Report(pointer, "'" + *path + "' is not a template (template files end in .template.json)");
    return nullptr;
  }
  // This reference is held across the nested loads below, which may insert more entries;
  // unordered_map keeps references to its elements valid through a rehash.
  Content::TemplateEntry& entry = content.templates[*path];
  // Comes before the loading test so that a template being built can refer to its own root.
  if (GameObject* root = entry.root.Get()) return root;
  if (entry.loading) {
    site.Report(pointer, "template '" + *path + "' is referred to before its root object exists");
    return nullptr;
  }
  if (entry.failed) {
    site.Report(pointer, "template '" + *path + "' could not be loaded");
    return nullptr;
  }
  // True for requests made through LoadTemplate. Reasons are then reported against the template
  // itself, and no "could not be loaded" line is added for a referring place.
  const bool direct = site.file == given && pointer.empty();
  const auto document = ReadJson(content, *path, direct ? nullptr : &site, pointer);
  if (!document) {
    // A missing file may still appear; a broken one is not read again.
    entry.failed = FileExists(content, *path);
    if (entry.failed && !direct) site.Report(pointer, "template '" + *path + "' could not be loaded");
    return nullptr;
  }
  // The loading flag and the stack entry are set and cleared together; TemplateForInstance looks
  // for the path on the stack whenever the flag is set.
  entry.loading = true;
  content.templateStack.push_back(*path);
  FileContext file{content, *path};
  // The callback stores the root as soon as it is made, before the build returns, which is what
  // lets references from inside the template find it.
  GameObject* root = BuildTemplateRoot(file, *document, StemOf(*path), [&](GameObject* made) { entry.root = made; });
  content.templateStack.pop_back();
  // The map may have grown while building nested templates; its nodes stay where they are.
  entry.loading = false;
  if (!root) {
    entry.failed = true;
    if (!direct) site.Report(pointer, "template '" + *path + "' could not be loaded");
  }
  return root;
}

// The node must be an object with a "madeAtRunTime" member, as at() throws without it. Problems
// are reported in the enclosing file, under the node's pointer.
Asset* ContentAccess::InlineAsset(FileContext& site, const json& node, const std::string& pointer) {
  const json& typeName = node.at("madeAtRunTime");
  const TypeInfo* type = typeName.is_string() ? TypeRegistry::Current().Find(typeName.get<std::string>()) : nullptr;
  Object* made =
      type && type->registered && type->category == TypeCategory::Asset && type->create ? type->create() : nullptr;
  std::unique_ptr<Asset> asset(dynamic_cast<Asset*>(made));
  if (!asset) {
    // Reached with a null pointer too, when the type is unknown or unsuitable, and deleting null
    // does nothing.
    delete made;
    site.Report(ChildPointer(pointer, "madeAtRunTime"),
                "expected the name of a data asset type, got " + Describe(typeName));
    return nullptr;
  }
  asset->SetType(*type);
  if (const auto name = node.find("name"); name != node.end() && name->is_string()) asset->SetName(*name);
  // ReadFields also accepts the untyped record of ReadRecord, so the cast settles which address it
  // gets: that of the Object, as create() returned it. The two listed names are members handled
  // above, not fields of the type.
  ReadFields(site, *type, static_cast<Object*>(asset.get()), node, pointer, {"madeAtRunTime", "name"});
  // Not entered in the path map, so each reading of such a node makes a separate asset. The vector
  // may move its unique_ptrs as it grows, but the assets themselves stay where they are.
  return site.content.inlineAssets.emplace_back(std::move(asset)).get();
}

// Answers from the cache first, then chooses by kind of file: a registered loader for other files,
// the JSON reader for data assets, and a refusal for scenes, templates and the project file.
Asset* ContentAccess::AssetForReference(FileContext& site, std::string_view given, const std::string& pointer) {
  Content& content = site.content;
  const auto path = Normalize(site, given, pointer);
  if (!path) return nullptr;
  const bool direct = site.file == given && pointer.empty();
  auto problem = [&](const std::string& why) -> Asset* {
    if (direct) {
      content.Report(*path, "", why);
    } else {
      site.Report(pointer, why);
    }
    return nullptr;
  };
  if (auto it = content.assets.find(*path); it != content.assets.end()) {
    // A null slot records an earlier failure. The file is not read again, but each new place that
    // refers to it gets its own report.
    if (!it->second) return problem("asset '" + *path + "' could not be loaded");
    return it->second.get();
  }
  switch (ContentKindOf(*path)) {
    case ContentFileKind::Project:
    case ContentFileKind::Scene:
    case ContentFileKind::Template:
      return problem("'" + *path + "' is a scene, template or project file, not an asset");
    case ContentFileKind::Other: {
      // Lowered to match the table's keys, so "Shot.WAV" finds the loader for ".wav".
      const auto loader = Loaders().find(Lower(fs::path(*path).extension().string()));
      if (loader == Loaders().end())
        return problem("no loader for '" + fs::path(*path).extension().string() + "' files ('" + *path + "')");
      std::string error;
      const auto full = ResolveAssetPath(content.assetsDir, *path, &error);
      if (!full) return problem(error);
      std::error_code ec;
      // Nothing is cached for a missing file, so a later request finds it if it has appeared
      // since.
      if (!fs::is_regular_file(*full, ec)) return problem(content.MissingFile(*path));
      std::unique_ptr<Asset> asset;
      try {
        asset = loader->second(*full, *path);
      } catch (const std::exception& e) {
        // A loader that throws is treated like one that returned null, so its exception does not
        // stop the load of the file that refers to the asset.
        Log::Error("loader for '{}' threw: {}", *path, e.what());
      }
      if (!asset) {
        content.assets[*path] = nullptr;
        return problem("'" + *path + "' could not be loaded by its loader");
      }
      // A loader may set its own path and name; just the empty ones are filled in.
      if (asset->GetPath().empty()) asset->SetPath(*path);
      if (asset->GetName().empty()) asset->SetName(StemOf(*path));
      Asset* raw = asset.get();
      content.assets[*path] = std::move(asset);
      return raw;
    }
    case ContentFileKind::DataAsset:
      break;
  }
  const auto document = ReadJson(content, *path, direct ? nullptr : &site, pointer);
  if (!document) {
    // As with templates, a file that exists but cannot be used is remembered as failed, while a
    // missing one is left open for another try.
    if (FileExists(content, *path)) {
      content.assets[*path] = nullptr;
      if (!direct) site.Report(pointer, "asset '" + *path + "' could not be loaded");
    }
    return nullptr;
  }
  FileContext file{content, *path, false};
  // Gives the exact reason in the asset's own file and, for a reference, a second line at the
  // place that wanted it, so that both files can be found from the log.
  auto broken = [&](const std::string& at, const std::string& why) -> Asset* {
    file.Report(at, why);
    content.assets[*path] = nullptr;
    if (!direct) site.Report(pointer, "asset '" + *path + "' could not be loaded");
    return nullptr;
  };
  if (!document->is_object()) return broken("", "a data asset is an object {\"type\": ..., fields...}");
  const auto typeName = document->find("type");
  if (typeName == document->end() || !typeName->is_string())
    return broken("/type", "a data asset needs \"type\": the name of its type");
  const TypeInfo* type = TypeRegistry::Current().Find(typeName->get<std::string>());
  if (!type || !type->registered) {
    std::vector<std::string> assetTypes;
    for (const TypeInfo* known : TypeRegistry::Current().All())
      if (known->registered && known->category == TypeCategory::Asset) assetTypes.push_back(known->shortName);
    // Sorted so that the suggestion does not depend on the order in which the registry lists its
    // types.
    std::sort(assetTypes.begin(), assetTypes.end());
    return broken("/type", "unknown type '" + typeName->get<std::string>() + "'" +
                               DidYouMean(typeName->get<std::string>(), assetTypes));
  }
  // The category is tested before create() is called, so naming a type of another category makes
  // no object and ends in the message below.
  Object* made = type->category == TypeCategory::Asset && type->create ? type->create() : nullptr;
  auto* asset = dynamic_cast<Asset*>(made);
  if (!asset) {
    delete made;
    return broken("/type", "'" + typeName->get<std::string>() + "' is not a data asset type");
  }
  asset->SetType(*type);
  asset->SetName(StemOf(*path));
  asset->SetPath(*path);
  // Cached before its fields are read: assets may refer to each other in a circle.
  content.assets[*path].reset(asset);
  ReadAssetFields(file, *asset, *document);
  // Problems in single fields do not undo the load: the asset stays cached and is returned with
  // what could be read.
  return asset;
}

}  // namespace Engine
