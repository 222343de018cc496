#pragma once
// JumpToDirectory: opens one of a designer-chosen list of folders in the desktop's file browser,
// through the engine's folder opener (one argument, never a shell, only an existing directory).

#include <string>
#include <vector>

#include "engine/core/component.h"

enum class DirPath { Path1 = 0, Path2 = 1 };

class JumpToDirectory : public Engine::Component {
 public:
  DirPath selectedDirPath = DirPath::Path1;
  std::vector<std::string> dirPaths;  ///< indexed by DirPath

  /// Opens dirPaths[selectedDirPath]; logs and opens nothing when that entry is missing or not a directory.
  void JumpToSelectedDir();
  /// Opens `dir`; false (logged) when it is not an existing directory.
  static bool JumpToDir(const std::string& dir);

  REFLECTED(JumpToDirectory);
};
