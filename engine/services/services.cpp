/*
 * Holds the process-wide services and settings in one state object and makes a missing service
 * when its Current() is first called. Paths are worked out at that moment, so the data folder and
 * config path must be set before the first use to have an effect on it. A setter swaps the held
 * service, and a null one brings the default back on the next use.
 */
#include "engine/services/services.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/internal/json_file_remote_config.h"
#include "engine/services/internal/json_lines_analytics.h"
#include "engine/services/internal/json_lines_social_events.h"
#include "engine/storage/key_value_store.h"

namespace Engine {

namespace {

struct ServiceState {
  std::string dataDirectory;
  std::string remoteConfigPath;
  std::shared_ptr<IAnalytics> analytics;
  std::shared_ptr<IRemoteConfig> remoteConfig;
  std::shared_ptr<ISocialEvents> socialEvents;
};

// A local static is built on the first call, so services can be used while other globals are still
// being initialised.
ServiceState& State() {
  static ServiceState state;
  return state;
}

// Without any data folder (no HOME) the events still go somewhere a developer can find them.
std::string FileInDataFolder(std::string_view name) {
  const std::string folder = ServiceDataDirectory();
  return (folder.empty() ? std::filesystem::path(name) : std::filesystem::path(folder) / name).string();
}

}  // namespace

void SetServiceDataDirectory(std::string directory) { State().dataDirectory = std::move(directory); }

std::string ServiceDataDirectory() {
  // The default is looked up on each call and not stored, so clearing the setting with an empty
  // string returns to it.
  return State().dataDirectory.empty() ? DefaultSaveDirectory() : State().dataDirectory;
}

void SetRemoteConfigPath(std::string path) { State().remoteConfigPath = std::move(path); }

// The reference points into the shared state; fetch it again after a setter or ResetServices,
// which may destroy the object behind it.
IAnalytics& IAnalytics::Current() {
  auto& state = State();
  if (!state.analytics) state.analytics = std::make_shared<JsonLinesAnalytics>(FileInDataFolder(ANALYTICS_FILE_NAME));
  return *state.analytics;
}

IRemoteConfig& IRemoteConfig::Current() {
  auto& state = State();
  if (!state.remoteConfig) {
    const bool given = !state.remoteConfigPath.empty();
    const std::string path = given ? state.remoteConfigPath : FileInDataFolder(REMOTE_CONFIG_FILE_NAME);
    std::error_code error;
    // A file named on the command line that is not there is a mistake worth saying; the default one is optional.
    if (given && !std::filesystem::exists(path, error))
      Log::Warning("remote config file '{}' does not exist; no remote values are used", path);
    // A missing file is silent in this call, which is why the warning for a named path is given
    // above.
    auto loaded = LoadRemoteConfigFile(path);
    if (loaded->Count() > 0) Log::Info("remote config: {} values from '{}'", loaded->Count(), path);
    // Even an empty result is kept, so the file is read once and later edits are not seen until
    // the service is dropped.
    state.remoteConfig = std::move(loaded);
  }
  return *state.remoteConfig;
}

ISocialEvents& ISocialEvents::Current() {
  auto& state = State();
  if (!state.socialEvents)
    state.socialEvents = std::make_shared<JsonLinesSocialEvents>(FileInDataFolder(SOCIAL_EVENTS_FILE_NAME));
  return *state.socialEvents;
}

void SetAnalyticsService(std::shared_ptr<IAnalytics> service) { State().analytics = std::move(service); }
void SetRemoteConfigService(std::shared_ptr<IRemoteConfig> service) { State().remoteConfig = std::move(service); }
void SetSocialEventsService(std::shared_ptr<ISocialEvents> service) { State().socialEvents = std::move(service); }

// Assigning a fresh state releases the services and clears both paths together.
void ResetServices() { State() = ServiceState{}; }

}  // namespace Engine
