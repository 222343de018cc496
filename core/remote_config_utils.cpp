/*
 * Reads from the current remote configuration service, either whole records parsed from JSON text
 * or single values, for which the caller's default is passed along.
 */
#include "core/remote_config_utils.h"

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/services/services.h"

bool RemoteConfigUtils::ReadRemoteRecord(const std::string& key, const Engine::TypeInfo& type, void* record) {
  std::optional<std::string> text = Engine::IRemoteConfig::Current().GetText(key);
  // An absent key is an ordinary case and gets no warning, unlike text that does not read.
  if (!text) return false;
  // A reader of its own: the record's problems are not the content files' and must not be counted with them.
  Engine::Content reader;
  // Whatever a failed read leaves in `record` does no harm to GetRemoteJSONValue, which passes a
  // temporary and drops it on false.
  if (reader.ReadRecord(fmt::format("remote config '{}'", key), *text, type, record)) return true;
  Engine::Log::Warning("remote config: the value under '{}' does not read as {}; keeping the designer default", key,
                       type.name);
  return false;
}

int RemoteConfigUtils::GetRemoteIntValue(const std::string& key, int def) {
  return Engine::IRemoteConfig::Current().GetInt(key, def);
}

float RemoteConfigUtils::GetRemoteFloatValue(const std::string& key, float def) {
  return Engine::IRemoteConfig::Current().GetFloat(key, def);
}

bool RemoteConfigUtils::GetRemoteBoolValue(const std::string& key, bool def) {
  return Engine::IRemoteConfig::Current().GetBool(key, def);
}
