#pragma once
// JumpToDirectory: opens one of a designer-chosen list of folders in the desktop's file browser.
// The folder is handed to the desktop opener as a single argument, never through a shell, and only
// when it names an existing directory.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

enum class DirPath { Path1 = 0, Path2 = 1 };

class JumpToDirectory : public Engine::Component {
 public:
  /// Starts the program that shows `dir`; true when it was started.
  using Opener = std::function<bool(const std::string& dir)>;

  DirPath selectedDirPath = DirPath::Path1;
  std::vector<std::string> dirPaths;  ///< indexed by DirPath

  /// Opens dirPaths[selectedDirPath]; logs and opens nothing when that entry is missing or not a directory.
  void JumpToSelectedDir();
  /// Opens `dir` with the current opener; false (logged) when it is not an existing directory.
  static bool JumpToDir(const std::string& dir);
  /// Replaces the opener (tests); an empty one restores the desktop opener.
  static void SetOpener(Opener opener);
  /// The desktop opener: xdg-open on Linux, open on macOS, started with an argument vector.
  static bool OpenWithDesktop(const std::string& dir);

  REFLECTED(JumpToDirectory);
};
