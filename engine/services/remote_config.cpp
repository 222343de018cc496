/*
 * Stores typed values in a map and answers reads with the caller's default when a key is absent or
 * its kind does not fit. The getters go through Find; an absent key is silent, while a wrong kind
 * is warned about. Reads convert between int and float where that makes sense, and GetText accepts
 * every kind.
 */
#include "engine/services/remote_config.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace Engine {

namespace {

// The names follow the order of the alternatives in Value, so a change there must be made here
// too; index 2 gives "float".
std::string_view KindName(const MemoryRemoteConfig::Value& value) {
  constexpr std::string_view names[] = {"text", "int", "float", "bool"};
  return names[value.index()];
}

void WarnKind(std::string_view key, std::string_view wanted, const MemoryRemoteConfig::Value& value) {
  Log::Warning("remote config: '{}' holds a {}, not a {}; using the default", key, KindName(value), wanted);
}

}  // namespace

void MemoryRemoteConfig::Remove(std::string_view key) {
  if (auto it = values.find(key); it != values.end()) values.erase(it);
}

// Looks up without building a std::string, as the map's comparator is transparent. The pointer
// holds until that key is removed or the config destroyed.
const MemoryRemoteConfig::Value* MemoryRemoteConfig::Find(std::string_view key) const {
  auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

std::optional<std::string> MemoryRemoteConfig::GetText(std::string_view key) const {
  const Value* value = Find(key);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  if (const auto* number = std::get_if<int>(value)) return std::to_string(*number);
  if (const auto* number = std::get_if<float>(value)) return fmt::format("{}", *number);
  return std::get<bool>(*value) ? "true" : "false";
}

// A float is accepted only when whole and below 2.0e9 in size, which keeps the cast inside int:
// 3.0 gives 3, while 3.5 or 3e9 warns and gives the default.
int MemoryRemoteConfig::GetInt(std::string_view key, int defaultValue) const {
  const Value* value = Find(key);
  if (!value) return defaultValue;
  if (const auto* number = std::get_if<int>(value)) return *number;
  // A whole float (3.0 in a hand-written file) is still the int the author meant.
  if (const auto* number = std::get_if<float>(value);
      number && std::floor(*number) == *number && std::fabs(*number) < 2.0e9f)
    return static_cast<int>(*number);
  WarnKind(key, "int", *value);
  return defaultValue;
}

float MemoryRemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = Find(key);
  if (!value) return defaultValue;
  if (const auto* number = std::get_if<float>(value)) return *number;
  // Integers beyond 16,777,216 may be rounded here, as a float has 24 bits of precision.
  if (const auto* number = std::get_if<int>(value)) return static_cast<float>(*number);
  WarnKind(key, "float", *value);
  return defaultValue;
}

bool MemoryRemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
  const Value* value = Find(key);
  if (!value) return defaultValue;
  if (const auto* flag = std::get_if<bool>(value)) return *flag;
  WarnKind(key, "bool", *value);
  return defaultValue;
}

std::vector<std::string> MemoryRemoteConfig::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  // The map is sorted, so the keys come out in ascending order without duplicates.
  for (const auto& [key, value] : values) keys.push_back(key);
  return keys;
}

}  // namespace Engine
