#include "engine/content/scene_dump.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/content/content.h"
#include "engine/core/asset.h"
#include "engine/core/layers.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/core/wired_event.h"
#include "engine/core/world.h"

namespace Engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json Floats(std::initializer_list<float> values) {
  json out = json::array();
  // JSON has no infinity or NaN: such a value is written as null, which the reader refuses by name.
  for (float value : values) out.push_back(std::isfinite(value) ? json(static_cast<double>(value)) : json());
  return out;
}

/// A rotation that a Transform, which normalises what it is given, takes back as `rotation` itself:
/// normalising a unit quaternion again can move its last bits, so a neighbour a few roundings away may
/// be the one to write.
glm::quat AsTransformReadsIt(const glm::quat& rotation) {
  if (glm::normalize(rotation) == rotation) return rotation;
  for (int steps = 1; steps <= 8; ++steps)
    for (const float sign : {1.0f, -1.0f}) {
      const glm::quat nearby = rotation * (1.0f + sign * static_cast<float>(steps) * FLT_EPSILON);
      if (glm::normalize(nearby) == rotation) return nearby;
    }
  return rotation;
}

class Dumper {
 public:
  explicit Dumper(const Content& cache) : content(cache) {}

  SceneDump Dump(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) Collect(*root);

    json objects = json::array();
    for (size_t i = 0; i < roots.size(); ++i) objects.push_back(ObjectEntry(*roots[i], fmt::format("/objects/{}", i)));
    json scene = {{"objects", std::move(objects)}};
    // Ids go in last: an entry is only known to be referred to once every field has been written.
    for (const auto& [object, id] : ids) scene[json::json_pointer(places.at(object))]["id"] = id;
    return {scene.dump(1) + "\n", std::move(notes)};
  }

 private:
  void Collect(GameObject& object) {
    const int number = static_cast<int>(dumped.size()) + 1;
    dumped.emplace(&object, number);
    for (const auto& component : object.Components())
      if (Writable(*component)) dumped.emplace(component.get(), number);
    Transform* transform = object.GetTransform();
    for (int i = 0; i < transform->GetChildCount(); ++i)
      if (GameObject* child = transform->GetChild(i)->GetGameObject(); !child->IsDestroyRequested()) Collect(*child);
  }

  /// The Transform is written as the object's own keys; a type content cannot make is left out.
  static bool Writable(const Component& component) {
    const TypeInfo& type = component.GetType();
    return component.GetGameObject()->GetTransform() != &component && type.registered && type.create;
  }

  json ObjectEntry(const GameObject& object, const std::string& pointer) {
    places[&object] = pointer;
    const Transform& transform = *object.GetTransform();
    const glm::vec3 position = transform.GetLocalPosition();
    const glm::quat rotation = AsTransformReadsIt(transform.GetLocalRotation());
    const glm::vec3 scale = transform.GetLocalScale();
    json entry = {{"name", object.GetName()},
                  {"position", Floats({position.x, position.y, position.z})},
                  {"rotation", Floats({rotation.x, rotation.y, rotation.z, rotation.w})},
                  {"scale", Floats({scale.x, scale.y, scale.z})}};
    if (!object.ActiveSelf()) entry["active"] = false;
    if (object.GetTag() != "Untagged") entry["tag"] = object.GetTag();
    if (object.GetLayer() != 0) {
      const std::string& layerName = Layers::LayerToName(object.GetLayer());
      entry["layer"] = layerName.empty() ? json(object.GetLayer()) : json(layerName);
    }

    json components = json::array();
    for (const auto& component : object.Components()) {
      const TypeInfo& type = component->GetType();
      if (component.get() == &transform) continue;
      if (!Writable(*component)) {
        notes.push_back(
            fmt::format("{}: {} ({}) cannot be made from content; left out", pointer, type.name, object.GetName()));
        continue;
      }
      const std::string at = fmt::format("{}/components/{}", pointer, components.size());
      places[component.get()] = at;
      json fields = {{"type", type.shortName}};
      if (!component->IsEnabled()) fields["enabled"] = false;
      type.ForEachField([&](const FieldInfo& field) {
        fields[field.name] =
            Value(*field.type, field.address(static_cast<Object*>(component.get())), at + "/" + field.name);
      });
      components.push_back(std::move(fields));
    }
    if (!components.empty()) entry["components"] = std::move(components);

    json children = json::array();
    for (int i = 0; i < transform.GetChildCount(); ++i) {
      const GameObject& child = *transform.GetChild(i)->GetGameObject();
      if (child.IsDestroyRequested()) continue;
      children.push_back(ObjectEntry(child, fmt::format("{}/children/{}", pointer, children.size())));
    }
    if (!children.empty()) entry["children"] = std::move(children);
    return entry;
  }

  json Value(const ValueType& type, void* value, const std::string& pointer) {
    switch (type.kind) {
      case ValueKind::Bool:
        return *static_cast<const bool*>(value);
      case ValueKind::Int:
        return *static_cast<const int*>(value);
      case ValueKind::Float: {
        const float number = *static_cast<const float*>(value);
        return std::isfinite(number) ? json(static_cast<double>(number)) : json();
      }
      case ValueKind::String:
        return *static_cast<const std::string*>(value);
      case ValueKind::Enum:
        return EnumValue(type, type.getEnum(value), pointer);
      case ValueKind::Vector2: {
        const auto& v = *static_cast<const glm::vec2*>(value);
        return Floats({v.x, v.y});
      }
      case ValueKind::Vector3: {
        const auto& v = *static_cast<const glm::vec3*>(value);
        return Floats({v.x, v.y, v.z});
      }
      case ValueKind::Vector4: {
        const auto& v = *static_cast<const glm::vec4*>(value);
        return Floats({v.x, v.y, v.z, v.w});
      }
      case ValueKind::Quaternion: {
        const auto& q = *static_cast<const glm::quat*>(value);
        return Floats({q.x, q.y, q.z, q.w});
      }
      case ValueKind::Color: {
        const auto& c = *static_cast<const Color*>(value);
        return Floats({c.r, c.g, c.b, c.a});
      }
      case ValueKind::List: {
        json list = json::array();
        const size_t count = type.size(value);
        for (size_t i = 0; i < count; ++i)
          list.push_back(Value(*type.element(), type.at(value, i), fmt::format("{}/{}", pointer, i)));
        return list;
      }
      case ValueKind::Struct: {
        json fields = json::object();
        if (const TypeInfo* info = type.structType())
          info->ForEachField([&](const FieldInfo& field) {
            fields[field.name] = Value(*field.type, field.address(value), pointer + "/" + field.name);
          });
        return fields;
      }
      case ValueKind::ObjectRef:
        return Reference(type.getRef(value), pointer);
      case ValueKind::AssetRef:
        return AssetPath(static_cast<Asset*>(type.getRef(value)), pointer);
      case ValueKind::WiredEvent: {
        json calls = json::array();
        const auto& persistent = type.asWiredEvent(value)->calls;
        for (size_t i = 0; i < persistent.size(); ++i)
          if (json call = Call(persistent[i], fmt::format("{}/{}", pointer, i)); !call.is_null())
            calls.push_back(std::move(call));
        return calls;
      }
    }
    return nullptr;
  }

  /// Its name; for a combination of flags that has none, the list of names it is made of.
  json EnumValue(const ValueType& type, int64_t number, const std::string& pointer) {
    const EnumInfo* info = type.enumInfo();
    if (!info) return nullptr;
    if (const std::string* name = info->NameOf(number)) return *name;
    std::vector<std::pair<std::string, int64_t>> named = info->values;
    // The widest flags first, so that FreezeRotation is named rather than its three axes.
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
      return std::popcount(static_cast<uint64_t>(a.second)) > std::popcount(static_cast<uint64_t>(b.second));
    });
    json names = json::array();
    int64_t left = number;
    for (const auto& [name, flags] : named)
      if (flags > 0 && (left & flags) == flags) {
        names.push_back(name);
        left &= ~flags;
      }
    if (left == 0 && number > 0) return names;
    notes.push_back(fmt::format("{}: {} has no name for {}; written as null", pointer, type.name, number));
    return nullptr;
  }

  json AssetPath(const Asset* asset, const std::string& pointer) {
    if (!asset) return nullptr;
    const std::string& path = asset->GetPath();
    if (path.empty()) return MadeAtRunTime(*asset, pointer);
    // Loaders given a full path keep it; content names files from the assets folder.
    if (fs::path(path).is_absolute()) {
      const fs::path relative = fs::path(path).lexically_relative(content.AssetsDir());
      if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return path;
  }

  /// An asset no file holds, written out where it is used, with every field. One that content cannot
  /// make again, or one met again inside itself, keeps only the mark of its type and reads back as none.
  json MadeAtRunTime(const Asset& asset, const std::string& pointer) {
    const TypeInfo& type = asset.GetType();
    json entry = {{"madeAtRunTime", type.shortName}};
    if (!type.registered || !type.create || type.category != TypeCategory::Asset || inlining.contains(&asset)) {
      notes.push_back(fmt::format("{}: a {} made at run time cannot be written out; it reads back as none", pointer,
                                  type.shortName));
      return entry;
    }
    inlining.insert(&asset);
    // Always named, even "", so that an asset written out is never just the mark of one that is not.
    entry["name"] = asset.GetName();
    Object& owner = const_cast<Asset&>(asset);
    type.ForEachField([&](const FieldInfo& field) {
      entry[field.name] = Value(*field.type, field.address(&owner), pointer + "/" + field.name);
    });
    inlining.erase(&asset);
    return entry;
  }

  /// {"id": ...} for a dumped object, {"template": ...} for a template's root; null for what neither names.
  json Reference(Object* target, const std::string& pointer) {
    if (!target) return nullptr;
    // A reference to a Transform reads back from its object, which carries it.
    if (auto* transform = dynamic_cast<Transform*>(target)) target = transform->GetGameObject();
    if (dumped.contains(target)) return {{"id", IdOf(*target)}};
    const auto* component = dynamic_cast<const Component*>(target);
    const GameObject* object = component ? component->GetGameObject() : dynamic_cast<const GameObject*>(target);
    if (object && !object->GetTransform()->GetParent())
      if (const std::string* path = content.TemplatePathOf(*object)) return {{"template", *path}};
    notes.push_back(fmt::format("{}: '{}' ({}) is neither in the scene nor a template's root; written as null", pointer,
                                target->GetName(), target->GetType().shortName));
    return nullptr;
  }

  json Call(const PersistentCall& call, const std::string& pointer) {
    Object* target = call.target.Get();
    if (!target || !dumped.contains(target)) {
      notes.push_back(fmt::format("{}: the call of {} has no target in the scene; left out", pointer, call.method));
      return nullptr;
    }
    json entry = {{"target", IdOf(*target)}, {"method", call.method}};
    if (call.passEventArgument) entry["passEventArgument"] = true;
    std::visit(
        [&](const auto& argument) {
          using A = std::decay_t<decltype(argument)>;
          if constexpr (std::is_same_v<A, Ref<Object>>) {
            Object* given = argument.Get();
            if (const auto* asset = dynamic_cast<const Asset*>(given)) {
              entry["argument"] = AssetPath(asset, pointer + "/argument");
            } else {
              entry["argument"] = Reference(given, pointer + "/argument");
            }
          } else if constexpr (!std::is_same_v<A, std::monostate>) {
            entry["argument"] = argument;
          }
        },
        call.argument);
    return entry;
  }

  /// The local id of `target`: its name and the number of its object in the walk, which stays put when
  /// another reference comes or goes; a second component of one type on the object takes a suffix.
  const std::string& IdOf(const Object& target) {
    auto [at, added] = ids.try_emplace(&target);
    if (added) {
      const int number = dumped.at(&target);
      const auto* component = dynamic_cast<const Component*>(&target);
      std::string id = component ? fmt::format("{}.{}#{}", target.GetName(), component->GetType().shortName, number)
                                 : fmt::format("{}#{}", target.GetName(), number);
      if (component) {
        int same = 0;
        for (const auto& other : component->GetGameObject()->Components()) {
          if (other.get() == component) break;
          if (&other->GetType() == &component->GetType()) ++same;
        }
        if (same > 0) id += fmt::format(".{}", same + 1);
      }
      at->second = std::move(id);
    }
    return at->second;
  }

  const Content& content;
  /// What the dump holds: each object and component with the number of its object in the walk.
  std::unordered_map<const Object*, int> dumped;
  std::unordered_map<const Object*, std::string> places;  ///< JSON pointer of each entry written
  std::unordered_map<const Object*, std::string> ids;
  std::unordered_set<const Asset*> inlining;  ///< the run-time assets being written out, which enclose the value
  std::vector<std::string> notes;
};

}  // namespace

SceneDump DumpScene(const World& world, const Content& content) {
  std::vector<GameObject*> roots;
  world.ForEachObject([&](GameObject* object) {
    if (!object->GetTransform()->GetParent()) roots.push_back(object);
  });
  return DumpObjects(roots, content);
}

SceneDump DumpObjects(const std::vector<GameObject*>& roots, const Content& content) {
  return Dumper(content).Dump(roots);
}

}  // namespace Engine
