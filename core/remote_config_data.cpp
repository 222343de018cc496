#include "core/remote_config_data.h"

#include "engine/core/world.h"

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
}
