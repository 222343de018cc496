#pragma once
// RemoteConfigUtils: typed reads of the remote configuration, and records read from its JSON texts.

#include <optional>
#include <string>

#include "engine/core/type_builder.h"

class RemoteConfigUtils {
 public:
  /// The record under `key`: none (and `keyExists` false) when the key is absent or its text does not
  /// read as T, the latter with a warning naming the key.
  template <class T>
  static std::optional<T> GetRemoteJSONValue(const std::string& key, bool& keyExists) {
    T record{};
    keyExists = ReadRemoteRecord(key, Engine::TypeOf<T>(), &record);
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

  /// Reads the JSON text under `key` into `record`, an object of the reflected struct `type`, with the
  /// engine's content reader: members the text leaves out keep the record's values, members beyond the
  /// fields are ignored with a warning. False when the key is absent or the text does not read (each
  /// problem logged as "remote config 'key': pointer: problem").
  static bool ReadRemoteRecord(const std::string& key, const Engine::TypeInfo& type, void* record);
};
