#pragma once
// The layer check: reads the stack of folders from a layer file (layers.txt at the root) and finds every
// include in the tree that reaches a folder its own folder may not use. It also keeps the engine's public
// face: no folder above the engine includes a header under engine/<subsystem>/internal/, and no public
// engine header includes an internal one or a third-party library other than GLM and fmt.

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace LayerCheck {

struct Layers {
  /// Folder -> the folders it may include, itself and everything below it included.
  std::map<std::string, std::set<std::string>> allowed;
  /// Folders outside the stack (tests, tools): they may include anything, nothing in the stack them.
  std::set<std::string> unlayered;
};

/// Reads a layer file, named `file` in the problems, each added as "file:line: problem".
Layers ReadLayers(std::istream& in, const std::filesystem::path& file, std::vector<std::string>& problems);

/// Every problem in the tree at `root` against `root`/layers.txt, as "path:line: problem" with paths
/// relative to `root`, in path order. `files` counts the sources read.
std::vector<std::string> CheckTree(const std::filesystem::path& root, int* files = nullptr);

}  // namespace LayerCheck
