// Building object trees from scene and template files, in two passes: the first makes every object,
// component and template instance and records the local ids; the second reads field values and
// overrides, so that a reference may name any id in the file, before or after it.

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "engine/content/internal/content_internal.h"
#include "engine/core/layers.h"
#include "engine/core/name_suggestion.h"
#include "engine/core/transform.h"

namespace Engine {

using nlohmann::json;

namespace {

const std::initializer_list<std::string_view> OBJECT_KEYS = {"id",         "name",     "tag",      "layer",
                                                             "active",     "position", "rotation", "scale",
                                                             "components", "children", "template", "overrides"};
// The first pass handles these keys itself; Fill() passes the list to ReadFields so that they are
// not taken for fields of the component.
const std::initializer_list<std::string_view> COMPONENT_KEYS = {"type", "id", "enabled"};

bool Contains(std::initializer_list<std::string_view> keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Candidates for spelling suggestions. Unregistered types are left out because FindComponentType
// refuses them too.
std::vector<std::string> ComponentTypeNames() {
  std::vector<std::string> names;
  for (const TypeInfo* type : TypeRegistry::Current().All())
    if (type->registered && type->category == TypeCategory::Component) names.push_back(type->shortName);
  std::sort(names.begin(), names.end());
  return names;
}

std::string UnknownKey(const std::string& key, std::initializer_list<std::string_view> known) {
  return "unknown key '" + key + "'" + DidYouMean(key, std::vector<std::string>(known.begin(), known.end()));
}

// Resolves the "type" of a component entry and the "component" of an override. Each null return
// comes after a report, so callers just skip the entry.
const TypeInfo* FindComponentType(FileContext& file, const json& name, const std::string& pointer) {
  if (!name.is_string()) {
    file.Report(pointer, "expected a component type name, got " + Describe(name));
    return nullptr;
  }
  const std::string& typeName = name.get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Current().Find(typeName);
  if (!type || !type->registered) {
    file.Report(pointer, "unknown type '" + typeName + "'" + DidYouMean(typeName, ComponentTypeNames()));
    return nullptr;
  }
  if (type->category != TypeCategory::Component) {
    file.Report(pointer, "'" + typeName + "' is not a component type");
    return nullptr;
  }
  return type;
}

// Serves one file: call Create() for every root first, then Fill() once. The pending lists hold
// pointers into the parsed JSON, so the document must stay alive and unchanged until Fill() is
// done.
class TreeBuilder {
 public:
  explicit TreeBuilder(FileContext& context) : file(context) {}

  /// `templateRoot` makes the entry the root of a template instead of a child of `parent`.
  GameObject* Create(const json& entry, const std::string& pointer, Transform* parent, int depth,
                     bool templateRoot = false) {
    // Roots start at depth 0, so an object at depth 64 is still built and one at 65 is refused.
    // The test comes before anything is made, so the objects above it stay as they are.
    if (depth > MAX_CONTENT_DEPTH) {
      file.Report(pointer, "objects nested too deeply");
      return nullptr;
    }
    if (!entry.is_object()) {
      file.Report(pointer, "expected an object entry, got " + Describe(entry));
      return nullptr;
    }
    for (const auto& [key, unused] : entry.items())
      if (!Contains(OBJECT_KEYS, key)) file.Report(ChildPointer(pointer, key), UnknownKey(key, OBJECT_KEYS));

    GameObject* object = nullptr;
    if (const auto path = entry.find("template"); path != entry.end()) {
      const std::string at = ChildPointer(pointer, "template");
      if (templateRoot) {
        file.Report(at, "a template's root cannot itself be an instance; put the instance under a root object");
        return nullptr;
      }
      if (!path->is_string()) {
        file.Report(at, "expected a template path, got " + Describe(*path));
        return nullptr;
      }
      // Null drops this entry together with its components and children; the entries beside it are
      // still built.
      GameObject* original = ContentAccess::TemplateForInstance(file, path->get_ref<const std::string&>(), at);
      if (!original) return nullptr;
      // Under a sleeping parent the clone's Awake waits for the whole file, overrides included.
      object = World::Current().Instantiate(*original, parent);
      // Only entries that have "overrides" are queued, which is what lets ApplyOverrides read the
      // key without looking for it. They wait for Fill() because their fields may name ids not
      // declared yet.
      if (entry.contains("overrides")) instances.push_back({&entry, object, pointer});
    } else {
      if (entry.contains("overrides"))
        file.Report(ChildPointer(pointer, "overrides"), "only an instance of a template has overrides");
      // Also the name when "name" is not a string; ApplyObjectKeys reports that case below.
      std::string name = "GameObject";
      if (const auto given = entry.find("name"); given != entry.end() && given->is_string()) name = *given;
      if (templateRoot) {
        object = GameObject::CreateTemplate(name);
        // Runs before the entry's own keys are applied, so a valid "name" in the file replaces a
        // name the callback sets.
        if (onTemplateRoot) onTemplateRoot(object);
      } else {
        object = GameObject::Create(name, parent);
      }
    }
    // Runs for clones as well: keys written beside "template" replace the clone's values, and keys
    // left out are not touched.
    ApplyObjectKeys(*object, entry, pointer, OBJECT_KEYS);
    // For an instance the id stands for the root of the clone.
    if (const auto id = entry.find("id"); id != entry.end()) Declare(*id, object, ChildPointer(pointer, "id"));
    // An instance may list components and children too; they are added to the clone.
    if (const auto list = entry.find("components"); list != entry.end())
      AddComponents(*object, *list, ChildPointer(pointer, "components"));
    if (const auto children = entry.find("children"); children != entry.end()) {
      const std::string at = ChildPointer(pointer, "children");
      if (!children->is_array()) {
        file.Report(at, "expected a list of child objects, got " + Describe(*children));
      } else {
        // The result is not needed: a child that cannot be built has been reported, and the loop
        // goes on with the next one.
        for (size_t i = 0; i < children->size(); ++i)
          Create((*children)[i], ChildPointer(at, i), object->GetTransform(), depth + 1);
      }
    }
    return object;
  }

  /// The second pass: field values, then the overrides of template instances.
  void Fill() {
    // By now every id of the file is declared. Components written in the file are filled before
    // any override runs, so where both set the same field the override wins.
    for (const PendingComponent& pending : components)
      ReadFields(file, pending.component->GetType(), static_cast<Object*>(pending.component), *pending.entry,
                 pending.pointer, COMPONENT_KEYS);
    // Create() queues an instance before it visits its children, so an outer instance's overrides
    // come first and those of an instance nested under it in this file have the last word.
    for (const PendingInstance& pending : instances) ApplyOverrides(pending);
  }

  // Left empty for scenes; BuildTemplateRoot sets it before calling Create().
  std::function<void(GameObject*)> onTemplateRoot;

 private:
  // A component made in the first pass whose fields are still to be read. Neither pointer owns
  // anything; `pointer` is the entry's place in the file, for reports.
  struct PendingComponent {
    const json* entry;
    Component* component;
    std::string pointer;
  };
  // A clone whose overrides are still to be applied; `root` is where their child paths start.
  struct PendingInstance {
    const json* entry;
    GameObject* root;
    std::string pointer;
  };

  // Records an object or a component under its local id, both in the one table of the file. On a
  // duplicate, emplace keeps the first owner, so references go on meaning that one and the second
  // is only reported.
  void Declare(const json& id, Object* object, const std::string& pointer) {
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
      file.Report(pointer, "expected an id (a non-empty string), got " + Describe(id));
      return;
    }
    if (!file.ids.emplace(id.get<std::string>(), object).second)
      file.Report(pointer, "id '" + id.get<std::string>() + "' is used twice in this file");
  }

  // Makes the listed components in order and queues each for Fill(). A bad entry is reported and
  // skipped without stopping the ones after it.
  void AddComponents(GameObject& object, const json& list, const std::string& pointer) {
    if (!list.is_array()) {
      file.Report(pointer, "expected a list of components, got " + Describe(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const json& entry = list[i];
      const std::string at = ChildPointer(pointer, i);
      if (!entry.is_object()) {
        file.Report(at, "expected a component {\"type\": ..., fields...}, got " + Describe(entry));
        continue;
      }
      const auto typeName = entry.find("type");
      if (typeName == entry.end()) {
        file.Report(at, "a component needs \"type\"");
        continue;
      }
      const TypeInfo* type = FindComponentType(file, *typeName, ChildPointer(at, "type"));
      if (!type) continue;
      if (type->cppType == std::type_index(typeid(Transform))) {
        file.Report(ChildPointer(at, "type"),
                    "every object has its Transform; set \"position\", \"rotation\" and "
                    "\"scale\" on the object instead");
        continue;
      }
      // A registered type may have no `create`; such a type can be named but not built from a
      // file.
      if (!type->create) {
        file.Report(ChildPointer(at, "type"), "'" + type->name + "' cannot be made from content");
        continue;
      }
      Component* component = object.AddComponent(*type);
      if (!component) continue;
      // Set here and not in Fill(), which skips "enabled" as one of COMPONENT_KEYS.
      if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (enabled->is_boolean()) {
          component->SetEnabled(enabled->get<bool>());
        } else {
          file.Report(ChildPointer(at, "enabled"), "expected true or false, got " + Describe(*enabled));
        }
      }
      if (const auto id = entry.find("id"); id != entry.end()) Declare(*id, component, ChildPointer(at, "id"));
      // Reached only once the component exists, so Fill() has no null to check for.
      components.push_back({&entry, component, at});
    }
  }

  /// name, tag, layer, active, position, rotation, scale; other keys are the caller's.
  void ApplyObjectKeys(GameObject& object, const json& entry, const std::string& pointer,
                       std::initializer_list<std::string_view> known) {
    // Each key stands alone: a bad value is reported and leaves that property as it was, while the
    // other keys still take effect.
    for (const auto& [key, value] : entry.items()) {
      const std::string at = ChildPointer(pointer, key);
      if (key == "name") {
        if (!value.is_string()) {
          file.Report(at, "expected a name, got " + Describe(value));
        } else {
          object.SetName(value.get<std::string>());
        }
      } else if (key == "tag") {
        // The tag must already be known, so the project settings have to be applied before scenes
        // and templates are built. The same goes for layer names below.
        if (!value.is_string() || !Tags::Exists(value.get<std::string>())) {
          file.Report(at, "unknown tag " + Describe(value) + "; tags are listed in project.json" +
                              (value.is_string() ? DidYouMean(value.get<std::string>(), Tags::All()) : ""));
        } else {
          object.SetTag(value.get<std::string>());
        }
      } else if (key == "layer") {
        // Takes a layer name or a whole number from 0 to Layers::COUNT - 1. Other values leave -1,
        // so 2.0 is refused because it is not an integer.
        int layer = -1;
        if (value.is_string()) layer = Layers::NameToLayer(value.get<std::string>());
        // The range is tested as 64 bits before narrowing to int; otherwise 4294967299 could turn
        // into layer 3.
        if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < Layers::COUNT)
          layer = value.get<int>();
        if (layer < 0) {
          file.Report(at, "unknown layer " + Describe(value) + "; layers are named in project.json");
        } else {
          object.SetLayer(layer);
        }
      } else if (key == "active") {
        if (!value.is_boolean()) {
          file.Report(at, "expected true or false, got " + Describe(value));
        } else {
          object.SetActive(value.get<bool>());
        }
      } else if (key == "position" || key == "scale") {
        // Read into a copy that starts from the current value. A failed ReadValue may leave it
        // partly set, so the transform is written only on success.
        glm::vec3 vector =
            key == "position" ? object.GetTransform()->GetLocalPosition() : object.GetTransform()->GetLocalScale();
        if (ReadValue(file, ValueTypeOf<glm::vec3>(), &vector, value, at)) {
          if (key == "position") {
            object.GetTransform()->SetLocalPosition(vector);
          } else {
            object.GetTransform()->SetLocalScale(vector);
          }
        }
      } else if (key == "rotation") {
        glm::quat rotation = object.GetTransform()->GetLocalRotation();
        if (ReadValue(file, ValueTypeOf<glm::quat>(), &rotation, value, at))
          object.GetTransform()->SetLocalRotation(rotation);
      } else if (!Contains(known, key)) {
        file.Report(at, UnknownKey(key, OBJECT_KEYS));
      }
    }
  }

  // Applies one instance's overrides in list order, so a later entry wins over an earlier one for
  // the same field. Each entry picks an object by "path", then optionally a component on it; a
  // failed step is reported and skips just that entry.
  void ApplyOverrides(const PendingInstance& pending) {
    const json& list = pending.entry->at("overrides");
    const std::string pointer = ChildPointer(pending.pointer, "overrides");
    if (!list.is_array()) {
      file.Report(pointer, "expected a list of overrides, got " + Describe(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const json& entry = list[i];
      const std::string at = ChildPointer(pointer, i);
      if (!entry.is_object()) {
        file.Report(at, "expected an override {\"path\", \"component\", fields...}, got " + Describe(entry));
        continue;
      }
      // Without "path", or with an empty one, the override is for the root of the clone.
      GameObject* target = pending.root;
      if (const auto path = entry.find("path"); path != entry.end()) {
        if (!path->is_string()) {
          file.Report(ChildPointer(at, "path"),
                      "expected a child path such as \"Barrels/Barrel\", got " + Describe(*path));
          continue;
        }
        if (!path->get_ref<const std::string&>().empty()) {
          // The path starts below the root and does not include its name: "Barrels/Barrel" is the
          // child Barrel of the root's child Barrels.
          Transform* child = pending.root->GetTransform()->Find(path->get_ref<const std::string&>());
          if (!child) {
            file.Report(ChildPointer(at, "path"),
                        fmt::format("'{}' has no child at '{}'", pending.root->GetName(), path->get<std::string>()));
            continue;
          }
          target = child->GetGameObject();
        }
      }
      const auto componentName = entry.find("component");
      if (componentName == entry.end()) {
        // Without "component" the entry changes the object itself. Only "path" is let through
        // besides the keys handled there, so "components" or "children" in an override is reported
        // and adds nothing.
        ApplyObjectKeys(*target, entry, at, {"path"});
        continue;
      }
      const TypeInfo* type = FindComponentType(file, *componentName, ChildPointer(at, "component"));
      if (!type) continue;
      Component* component = nullptr;
      // The first match wins, so with two components of one type only the first can be overridden.
      // IsA lets an override name a base type and reach a component derived from it.
      for (const auto& candidate : target->Components())
        if (candidate->GetType().IsA(*type)) {
          component = candidate.get();
          break;
        }
      if (!component) {
        file.Report(ChildPointer(at, "component"), fmt::format("'{}' has no {}", target->GetName(), type->shortName));
        continue;
      }
      // Uses the component's real type, not the one named, so fields of the derived type can be
      // set as well. The cast matters because ReadFields takes a void* that must hold an Object*.
      ReadFields(file, component->GetType(), static_cast<Object*>(component), entry, at, {"path", "component"});
    }
  }

  FileContext& file;
  std::vector<PendingComponent> components;
  std::vector<PendingInstance> instances;
};

}  // namespace

// Returns the roots that could be built. A broken one is left out, so indices may differ from the
// file: if the second of three fails, "/objects/2" is at index 1 of the result.
std::vector<GameObject*> BuildSceneObjects(FileContext& file, const json& scene, Transform* holder) {
  std::vector<GameObject*> roots;
  if (!scene.is_object()) {
    file.Report("", "a scene file is an object {\"objects\": [...]}, got " + Describe(scene));
    return roots;
  }
  for (const auto& [key, unused] : scene.items())
    if (key != "objects") file.Report(ChildPointer("", key), UnknownKey(key, {"objects"}));
  const auto objects = scene.find("objects");
  if (objects == scene.end() || !objects->is_array()) {
    file.Report("/objects", "a scene needs \"objects\": a list of root objects");
    return roots;
  }
  TreeBuilder builder(file);
  for (size_t i = 0; i < objects->size(); ++i)
    if (GameObject* root = builder.Create((*objects)[i], ChildPointer("/objects", i), holder, 0)) roots.push_back(root);
  // Waits for all roots, since a field in the first may name an id declared in the last.
  builder.Fill();
  return roots;
}

// `onRoot` is called without a check, so it must not be empty. It is not called when null is
// returned, because Create() gives up on a root only before making it.
GameObject* BuildTemplateRoot(FileContext& file, const json& root, std::string_view defaultName,
                              const std::function<void(GameObject*)>& onRoot) {
  TreeBuilder builder(file);
  builder.onTemplateRoot = [&](GameObject* object) {
    // The default replaces only a missing name. With "name" of the wrong type the root stays
    // "GameObject".
    if (!root.contains("name")) object->SetName(std::string(defaultName));
    onRoot(object);
  };
  GameObject* object = builder.Create(root, "", nullptr, 0, true);
  if (object) builder.Fill();
  return object;
}

// A data asset has no object tree, so one ReadFields pass is enough. The empty pointer is the
// document itself, which makes reports start at its top-level keys.
void ReadAssetFields(FileContext& file, Asset& asset, const json& document) {
  ReadFields(file, asset.GetType(), static_cast<Object*>(&asset), document, "", {"type"});
}

}  // namespace Engine
