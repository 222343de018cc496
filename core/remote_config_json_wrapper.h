#pragma once
// RemoteConfigJSONWrapper<T>: a remote key and the record in force under it.

#include <optional>
#include <string>

#include "core/remote_config_utils.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"

template <class T>
class RemoteConfigJSONWrapper {
 public:
  std::string key;
  /// The designer default until a remote value replaces it.
  T value{};

  /// Replaces `value` by the remote record when the key holds one that reads as T.
  void GetRemoteValue() {
    bool found = false;
    std::optional<T> record = RemoteConfigUtils::GetRemoteJSONValue<T>(key, found);
    Engine::Log::Info("{}{}", key, found ? "True" : "False");
    if (!found || !record) return;
    designerDefault = std::move(value);
    value = std::move(*record);
  }

  /// Puts the designer default back in force when a remote record replaced it; false when none did.
  bool RestoreDesignerDefault() {
    if (!designerDefault) return false;
    value = std::move(*designerDefault);
    designerDefault.reset();
    return true;
  }

  static void Reflect(::Engine::TypeBuilder<RemoteConfigJSONWrapper>& type) {
    type.Field("key", &RemoteConfigJSONWrapper::key).Field("value", &RemoteConfigJSONWrapper::value);
  }

 private:
  /// The value the remote record replaced, kept for a record the game cannot use.
  std::optional<T> designerDefault{};
};
