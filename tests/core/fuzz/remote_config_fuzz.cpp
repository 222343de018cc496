// libFuzzer entry point: arbitrary bytes as the remote configuration file. The values are parsed as the
// file reader does, then every record type the game reads is read from every key, and the level options
// are asked which levels are enabled.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/remote_config_records.h"
#include "core/remote_config_utils.h"
#include "engine/core/log.h"
#include "engine/services/internal/json_file_remote_config.h"
#include "engine/services/services.h"

namespace {

template <class T>
void ReadEveryKey(const Engine::IRemoteConfig& config) {
  for (const std::string& key : config.Keys()) (void)RemoteConfigUtils::GetRemoteJSONValue<T>(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Engine::Log::SetConsole(false), true);
  (void)quiet;
  std::shared_ptr<Engine::IRemoteConfig> config =
      Engine::ParseRemoteConfig(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  Engine::SetRemoteConfigService(config);
  ReadEveryKey<LevelConfigRemoteData>(*config);
  ReadEveryKey<SettingsOptions>(*config);
  ReadEveryKey<InterstitialOptions>(*config);
  ReadEveryKey<PopupConfig>(*config);
  for (const std::string& key : config->Keys()) {
    (void)RemoteConfigUtils::GetRemoteIntValue(key, 1);
    (void)RemoteConfigUtils::GetRemoteFloatValue(key, 1.0f);
    (void)RemoteConfigUtils::GetRemoteBoolValue(key, true);
    if (auto options = RemoteConfigUtils::GetRemoteJSONValue<LevelConfigRemoteData>(key))
      for (int index = -1; index < 6; ++index) (void)options->CheckIsLevelEnabled(index);
  }
  Engine::ResetServices();
  return 0;
}
