/*
 * Checks that the includes in a source tree keep to the folder stack described in layers.txt.
 * CheckTree has ReadLayers turn that file into the full set of folders each folder may use, then
 * walks the folders under the root and passes their sources to CheckSource, which compares each
 * include line with those sets. Findings are collected as text in one shared list, so a bad line
 * or include does not stop the run; an unreadable layer file does. The layers must be read first,
 * because CheckSource looks up its folder's set and expects to find it.
 */
#include "tools/layers/layer_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace LayerCheck {

namespace fs = std::filesystem;

namespace {

// The word that starts a line of folders outside the stack in layers.txt; it is not a folder
// itself.
const std::string UNLAYERED = "unlayered";
const std::string ENGINE = "engine";

// Forward slashes on every platform, so a message reads the same everywhere, as in
// "core/keys.h:12".
std::string Where(const fs::path& file, int line) { return file.generic_string() + ":" + std::to_string(line); }

std::string Join(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The comparison is case-sensitive and includes the dot, so "A.H" or a file without an extension
// is no source.
bool IsSource(const fs::path& path) {
  static const std::set<std::string> EXTENSIONS = {".h", ".hpp", ".cpp", ".cc", ".inl"};
  return EXTENSIONS.contains(path.extension().string());
}

std::vector<fs::path> SourcesIn(const fs::path& folder) {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && IsSource(entry.path())) sources.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
  std::sort(sources.begin(), sources.end());
  return sources;
}

/// Third-party libraries that only the engine's .cpp files and internal headers may name; GLM (the math
/// vocabulary) and fmt (the log's format strings) may appear anywhere.
bool IsEngineOnlyLibrary(const std::string& included) {
  // The names are matched as prefixes at the start of the path, so "SDL" covers SDL.h as well as
  // SDL2/SDL.h. The capital after "bt" keeps a header such as button.h from matching.
  static const std::regex LIBRARY(
      R"(^(epoxy/|GL/|SDL|bt[A-Z]|LinearMath/|BulletCollision/|BulletDynamics/|bullet/|sqlite3|imgui|nlohmann/|spdlog/|stb_|CLI/))");
  return std::regex_search(included, LIBRARY);
}

/// Under engine/<subsystem>/internal/: what only the engine itself may include.
bool IsEngineInternal(const std::string& included) {
  // The slash after the name keeps a folder that merely begins with "engine" from matching.
  return included.starts_with(ENGINE + "/") && included.find("/internal/") != std::string::npos;
}

/// The problems of one source in `folder`: includes of a folder in the stack or outside it that
/// `folder` may not use, includes of the engine's internal headers from outside the engine, and, in the
/// engine's public headers, includes that would hand internals or third-party libraries to the game.
void CheckSource(const fs::path& root, const fs::path& source, const std::string& folder, const Layers& layers,
                 std::vector<std::string>& problems) {
  // Group 2 is the first folder, group 1 the same with its slash and group 3 the rest:
  // "engine/ui/text.h" gives "engine", "engine/" and "ui/text.h". For <vector> the first two are
  // empty.
  static const std::regex INCLUDE(R"(^\s*#\s*include\s*["<](([A-Za-z0-9_]+)/)?([^">]*)[">])");
  // at() throws for a folder without an entry, so the caller must skip folders that the layer file
  // does not place.
  const std::set<std::string>& allowed = layers.allowed.at(folder);
  const fs::path relative = fs::relative(source, root);
  const bool publicEngineHeader = folder == ENGINE && relative.extension() == ".h" &&
                                  relative.generic_string().find("/internal/") == std::string::npos;
  std::ifstream in(source);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    std::smatch match;
    if (!std::regex_search(text, match, INCLUDE)) continue;
    const std::string target = match[2];
    const std::string included = match[1].str() + match[3].str();
    // The two checks for public engine headers come before the test for an empty target, because a
    // library header such as sqlite3.h has no folder and would be passed over there. Each finding
    // ends the work on its line, so one include yields at most one problem.
    if (publicEngineHeader && IsEngineInternal(included)) {
      problems.push_back(Where(relative, line) + ": includes " + included +
                         ", but a public engine header may not hand an internal one to the game");
      continue;
    }
    if (publicEngineHeader && IsEngineOnlyLibrary(included)) {
      problems.push_back(Where(relative, line) + ": includes " + included +
                         ", but a public engine header may name no third-party library but GLM and fmt");
      continue;
    }
    // No folder in the path, as with a standard header, means there is no layer to compare.
    if (target.empty()) continue;
    if (folder != ENGINE && IsEngineInternal(included)) {
      problems.push_back(Where(relative, line) + ": includes " + included + ", but " + folder +
                         "/ may use only the engine's public headers, not engine/<subsystem>/internal/");
      continue;
    }
    // A folder that layers.txt does not mention at all, such as glm, matches neither branch and
    // passes.
    if (layers.unlayered.contains(target)) {
      problems.push_back(Where(relative, line) + ": includes " + included + ", but " + target +
                         "/ is outside the stack and no folder in it may include it");
    } else if (layers.allowed.contains(target) && !allowed.contains(target)) {
      problems.push_back(Where(relative, line) + ": includes " + included + ", but " + folder + "/ may use only " +
                         Join(allowed) + " (layers.txt)");
    }
  }
}

}  // namespace

