#pragma once
// Remote values read from a JSON file: one object of key -> value. A value may be a JSON text in a
// string, or the JSON itself (an object or array is kept as its text), a number or a boolean.

#include <memory>
#include <string>
#include <string_view>

#include "engine/services/remote_config.h"

namespace Engine {

inline constexpr std::string_view REMOTE_CONFIG_FILE_NAME = "remote_config.json";

/// The values of the file at `path`. A missing file means no remote values (empty, nothing logged); an
/// unreadable or malformed file is logged as "<path>: <problem>" and also yields no values.
std::unique_ptr<MemoryRemoteConfig> LoadRemoteConfigFile(const std::string& path);
/// The values of a JSON text; `source` names it in warnings.
std::unique_ptr<MemoryRemoteConfig> ParseRemoteConfig(std::string_view text, std::string_view source);

}  // namespace Engine
