#pragma once
// RemoteConfigData: the four remote records with their designer defaults, fetched once on creation.

#include "core/remote_config_json_wrapper.h"
#include "core/remote_config_records.h"
#include "core/singleton.h"

class RemoteConfigData : public Corvale::Core::PersistentSingleton<RemoteConfigData> {
 public:
  RemoteConfigJSONWrapper<LevelConfigRemoteData> levelConfig;
  RemoteConfigJSONWrapper<SettingsOptions> settingsOptions;
  RemoteConfigJSONWrapper<InterstitialOptions> interstitialOptions;
  RemoteConfigJSONWrapper<PopupConfig> popupOptions;

  void Awake() override;
  void GetRemoteConfigValues();

  REFLECTED(RemoteConfigData);
};
