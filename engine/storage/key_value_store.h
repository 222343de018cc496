#pragma once
// The save store: typed values (int, float, bool, string) under string keys, kept in one file.
// Every write is committed before it returns; reads take the caller's default for a missing key.
// A store is used from one thread (the main loop); nothing here throws.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

struct ValueRange;

/// The value types the store keeps; `Get<T>` / `Set<T>` accept exactly these.
template <class T>
concept StoreValue =
    std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, bool> || std::same_as<T, std::string>;

/// One value of the store as it is kept: its key and its typed value.
struct StoredValue {
  std::string key;
  std::variant<int, float, bool, std::string> value;
};

class KeyValueStore {
 public:
  /// The process-wide store the game saves to. Opens on first use at the path last given to
  /// SetDefaultStorePath, else at DefaultSaveDirectory()/save.db; when no file can be opened it warns and
  /// keeps values in memory for the rest of the run.
  static KeyValueStore& Current();

  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// Opens (or creates, with its folders) the file at `path`, closing any file open before. A file that
  /// is not a valid store is logged, renamed to `<name>.corrupt-<date>-<time>[-N]` beside it and replaced
  /// by an empty store. False (logged) when no usable file could be opened; the store is then closed.
  bool Open(const std::string& path);
  /// Opens a store that lives only until Close: the fallback when no file can be written, and for tests.
  bool OpenInMemory();
  void Close();
  bool IsOpen() const;
  /// Absolute path of the open file, ":memory:" for an in-memory store, empty when closed.
  std::string Path() const;
  /// Grows with every write, delete-all, open and close (whether or not it succeeded): a reader that
  /// keeps a value it read needs to read it again only once this has moved.
  uint64_t ChangeCount() const;

  /// The stored value, or `defaultValue` when the key is missing (silently) or holds another type (logged).
  /// A number outside `range` (when null: the range declared for the key, if any) is logged with its key
  /// and replaced by the nearest value in range, or by `defaultValue` when it is not a number at all.
  int GetInt(std::string_view key, int defaultValue, const ValueRange* range = nullptr) const;
  float GetFloat(std::string_view key, float defaultValue, const ValueRange* range = nullptr) const;
  bool GetBool(std::string_view key, bool defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  /// Stores the value (replacing any value of any type under the key) and commits it. False (logged) when
  /// the write did not reach the store.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetBool(std::string_view key, bool value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  /// Every stored value by key, in key order, with its type; empty when the store is not open.
  std::vector<StoredValue> Entries() const;
  /// Removes every key and commits; the store stays open and usable.
  bool DeleteAll();

  template <StoreValue T>
  T Get(std::string_view key, const T& defaultValue, const ValueRange* range = nullptr) const {
    if constexpr (std::same_as<T, int>) {
      return GetInt(key, defaultValue, range);
    } else if constexpr (std::same_as<T, float>) {
      return GetFloat(key, defaultValue, range);
    } else if constexpr (std::same_as<T, bool>) {
      return GetBool(key, defaultValue);
    } else {
      return GetString(key, defaultValue);
    }
  }

  template <StoreValue T>
  bool Set(std::string_view key, const T& value) {
    if constexpr (std::same_as<T, int>) {
      return SetInt(key, value);
    } else if constexpr (std::same_as<T, float>) {
      return SetFloat(key, value);
    } else if constexpr (std::same_as<T, bool>) {
      return SetBool(key, value);
    } else {
      return SetString(key, value);
    }
  }

 private:
  class Impl;
  std::unique_ptr<Impl> impl;
};

inline constexpr std::string_view SAVE_FILE_NAME = "save.db";

/// The user's data folder for the game: `$XDG_DATA_HOME/runner-shooter`, else
/// `$HOME/.local/share/runner-shooter`; empty when neither variable gives an absolute path.
std::string DefaultSaveDirectory();

/// Re-opens the default store at `path` now (an empty path means the default location).
void SetDefaultStorePath(std::string path);

}  // namespace Engine
