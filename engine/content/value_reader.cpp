// Reading field values from JSON through the reflection descriptors.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/internal/content_internal.h"
#include "engine/core/log.h"
#include "engine/core/name_suggestion.h"
#include "engine/core/transform.h"
#include "engine/core/wired_event.h"

namespace Engine {

using nlohmann::json;

// Adds one key to a JSON Pointer, the notation that tells the reader of a problem where in the
// file it sits. There '/' parts the steps and '~' begins an escape, so both are escaped inside a
// key: "/fields" with the key "a/b~c" gives "/fields/a~1b~0c". Working one character at a time
// keeps the '~' of a fresh "~1" from being escaped again.
std::string ChildPointer(const std::string& pointer, std::string_view key) {
  std::string out = pointer;
  out += '/';
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// An index is digits alone and needs no escaping: "/calls" and 2 give "/calls/2".
std::string ChildPointer(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

// Words for the "got ..." half of a message. Long values are replaced by their kind to keep the
// message to a readable length: a string of 40 bytes is quoted in full, one of 41 becomes "a
// string".
std::string Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: {
      std::string text = value.dump();
      return text.size() > 24 ? "a number" : text;
    }
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      return text.size() > 40 ? "a string" : "'" + text + "'";
    }
    case json::value_t::array:
      return fmt::format("an array of {}", value.size());
    case json::value_t::object:
      return "an object";
    default:
      return "binary data";
  }
}

namespace {

// Reads an array of exactly `count` numbers. A wrong length fails before anything is written, but
// a bad element fails after the ones before it are already in `out`, so callers pass a local array
// and copy it to the field on success.
bool Numbers(const json& value, size_t count, float* out) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    // The size is checked as a double, before the cast: 1e39 is a fine double but lies beyond the
    // largest float, about 3.4e38.
    const double number = value[i].get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) return false;
    out[i] = static_cast<float>(number);
  }
  return true;
}