// Reads entries from top to bottom, each building on the sets of those above it. A faulty line is
// reported and reading goes on, so the result is usable but may lack entries.
Layers ReadLayers(std::istream& in, const fs::path& file, std::vector<std::string>& problems) {
  Layers layers;
  static const std::regex ENTRY(R"(^\s*([A-Za-z0-9_]+)\s*:(.*)$)");
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    const size_t start = text.find_first_not_of(" \t");
    // Blank and comment lines are skipped after being counted, so reported line numbers match the
    // file.
    if (start == std::string::npos || text[start] == '#') continue;
    std::smatch match;
    if (!std::regex_match(text, match, ENTRY)) {
      problems.push_back(Where(file, line) + ": expected \"folder: folders it uses\", found \"" + text + "\"");
      continue;
    }
    const std::string folder = match[1];
    std::istringstream uses(match[2].str());
    std::vector<std::string> names;
    for (std::string name; uses >> name;) names.push_back(name);
    // Several such lines add up, and their names need not be listed above.
    if (folder == UNLAYERED) {
      layers.unlayered.insert(names.begin(), names.end());
      continue;
    }
    // The first entry stands and the second is dropped whole, not merged.
    if (layers.allowed.contains(folder)) {
      problems.push_back(Where(file, line) + ": " + folder + " is listed twice");
      continue;
    }
    // A folder may always include its own headers, so "engine:" with nothing after the colon is a
    // complete entry.
    std::set<std::string> allowed = {folder};
    for (const std::string& name : names) {
      // Only folders above may be named, which is what keeps the stack free of cycles.
      const auto below = layers.allowed.find(name);
      if (below == layers.allowed.end()) {
        problems.push_back(Where(file, line) + ": " + folder + " uses " + name + ", which is not listed above it");
        continue;
      }
      // Takes over the whole set of the folder named, so use is transitive: with "engine:", "core:
      // engine" and "ui: core", ui may use core, engine and ui.
      allowed.insert(below->second.begin(), below->second.end());
    }
    // Added only after its names are resolved, so a folder that names itself is reported as not
    // listed above.
    layers.allowed.emplace(folder, std::move(allowed));
  }
  // Checked at the end, since the unlayered line may stand before or after the entry it conflicts
  // with.
  for (const std::string& folder : layers.unlayered) {
    if (layers.allowed.contains(folder))
      problems.push_back(file.generic_string() + ": " + folder + " is both in the stack and outside it");
  }
  return layers;
}

// Returns the problems found, none if the tree keeps to its layers. `files` may be null; it
// receives the number of sources checked, and is left untouched when the layer file cannot be
// read.
std::vector<std::string> CheckTree(const fs::path& root, int* files) {
  std::vector<std::string> problems;
  std::ifstream file(root / "layers.txt");
  if (!file) return {(root / "layers.txt").generic_string() + ": cannot read the layer file"};
  const Layers layers = ReadLayers(file, "layers.txt", problems);
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(root)) {
    // Sources lying directly in the root belong to no folder and are not checked; folders starting
    // with a dot are skipped.
    if (entry.is_directory() && !entry.path().filename().string().starts_with(".")) folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  int count = 0;
  for (const fs::path& folder : folders) {
    const std::string name = folder.filename().string();
    if (layers.unlayered.contains(name)) continue;
    const std::vector<fs::path> sources = SourcesIn(folder);
    if (!layers.allowed.contains(name)) {
      // A folder of code that the file does not place would go unchecked.
      if (!sources.empty()) problems.push_back(name + "/: holds sources, but layers.txt does not place it");
      // Going on to CheckSource without an entry would make its lookup throw.
      continue;
    }
    for (const fs::path& source : sources) CheckSource(root, source, name, layers, problems);
    // Sources in unlayered or unplaced folders are not counted.
    count += static_cast<int>(sources.size());
  }
  if (files) *files = count;
  return problems;
}

}  // namespace LayerCheck
