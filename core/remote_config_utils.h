#pragma once
// RemoteConfigUtils: typed reads of the remote configuration, and records read from JSON texts.

#include <optional>
#include <string>

#include "engine/core/reflection.h"

class RemoteConfigUtils {
 public:
  /// The record under `key`: none (and `keyExists` false) when the key is absent or its text does not
  /// read as T, the latter with a warning naming the key.
  template <class T>
  static std::optional<T> GetRemoteJSONValue(const std::string& key, bool& keyExists) {
    T record{};
    keyExists = ReadRemoteRecord(key, Engine::TypeRegistry::Instance().Of<T>(), &record);
    if (!keyExists) return std::nullopt;
    return record;
  }
  template <class T>
  static std::optional<T> GetRemoteJSONValue(const std::string& key) {
    bool keyExists = false;
    return GetRemoteJSONValue<T>(key, keyExists);
  }

  static int GetRemoteIntValue(const std::string& key, int def);
  static float GetRemoteFloatValue(const std::string& key, float def);
  static bool GetRemoteBoolValue(const std::string& key, bool def);

  /// Reads the JSON text under `key` into `record`, an object of the reflected struct `type`. Members the
  /// text leaves out keep the record's values; members it has beyond the fields are ignored.
  static bool ReadRemoteRecord(const std::string& key, const Engine::TypeInfo& type, void* record);
  /// The same from a text at hand; `problem` says what did not fit.
  static bool ReadRecordFromJson(std::string_view text, const Engine::TypeInfo& type, void* record,
                                 std::string& problem);
};
