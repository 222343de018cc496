#pragma once
// Shows a folder in the desktop's file browser, for developer tools. The folder reaches the opener
// program as one argument of an argument vector, never through a shell.

#include <functional>
#include <string>

namespace Engine::FolderOpener {

/// Starts a program that shows `dir`; true when it was started.
using Opener = std::function<bool(const std::string& dir)>;

/// Shows `dir` (an existing directory) with the current opener; false, with a warning, when it is not an
/// existing directory or the opener could not start.
bool Open(const std::string& dir);

/// Replaces the opener (tests); an empty one restores the desktop's.
void SetOpener(Opener opener);

/// The desktop's opener: xdg-open (open on macOS) with the absolute path as its one argument.
bool OpenWithDesktop(const std::string& dir);

}  // namespace Engine::FolderOpener
