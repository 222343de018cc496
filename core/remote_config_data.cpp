/*
 * Keeps the remote records in force and fetches them when the object awakes. The wrappers each
 * look up their own key and keep their current value when it is absent or unreadable. Afterwards
 * the keys the service offers are compared with the ones read, to report those that nothing uses.
 */
#include "core/remote_config_data.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"

REFLECT_TYPE(RemoteConfigData) {
  type.Field("levelConfig", &RemoteConfigData::levelConfig)
      .Field("settingsOptions", &RemoteConfigData::settingsOptions)
      .Field("interstitialOptions", &RemoteConfigData::interstitialOptions)
      .Field("popupOptions", &RemoteConfigData::popupOptions)
      .Method("GetRemoteConfigValues", &RemoteConfigData::GetRemoteConfigValues);
}

void RemoteConfigData::Awake() {
  GetTransform()->SetParent(nullptr);
  Engine::DontDestroyOnLoad(GetGameObject());
  GetRemoteConfigValues();
}

void RemoteConfigData::GetRemoteConfigValues() {
  levelConfig.GetRemoteValue();
  settingsOptions.GetRemoteValue();
  interstitialOptions.GetRemoteValue();
  popupOptions.GetRemoteValue();
  // A misspelt key would otherwise leave its record at the designer default without a word.
  const std::string* read[] = {&levelConfig.key, &settingsOptions.key, &interstitialOptions.key, &popupOptions.key};
  // The comparison is exact, so a key that differs only in letter case is reported as well. A
  // record added to this class must also join `read`, or its key would be reported as ignored.
  for (const std::string& key : Engine::IRemoteConfig::Current().Keys())
    if (std::none_of(std::begin(read), std::end(read), [&](const std::string* known) { return *known == key; }))
      Engine::Log::Warning("remote config: no record is read from the key '{}'; ignored", key);
}
