#pragma once
// ContentWatcher: notices content files that were added, changed or removed under an assets folder, by
// their modification times and sizes, so that a running game can reload what a designer saved.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Engine {

class ContentWatcher {
 public:
  /// Takes the folder's first snapshot; later changes are measured against it.
  explicit ContentWatcher(std::string assetsDir);

  /// The files (relative to the assets folder, sorted) added, changed or removed since the last call.
  /// Hidden files and editors' backups ("name~") are not content and never count.
  std::vector<std::string> Changes();

 private:
  struct Stamp {
    std::filesystem::file_time_type written;
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  using Snapshot = std::map<std::string, Stamp>;

  Snapshot Scan() const;

  std::string assetsDir;
  Snapshot last;
};

}  // namespace Engine
