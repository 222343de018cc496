/*
 * Describes the remote records to the reflection system, which lets one generic reader fill them
 * from JSON and lets their wrappers appear as fields of other types. The quoted names are the JSON
 * member names, so after a rename, texts using the old name no longer set that field.
 */
#include "core/remote_config_records.h"

#include <algorithm>

#include "core/remote_config_json_wrapper.h"

REFLECT_TYPE(LevelConfig) {
  type.Field("levelNumber", &LevelConfig::levelNumber).Field("isEnabled", &LevelConfig::isEnabled);
}

REFLECT_TYPE(LevelConfigRemoteData) {
  type.Field("levelConfigs", &LevelConfigRemoteData::levelConfigs)
      .Field("levelToLoopFrom", &LevelConfigRemoteData::levelToLoopFrom);
}

REFLECT_TYPE(SettingsOptions) {
  type.Field("isSoundEnabledOnStart", &SettingsOptions::isSoundEnabledOnStart)
      .Field("isHapticEnabledOnStart", &SettingsOptions::isHapticEnabledOnStart);
}

REFLECT_TYPE(InterstitialOptions) {
  // The range belongs to the field named just before it, interWinWaitTime: 0 to 3600 seconds, or
  // one hour.
  type.Field("interPlacement", &InterstitialOptions::interPlacement)
      .Field("interWinWaitTime", &InterstitialOptions::interWinWaitTime)
      .Range(0, 3600);
}

REFLECT_TYPE(PopupConfig) { type.Field("rateUsPopupLevel", &PopupConfig::rateUsPopupLevel); }

namespace {

// Each wrapper instance is a type of its own and needs its own registration. Returning bool lets
// this run from the initializer of a constant.
template <class T>
bool RegisterWrapper() {
  return Engine::RegisterType<RemoteConfigJSONWrapper<T>>(&RemoteConfigJSONWrapper<T>::Reflect);
}

// The && chain stops at the first call that returns false, leaving the wrappers after it
// unregistered.
[[maybe_unused]] const bool wrappersRegistered =
    RegisterWrapper<LevelConfigRemoteData>() && RegisterWrapper<SettingsOptions>() &&
    RegisterWrapper<InterstitialOptions>() && RegisterWrapper<PopupConfig>();

}  // namespace

bool LevelConfigRemoteData::CheckIsLevelEnabled(int index) const {
  auto it = std::find_if(levelConfigs.begin(), levelConfigs.end(),
                         [&](const LevelConfig& entry) { return entry.levelNumber == index + 1; });
  // The end test must come first, as there is no entry to read when nothing matched. Index 2 looks
  // for levelNumber 3; if two entries carry it, the earlier one decides.
  return it == levelConfigs.end() || it->isEnabled;
}
