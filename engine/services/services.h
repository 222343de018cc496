#pragma once
// The process-wide outside services the game reports to and reads from. Each is made on first use:
// analytics and social app events as JSON-lines files in the data folder, remote values from the remote
// configuration file, reached as IAnalytics::Current(), IRemoteConfig::Current() and
// ISocialEvents::Current(). Tests install recorders with the setters.

#include <memory>
#include <string>

#include "engine/services/analytics.h"
#include "engine/services/remote_config.h"
#include "engine/services/social_events.h"

namespace Engine {

/// Folder of the event logs (and of remote_config.json when no path is set); empty means
/// DefaultSaveDirectory(). Sinks made earlier keep their files.
void SetServiceDataDirectory(std::string directory);
/// The folder in use: the one set, else DefaultSaveDirectory().
std::string ServiceDataDirectory();
/// The remote configuration file read on first use; empty means <data folder>/remote_config.json.
void SetRemoteConfigPath(std::string path);

void SetAnalyticsService(std::shared_ptr<IAnalytics> service);
void SetRemoteConfigService(std::shared_ptr<IRemoteConfig> service);
void SetSocialEventsService(std::shared_ptr<ISocialEvents> service);

/// Drops every service and setting; the next use makes the defaults again.
void ResetServices();

}  // namespace Engine