std::string EnumNames(const EnumInfo& info) {
  std::string names;
  for (const auto& [name, number] : info.values) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// The type a reference must point to, for messages. Falls back to the declared name when the
// descriptor has no target lookup or the lookup finds no type.
std::string TargetName(const ValueType& type) {
  const TypeInfo* target = type.targetType ? type.targetType() : nullptr;
  return target ? target->shortName : type.name;
}

// Works in two steps: ResolveObjectRef finds the object whatever its type, then setRef decides
// whether it fits the field. A JSON null resolves to no object and still succeeds, so it clears
// the reference.
bool ReadObjectRef(FileContext& file, const ValueType& type, void* value, const json& node,
                   const std::string& pointer) {
  Object* target = nullptr;
  if (!ResolveObjectRef(file, node, pointer, target)) return false;
  if (!type.setRef(value, target)) {
    file.Report(pointer, fmt::format("'{}' ({}) is not and does not carry a {}", target->GetName(),
                                     target->GetType().shortName, TargetName(type)));
    return false;
  }
  return true;
}

bool ReadAssetRef(FileContext& file, const ValueType& type, void* value, const json& node, const std::string& pointer) {
  // A scene dump marks an asset made at run time that it could not write out: none can be made again.
  const bool markOnly = node.is_object() && node.size() == 1 && node.contains("madeAtRunTime");
  // The mark on its own, or null, clears the reference and counts as success. The same mark beside
  // other keys describes an asset that can be rebuilt, and goes to InlineAsset below, so this test
  // has to come first.
  if (node.is_null() || markOnly) return type.setRef(value, nullptr);
  Asset* asset = nullptr;
  if (node.is_object() && node.contains("madeAtRunTime")) {
    asset = ContentAccess::InlineAsset(file, node, pointer);
  } else if (node.is_string()) {
    asset = ContentAccess::AssetForReference(file, node.get_ref<const std::string&>(), pointer);
  } else {
    file.Report(pointer, fmt::format("expected the path of a {} asset, got {}", TargetName(type), Describe(node)));
    return false;
  }
  if (!asset) return false;
  if (!type.setRef(value, asset)) {
    file.Report(pointer, fmt::format("asset '{}' is a {}, not a {}", asset->GetPath(), asset->GetType().shortName,
                                     TargetName(type)));
    return false;
  }
  return true;
}

const char* ParamName(ParamKind kind) {
  switch (kind) {
    case ParamKind::None:
      return "no argument";
    case ParamKind::Bool:
      return "a bool";
    case ParamKind::Int:
      return "an int";
    case ParamKind::Float:
      return "a float";
    case ParamKind::String:
      return "a string";
    case ParamKind::Object:
      return "an object reference";
  }
  return "?";
}

// Turns the JSON argument of a wired call into the kind the method declares. An empty result means
// the call can't be used. With ParamKind::None any given argument is an error, even null, since
// the method has nowhere to put it.
std::optional<MethodArg> ReadArgument(FileContext& file, ParamKind kind, const json& node, const std::string& pointer) {
  auto wrong = [&]() -> std::optional<MethodArg> {
    file.Report(pointer, fmt::format("the method takes {}, got {}", ParamName(kind), Describe(node)));
    return std::nullopt;
  };
  switch (kind) {
    case ParamKind::None:
      return wrong();
    case ParamKind::Bool:
      if (!node.is_boolean()) return wrong();
      return MethodArg(node.get<bool>());
    case ParamKind::Int:
      // Stricter than an Int field: 3.0 is stored as a float in JSON and is refused here, while
      // ReadValue takes it.
      if (!node.is_number_integer() || node.get<int64_t>() < std::numeric_limits<int>::min() ||
          node.get<int64_t>() > std::numeric_limits<int>::max())
        return wrong();
      return MethodArg(node.get<int>());
    case ParamKind::Float:
      if (!node.is_number()) return wrong();
      return MethodArg(node.get<float>());
    case ParamKind::String:
      if (!node.is_string()) return wrong();
      return MethodArg(node.get<std::string>());
    case ParamKind::Object: {
      // A string is taken as an asset path; everything else goes through ResolveObjectRef, so null
      // passes an empty reference and {"id": ...} or {"template": ...} an object.
      if (node.is_string()) {
        Asset* asset = ContentAccess::AssetForReference(file, node.get_ref<const std::string&>(), pointer);
        if (!asset) return std::nullopt;
        return MethodArg(Ref<Object>(asset));
      }
      Object* target = nullptr;
      if (!ResolveObjectRef(file, node, pointer, target)) return std::nullopt;
      return MethodArg(Ref<Object>(target));
    }
  }
  return std::nullopt;
}

// Builds one call of a wired event: finds the target, narrows it to a component when asked, looks
// the method up on the result, then matches the argument to the method's parameter. The order
// matters, as each step uses the object or method found by the one before. Any step that fails
// reports the problem and gives no call.
std::optional<PersistentCall> ReadCall(FileContext& file, const json& entry, const std::string& pointer) {
  if (!entry.is_object()) {
    file.Report(pointer, "expected a call {\"target\": id, \"method\": name}, got " + Describe(entry));
    return std::nullopt;
  }
  // An unknown key is reported but doesn't stop the reading, so one pass also shows what is wrong
  // with the other keys.
  for (const auto& [key, unused] : entry.items())
    if (key != "target" && key != "path" && key != "component" && key != "method" && key != "argument" &&
        key != "passEventArgument")
      file.Report(ChildPointer(pointer, key), "unknown key '" + key + "' in a wired call");
  const auto target = entry.find("target");
  const auto method = entry.find("method");
  if (target == entry.end() || !target->is_string()) {
    file.Report(ChildPointer(pointer, "target"),
                "a wired call needs \"target\": the local id of an object or component");
    return std::nullopt;
  }
  if (method == entry.end() || !method->is_string()) {
    file.Report(ChildPointer(pointer, "method"), "a wired call needs \"method\": the name of a method");
    return std::nullopt;
  }
  // With "path", the call reaches an object inside a template instance, which has no local id of its own.
  json reference{{"id", *target}};
  if (const auto path = entry.find("path"); path != entry.end()) reference["path"] = *path;
  Object* object = nullptr;
  // The reference is built from an id and perhaps a path, with no "template" key, so a wired call
  // can reach objects of its own file alone and fails where the file has no local ids.
  if (!ResolveObjectRef(file, reference, ChildPointer(pointer, "target"), object)) return std::nullopt;
  if (const auto component = entry.find("component"); component != entry.end()) {
    const TypeInfo* wanted =
        component->is_string() ? TypeRegistry::Current().Find(component->get<std::string>()) : nullptr;
    if (!wanted || wanted->category != TypeCategory::Component) {
      file.Report(ChildPointer(pointer, "component"), "unknown component type " + Describe(*component));
      return std::nullopt;
    }
    // The target may be the game object or any component on it; both lead to the same carrier. The
    // search then takes the first component that is of the wanted type or derived from it, so with
    // two matches on one object the earlier in the list gets the call.
    GameObject* carrier = dynamic_cast<GameObject*>(object);
    if (!carrier)
      if (auto* asComponent = dynamic_cast<Component*>(object)) carrier = asComponent->GetGameObject();
    Object* found = nullptr;
    if (carrier)
      for (const auto& c : carrier->Components())
        if (c->GetType().IsA(*wanted)) {
          found = c.get();
          break;
        }
    if (!found) {
      file.Report(ChildPointer(pointer, "component"),
                  fmt::format("'{}' has no {}", object->GetName(), wanted->shortName));
      return std::nullopt;
    }
    object = found;
  }
  const std::string& methodName = method->get_ref<const std::string&>();
  // Looked up on the object's actual type, and after "component" has replaced the object: the same
  // method name may exist on the component and not on the game object.
  const MethodInfo* info = object->GetType().FindMethod(methodName);
  if (!info) {
    file.Report(ChildPointer(pointer, "method"), fmt::format("{} has no method '{}' that can be called by name",
                                                             object->GetType().shortName, methodName));
    return std::nullopt;
  }
  PersistentCall call{.target = Ref<Object>(object), .method = methodName, .argument = {}};
  // A false here means the same as leaving the key out.
  if (const auto pass = entry.find("passEventArgument"); pass != entry.end()) {
    if (!pass->is_boolean()) {
      file.Report(ChildPointer(pointer, "passEventArgument"), "expected true or false, got " + Describe(*pass));
      return std::nullopt;
    }
    call.passEventArgument = pass->get<bool>();
  }
  const auto argument = entry.find("argument");
  // The argument comes from one of two places: written in the file, or passed on from the event.
  // Both together are refused. With neither, the method must take none; with the event's, the
  // method must take one. So a method with an int parameter needs "argument": 5 or
  // "passEventArgument": true, and a method without parameters needs neither.
  if (argument != entry.end()) {
    if (call.passEventArgument) {
      file.Report(ChildPointer(pointer, "argument"),
                  "a call that passes the event's argument takes no argument of its own");
      return std::nullopt;
    }
    auto value = ReadArgument(file, info->param, *argument, ChildPointer(pointer, "argument"));
    if (!value) return std::nullopt;
    call.argument = std::move(*value);
  } else if (info->param != ParamKind::None && !call.passEventArgument) {
    file.Report(pointer, fmt::format("{}.{} takes {}; give \"argument\"", object->GetType().shortName, methodName,
                                     ParamName(info->param)));
    return std::nullopt;
  } else if (info->param == ParamKind::None && call.passEventArgument) {
    file.Report(ChildPointer(pointer, "passEventArgument"),
                fmt::format("{}.{} takes no argument to pass the event's to", object->GetType().shortName, methodName));
    return std::nullopt;
  }
  return call;
}

// Replaces the event's list of calls with the one in the file. Anything but an array is refused
// before the event is touched; an empty array leaves it with no calls.
bool ReadWiredEvent(FileContext& file, const ValueType& type, void* value, const json& node,
                    const std::string& pointer) {
  if (!node.is_array()) {
    file.Report(pointer, "expected a list of calls, got " + Describe(node));
    return false;
  }
  std::vector<PersistentCall> calls;
  bool ok = true;
  for (size_t i = 0; i < node.size(); ++i) {
    // A bad entry is skipped and the rest still read, so every faulty call is reported at once. Of
    // three calls with the second bad, the first and third are stored and the result is false.
    if (auto call = ReadCall(file, node[i], ChildPointer(pointer, i))) {
      calls.push_back(std::move(*call));
    } else {
      ok = false;
    }
  }
  type.asWiredEvent(value)->calls = std::move(calls);
  return ok;
}

}  // namespace

