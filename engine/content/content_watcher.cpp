/*
 * Keeps one snapshot of the assets folder, a map from path to time and size, and compares it with
 * a fresh scan on each call to Changes(). The fresh scan then becomes the kept one, so a
 * difference is returned once.
 */
#include "engine/content/content_watcher.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Editors save through hidden swap files and leave "name~" backups; neither is read by the game.
bool IsContentFile(const fs::path& relative) {
  // Tests folders as well as the file name, so "a/.tmp/b.json" is left out.
  for (const fs::path& part : relative)
    if (part.string().starts_with('.')) return false;
  return !relative.filename().string().ends_with('~');
}

}  // namespace

// `last` can be filled by Scan() here because `assetsDir` is declared, and so initialized, before
// it.
ContentWatcher::ContentWatcher(std::string dir) : assetsDir(std::move(dir)), last(Scan()) {}

std::vector<std::string> ContentWatcher::Changes() {
  Snapshot now = Scan();
  std::vector<std::string> changed;
  auto before = last.begin();
  auto after = now.begin();
  // Both snapshots are sorted by path: one merge finds additions, removals and changes.
  while (before != last.end() || after != now.end()) {
    if (after == now.end() || (before != last.end() && before->first < after->first)) {
      changed.push_back((before++)->first);
    } else if (before == last.end() || after->first < before->first) {
      changed.push_back((after++)->first);
    } else {
      if (!(before->second == after->second)) changed.push_back(after->first);
      ++before, ++after;
    }
  }
  // Must follow the merge, since `before` walks the old `last`.
  last = std::move(now);
  return changed;
}

ContentWatcher::Snapshot ContentWatcher::Scan() const {
  Snapshot snapshot;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(assetsDir, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file(ec)) continue;
    // Relative, so that a dot folder above the assets folder does not hide everything in it.
    const fs::path relative = fs::relative(it->path(), assetsDir, ec);
    if (ec || !IsContentFile(relative)) continue;
    Stamp stamp{.written = it->last_write_time(ec), .size = it->file_size(ec)};
    if (!ec) snapshot.emplace(relative.generic_string(), stamp);
  }
  return snapshot;
}

}  // namespace Engine
