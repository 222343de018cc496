/*
 * Reads a JSON object into a MemoryRemoteConfig, choosing for each value the narrowest kind that
 * holds it. LoadRemoteConfigFile reads the whole file and passes its text to ParseRemoteConfig.
 * Both return a config and not null, so a bad document yields an empty one, while a bad value
 * costs only its own key.
 */
#include "engine/services/internal/json_file_remote_config.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace Engine {
namespace {

bool FitsInt(const nlohmann::json& value) {
  // An unsigned number past INT64_MAX would wrap into range when read as int64.
  if (value.is_number_unsigned())
    return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  // The parser stores non-negative integers as unsigned, so for parsed text only negative numbers
  // get this far.
  const int64_t number = value.get<int64_t>();
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

}  // namespace

std::unique_ptr<MemoryRemoteConfig> ParseRemoteConfig(std::string_view text, std::string_view source) {
  auto config = std::make_unique<MemoryRemoteConfig>();
  // The last argument turns exceptions off; malformed text comes back as a discarded value
  // instead.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    Log::Warning("{}: not valid JSON; no remote values are used", source);
    return config;
  }
  if (!document.is_object()) {
    Log::Warning("{}: expected an object of key -> value; no remote values are used", source);
    return config;
  }
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      config->Set(key, value.get<std::string>());
    } else if (value.is_boolean()) {
      config->Set(key, value.get<bool>());
    } else if (value.is_number_integer() && FitsInt(value)) {
      // An integer too large for int falls through to the float branch: 3000000000 is stored as
      // the float 3e9.
      config->Set(key, static_cast<int>(value.get<int64_t>()));
    } else if (value.is_number()) {
      // The size is checked as a double, before narrowing, since a double beyond the float range
      // has no defined float result.
      const double number = value.get<double>();
      if (std::fabs(number) <= std::numeric_limits<float>::max())
        config->Set(key, static_cast<float>(number));
      else
        Log::Warning("{}: '{}' is {}, beyond any number the game holds; the key is left out", source, key,
                     value.dump());
    } else if (value.is_object() || value.is_array()) {
      config->Set(key, value.dump());
    } else {
      Log::Warning("{}: '{}' is null; the key is left out", source, key);
    }
  }
  return config;
}

std::unique_ptr<MemoryRemoteConfig> LoadRemoteConfigFile(const std::string& path) {
  std::error_code error;
  // The error_code form does not throw; if the check itself fails it returns false, and the path
  // counts as missing.
  if (!std::filesystem::exists(path, error)) return std::make_unique<MemoryRemoteConfig>();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Warning("{}: cannot be read; no remote values are used", path);
    return std::make_unique<MemoryRemoteConfig>();
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseRemoteConfig(text.str(), path);
}

}  // namespace Engine