// Finds the object a reference names, in one of three forms: null for none, {"template": path}, or
// {"id": name} with an optional "path" to a child. True with a null `out` means the file asked for
// no object, so callers must go by the returned value to tell that from a failure. On failure
// `out` is null.
bool ResolveObjectRef(FileContext& file, const json& node, const std::string& pointer, Object*& out) {
  out = nullptr;
  if (node.is_null()) return true;
  if (!node.is_object()) {
    file.Report(pointer, "expected a reference {\"id\": ...} or {\"template\": ...}, got " + Describe(node));
    return false;
  }
  for (const auto& [key, unused] : node.items())
    if (key != "id" && key != "path" && key != "template")
      file.Report(ChildPointer(pointer, key), "unknown key '" + key + "' in a reference");
  // A template stands by itself: an id or child path beside it would make two targets, so the mix
  // is refused instead of one silently winning.
  if (const auto templatePath = node.find("template"); templatePath != node.end()) {
    if (node.contains("id") || node.contains("path")) {
      file.Report(pointer, "a reference names either a template or a local id, not both");
      return false;
    }
    if (!templatePath->is_string()) {
      file.Report(ChildPointer(pointer, "template"), "expected a template path, got " + Describe(*templatePath));
      return false;
    }
    out = ContentAccess::TemplateForReference(file, templatePath->get_ref<const std::string&>(),
                                              ChildPointer(pointer, "template"));
    return out != nullptr;
  }
  const auto id = node.find("id");
  if (id == node.end() || !id->is_string()) {
    file.Report(pointer, "a reference needs \"id\" (a local id in this file) or \"template\" (a path)");
    return false;
  }
  const std::string& name = id->get_ref<const std::string&>();
  if (!file.localIds) {
    file.Report(ChildPointer(pointer, "id"),
                "local ids exist only in scenes and templates; a data asset can refer "
                "to templates and other assets");
    return false;
  }
  // The table must already hold the ids of the objects in the file when references are read; an
  // object entered later would be reported as missing.
  const auto found = file.ids.find(name);
  if (found == file.ids.end()) {
    // Sorted so that the names given to DidYouMean come in the same order whatever order the table
    // holds them in.
    std::vector<std::string> ids;
    for (const auto& entry : file.ids) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    file.Report(ChildPointer(pointer, "id"),
                "no object or component with id '" + name + "' in this file" + DidYouMean(name, ids));
    return false;
  }
  out = found->second;
  // The child is searched for from the object named by the id, so that id must belong to a game
  // object; a component's id fails the cast. With {"id": "car", "path": "Wheel"}, `out` is first
  // the car and ends as its child Wheel. Both failures below clear `out` again, as it already
  // points to the parent.
  if (const auto path = node.find("path"); path != node.end()) {
    auto* object = dynamic_cast<GameObject*>(out);
    if (!path->is_string() || !object) {
      file.Report(ChildPointer(pointer, "path"), "\"path\" is a child path under an object id, got " + Describe(*path));
      out = nullptr;
      return false;
    }
    Transform* child = object->GetTransform()->Find(path->get_ref<const std::string&>());
    if (!child) {
      file.Report(ChildPointer(pointer, "path"),
                  fmt::format("'{}' has no child at '{}'", object->GetName(), path->get<std::string>()));
      out = nullptr;
      return false;
    }
    out = child->GetGameObject();
  }
  return true;
}

