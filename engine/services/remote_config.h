#pragma once
// Remote configuration: typed values by key with the caller's default. The service fetches by itself;
// readers never wait. MemoryRemoteConfig holds the values of a run (from a file, or set by a test).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

class IRemoteConfig {
 public:
  /// The service in use (engine/services/services.h): the one installed, else the remote configuration file read now.
  static IRemoteConfig& Current();

  virtual ~IRemoteConfig() = default;
  /// The text under `key` (other kinds in their JSON form), or none when the key is absent.
  virtual std::optional<std::string> GetText(std::string_view key) const = 0;
  /// The value under `key`, or the default when absent (silently) or of another kind (with a warning).
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
  /// Every key the configuration holds, so that readers can name those nobody asks for.
  virtual std::vector<std::string> Keys() const = 0;
};

class MemoryRemoteConfig final : public IRemoteConfig {
 public:
  using Value = std::variant<std::string, int, float, bool>;

  void Set(std::string key, Value value) { values[std::move(key)] = std::move(value); }
  void Remove(std::string_view key);
  size_t Count() const { return values.size(); }

  std::optional<std::string> GetText(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  bool GetBool(std::string_view key, bool defaultValue) const override;
  std::vector<std::string> Keys() const override;

 private:
  const Value* Find(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values;
};

}  // namespace Engine
