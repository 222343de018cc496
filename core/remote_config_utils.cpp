#include "core/remote_config_utils.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/services.h"

namespace {

using Json = nlohmann::json;

std::string_view JsonKind(const Json& value) {
  if (value.is_boolean()) return "a boolean";
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return "null";
}

bool ReadStruct(const Json& json, const Engine::TypeInfo& type, void* record, const std::string& path,
                std::string& problem);

bool Mismatch(const std::string& path, std::string_view wanted, const Json& value, std::string& problem) {
  problem = fmt::format("{}: expected {}, got {}", path.empty() ? "(record)" : path, wanted, JsonKind(value));
  return false;
}

bool ReadValue(const Json& json, const Engine::ValueType& type, void* at, const std::string& path,
               std::string& problem) {
  using Engine::ValueKind;
  switch (type.kind) {
    case ValueKind::Bool:
      if (!json.is_boolean()) return Mismatch(path, "a boolean", json, problem);
      *static_cast<bool*>(at) = json.get<bool>();
      return true;
    case ValueKind::Int: {
      if (json.is_number_integer()) {
        const auto whole = json.get<int64_t>();
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
          return Mismatch(path, "an int in range", json, problem);
        *static_cast<int*>(at) = static_cast<int>(whole);
        return true;
      }
      // A whole float (3.0) is the int its author meant.
      if (json.is_number_float()) {
        const double number = json.get<double>();
        if (std::floor(number) == number && std::fabs(number) < 2e9) {
          *static_cast<int*>(at) = static_cast<int>(number);
          return true;
        }
      }
      return Mismatch(path, "an integer", json, problem);
    }
    case ValueKind::Float:
      if (!json.is_number()) return Mismatch(path, "a number", json, problem);
      *static_cast<float*>(at) = json.get<float>();
      return true;
    case ValueKind::String:
      if (!json.is_string()) return Mismatch(path, "a string", json, problem);
      *static_cast<std::string*>(at) = json.get<std::string>();
      return true;
    case ValueKind::Enum: {
      const Engine::EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
      if (json.is_number_integer()) {
        type.setEnum(at, json.get<int64_t>());
        return true;
      }
      if (json.is_string() && info) {
        if (const int64_t* number = info->ValueOf(json.get<std::string>())) {
          type.setEnum(at, *number);
          return true;
        }
        problem = fmt::format("{}: '{}' is not a value of {}", path, json.get<std::string>(), info->name);
        return false;
      }
      return Mismatch(path, "an enum name or number", json, problem);
    }
    case ValueKind::List: {
      if (!json.is_array()) return Mismatch(path, "an array", json, problem);
      const Engine::ValueType& element = *type.element();
      type.resize(at, json.size());
      for (size_t i = 0; i < json.size(); ++i)
        if (!ReadValue(json[i], element, type.at(at, i), fmt::format("{}[{}]", path, i), problem)) return false;
      return true;
    }
    case ValueKind::Struct: {
      const Engine::TypeInfo* structType = type.structType ? type.structType() : nullptr;
      if (!structType) {
        problem = fmt::format("{}: {} has no reflection entry", path, type.name);
        return false;
      }
      return ReadStruct(json, *structType, at, path, problem);
    }
    default:
      problem = fmt::format("{}: {} cannot be read from a remote record", path, type.name);
      return false;
  }
}

bool ReadStruct(const Json& json, const Engine::TypeInfo& type, void* record, const std::string& path,
                std::string& problem) {
  if (!json.is_object()) return Mismatch(path, "an object", json, problem);
  bool ok = true;
  type.ForEachField([&](const Engine::FieldInfo& field) {
    if (!ok) return;
    auto member = json.find(field.name);
    if (member == json.end()) return;
    const std::string fieldPath = path.empty() ? field.name : path + "." + field.name;
    ok = ReadValue(*member, *field.type, field.address(record), fieldPath, problem);
  });
  return ok;
}

}  // namespace

bool RemoteConfigUtils::ReadRecordFromJson(std::string_view text, const Engine::TypeInfo& type, void* record,
                                           std::string& problem) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    problem = "not valid JSON";
    return false;
  }
  return ReadStruct(json, type, record, "", problem);
}

bool RemoteConfigUtils::ReadRemoteRecord(const std::string& key, const Engine::TypeInfo& type, void* record) {
  std::optional<std::string> text = Engine::RemoteConfigService().GetText(key);
  if (!text) return false;
  std::string problem;
  if (ReadRecordFromJson(*text, type, record, problem)) return true;
  Engine::Log::Warning("remote config: the value under '{}' does not read as {} ({}); keeping the designer default",
                       key, type.name, problem);
  return false;
}

int RemoteConfigUtils::GetRemoteIntValue(const std::string& key, int def) {
  return Engine::RemoteConfigService().GetInt(key, def);
}

float RemoteConfigUtils::GetRemoteFloatValue(const std::string& key, float def) {
  return Engine::RemoteConfigService().GetFloat(key, def);
}

bool RemoteConfigUtils::GetRemoteBoolValue(const std::string& key, bool def) {
  return Engine::RemoteConfigService().GetBool(key, def);
}