// Reads one JSON value into the storage at `value`, which must be of the C++ type that `type`
// describes, as the casts below rely on it. Numbers, names, vectors and colours are written once
// the whole value has proved good, so a failure leaves the old one. Lists, structs and wired
// events may be left partly filled. The result is true when nothing in the value was refused.
bool ReadValue(FileContext& file, const ValueType& type, void* value, const json& node, const std::string& pointer,
               int depth) {
  // Lists and structs call back into this function with depth + 1, so this bound keeps deeply
  // nested input from using up the stack.
  if (depth > MAX_CONTENT_DEPTH) {
    file.Report(pointer, "values nested too deeply");
    return false;
  }
  auto wrong = [&](std::string_view expected) {
    file.Report(pointer, fmt::format("expected {}, got {}", expected, Describe(node)));
    return false;
  };
  switch (type.kind) {
    case ValueKind::Bool:
      if (!node.is_boolean()) return wrong("true or false");
      *static_cast<bool*>(value) = node.get<bool>();
      return true;
    case ValueKind::Int: {
      // 3.0 is a whole number too; designers copy numbers from spreadsheets.
      double number = 0;
      if (node.is_number_integer()) {
        // Large unsigned numbers are caught before the conversion to int64_t, which would wrap
        // them: 18446744073709551615 would turn into -1 and pass the range test below.
        if (node.is_number_unsigned() && node.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
          return wrong("an int (-2147483648..2147483647)");
        number = static_cast<double>(node.get<int64_t>());
      } else if (node.is_number_float()) {
        number = node.get<double>();
        // 3.0 equals its floor and passes; 2.5 has the floor 2 and is refused, not rounded.
        if (number != std::floor(number)) return wrong("a whole number");
      } else {
        return wrong("an int");
      }
      // Tested while still a double, which holds every int exactly; casting a number outside the
      // int range is undefined behaviour.
      if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return wrong("an int (-2147483648..2147483647)");
      *static_cast<int*>(value) = static_cast<int>(number);
      return true;
    }
    case ValueKind::Float: {
      if (!node.is_number()) return wrong("a number");
      const double number = node.get<double>();
      // Tested before the narrowing: 1e39 can't be held by a float and is reported.
      if (std::abs(number) > std::numeric_limits<float>::max()) return wrong("a number within float range");
      *static_cast<float*>(value) = static_cast<float>(number);
      return true;
    }
    case ValueKind::String:
      if (!node.is_string()) return wrong("a string");
      *static_cast<std::string*>(value) = node.get<std::string>();
      return true;
    case ValueKind::Enum: {
      const EnumInfo* info = type.enumInfo();
      if (!info) {
        file.Report(pointer, "enum " + type.name + " has no registered names");
        return false;
      }
      const auto expected = [&] { return wrong(fmt::format("one of {}'s names ({})", info->name, EnumNames(*info))); };
      // A list of names is a combination of flags (["FreezePositionY", "FreezeRotation"]).
      if (node.is_array()) {
        // Names are joined with a bitwise or: names worth 2 and 4 give 6, a repeated name changes
        // nothing, and an empty list gives 0. The field is set after the loop, so one unknown name
        // leaves it as it was.
        int64_t flags = 0;
        for (size_t i = 0; i < node.size(); ++i) {
          const int64_t* number = node[i].is_string() ? info->ValueOf(node[i].get<std::string>()) : nullptr;
          if (!number) {
            file.Report(ChildPointer(pointer, i), fmt::format("expected one of {}'s names ({}), got {}", info->name,
                                                              EnumNames(*info), Describe(node[i])));
            return false;
          }
          flags |= *number;
        }
        type.setEnum(value, flags);
        return true;
      }
      const int64_t* number = node.is_string() ? info->ValueOf(node.get<std::string>()) : nullptr;
      if (!number) return expected();
      type.setEnum(value, *number);
      return true;
    }
    case ValueKind::Vector2: {
      float n[2];
      if (!Numbers(node, 2, n)) return wrong("[x, y]");
      *static_cast<glm::vec2*>(value) = {n[0], n[1]};
      return true;
    }
    case ValueKind::Vector3: {
      float n[3];
      if (!Numbers(node, 3, n)) return wrong("[x, y, z]");
      *static_cast<glm::vec3*>(value) = {n[0], n[1], n[2]};
      return true;
    }
    case ValueKind::Vector4: {
      float n[4];
      if (!Numbers(node, 4, n)) return wrong("[x, y, z, w]");
      *static_cast<glm::vec4*>(value) = {n[0], n[1], n[2], n[3]};
      return true;
    }
    case ValueKind::Quaternion: {
      float n[4];
      // The length of the array picks the form: three numbers are Euler angles in degrees, four
      // are a quaternion. Numbers checks the count first, so the two can't be confused.
      if (Numbers(node, 3, n)) {
        *static_cast<glm::quat*>(value) = EulerToQuat({n[0], n[1], n[2]});
        return true;
      }
      if (Numbers(node, 4, n)) {
        // The file has w last, while this glm constructor takes it first.
        const glm::quat q(n[3], n[0], n[1], n[2]);
        // A quaternion that isn't of unit length is scaled to it: [0, 0, 0, 2] has length 2 and
        // becomes [0, 0, 0, 1]. One of zero length has no direction to keep, and dividing by it
        // would give NaN, so it is refused.
        const float length = glm::length(q);
        if (!(length > 1e-6f)) return wrong("a rotation of non-zero length");
        // One that is unit to float precision is kept bit for bit, so that a written rotation reads back
        // as itself (dividing by a length a few roundings away from 1 would move it).
        const bool unit = std::abs(length - 1.0f) <= 16 * std::numeric_limits<float>::epsilon();
        *static_cast<glm::quat*>(value) = unit ? q : q / length;
        return true;
      }
      return wrong("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
    case ValueKind::Color: {
      auto& color = *static_cast<Color*>(value);
      // Alpha starts at 1 for the three-number form: [1, 0, 0] fails the test for four on its
      // length, before anything is written, then fills r, g and b and stays opaque.
      float n[4] = {0, 0, 0, 1};
      if (Numbers(node, 4, n) || Numbers(node, 3, n)) {
        color = {n[0], n[1], n[2], n[3]};
        return true;
      }
      if (node.is_object()) {
        // Channels left out keep these defaults, so {"r": 1} is opaque red. Collected in a local
        // so that an unknown or non-number channel leaves the field's colour unchanged.
        Color read{0, 0, 0, 1};
        for (const auto& [key, channel] : node.items()) {
          float* slot = key == "r"   ? &read.r
                        : key == "g" ? &read.g
                        : key == "b" ? &read.b
                        : key == "a" ? &read.a
                                     : nullptr;
          if (!slot || !channel.is_number()) return wrong("a colour {\"r\", \"g\", \"b\", \"a\"} of numbers 0..1");
          *slot = channel.get<float>();
        }
        color = read;
        return true;
      }
      return wrong("a colour [r, g, b, a] of numbers 0..1");
    }
    case ValueKind::List: {
      if (!node.is_array()) return wrong("a list");
      const ValueType& element = *type.element();
      // Elements start from their type's default, so a bad element keeps that default.
      type.resize(value, 0);
      type.resize(value, node.size());
      bool ok = true;
      // ReadValue stands before `&& ok`, so it runs for each element even after one has failed;
      // the other way round, the first failure would skip the rest and hide their problems.
      for (size_t i = 0; i < node.size(); ++i)
        ok = ReadValue(file, element, type.at(value, i), node[i], ChildPointer(pointer, i), depth + 1) && ok;
      return ok;
    }
    case ValueKind::Struct: {
      const TypeInfo* info = type.structType();
      if (!info) {
        file.Report(pointer, "type " + type.name + " is not registered for reflection");
        return false;
      }
      if (!node.is_object()) return wrong("an object of " + info->shortName + "'s fields");
      // ReadFields returns nothing, so success is judged by whether the file's problem count grew.
      // A field that is merely ignored with a log warning doesn't make the struct fail.
      const int before = file.problems;
      ReadFields(file, *info, value, node, pointer, {}, depth + 1);
      return file.problems == before;
    }
    case ValueKind::ObjectRef:
      return ReadObjectRef(file, type, value, node, pointer);
    case ValueKind::AssetRef:
      return ReadAssetRef(file, type, value, node, pointer);
    case ValueKind::WiredEvent:
      return ReadWiredEvent(file, type, value, node, pointer);
  }
  return false;
}

// Goes through the keys of the JSON object, not the fields of the type, so a field the file leaves
// out keeps the value it had. Each key is handled by itself: a bad one is reported and the next
// still read. `owner` must be an object of `type`, since field addresses are worked out from it.
void ReadFields(FileContext& file, const TypeInfo& type, void* owner, const json& object, const std::string& pointer,
                std::initializer_list<std::string_view> reserved, int depth) {
  for (const auto& [key, value] : object.items()) {
    // Keys the caller handles itself are skipped, or they would be reported as unknown fields.
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    const FieldInfo* field = type.FindField(key);
    const std::string at = ChildPointer(pointer, key);
    if (!field) {
      // Depending on the file's setting an unknown field is a logged warning or a counted problem;
      // either way its value is dropped.
      if (file.unknownFieldsIgnored) {
        Log::Warning("{}: {}: {} has no field '{}'; ignored", file.file, at, type.shortName, key);
      } else {
        std::vector<std::string> names;
        type.ForEachField([&](const FieldInfo& known) { names.push_back(known.name); });
        file.Report(at, fmt::format("{} has no field '{}'{}", type.shortName, key, DidYouMean(key, names)));
      }
      continue;
    }
    // Out of range the field keeps its default, as for a value of the wrong kind.
    const json* given = &value;
    // Declared outside the block below because `given` may point to it until ReadValue has run.
    json held;
    // Only numbers are tested against the range. A value of another kind goes on to ReadValue,
    // which reports the wrong kind.
    if (field->range && value.is_number() && !field->range->Contains(value.get<double>())) {
      if (!file.outOfRangeHeld) {
        file.Report(at, fmt::format("{} {} is outside its range {}", key, Describe(value), field->range->Text()));
        continue;
      }
      const double nearest = field->range->Nearest(value.get<double>(), field->range->min);
      Log::Warning("{}: {}: {} {} is outside its range {}; using {}", file.file, at, key, Describe(value),
                   field->range->Text(), nearest);
      // For an Int field the number is made a JSON integer, the cast dropping any fraction,
      // because ReadValue refuses a number such as 2.5 for an int.
      held = field->type->kind == ValueKind::Int ? json(static_cast<int64_t>(nearest)) : json(nearest);
      given = &held;
    }
    void* address = field->address(owner);
    // The field's own check runs on the stored value, so it is skipped when reading failed: the
    // field may then hold its old value, and the failure is already known.
    if (!ReadValue(file, *field->type, address, *given, at, depth) || !field->check) continue;
    if (const std::string problem = field->check(address); !problem.empty()) file.Report(at, problem);
  }
}

}  // namespace Engine
