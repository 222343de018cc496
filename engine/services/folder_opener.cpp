#include "engine/services/folder_opener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace Engine::FolderOpener {
namespace {

Opener& CurrentOpener() {
  static Opener opener = &OpenWithDesktop;
  return opener;
}

// Openers started earlier. An opener may stay until its file browser closes, so each is reaped without
// waiting the next time a folder is opened: no thread, and at most the openers of this session linger.
std::vector<pid_t>& StartedOpeners() {
  static std::vector<pid_t> started;
  return started;
}

void ReapFinishedOpeners() {
  auto& started = StartedOpeners();
  std::erase_if(started, [](pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) != 0;
  });
}

}  // namespace

bool Open(const std::string& dir) {
  std::error_code error;
  if (dir.empty() || !std::filesystem::is_directory(dir, error)) {
    Log::Warning("FolderOpener: \"{}\" is not an existing directory; nothing opened", dir);
    return false;
  }
  return CurrentOpener()(dir);
}

void SetOpener(Opener opener) { CurrentOpener() = opener ? std::move(opener) : Opener(&OpenWithDesktop); }

bool OpenWithDesktop(const std::string& dir) {
#if defined(__EMSCRIPTEN__)
  // A page can start no program, and its folders live inside the tab.
  Log::Warning("FolderOpener: the browser has no file browser; \"{}\" not opened", dir);
  return false;
#endif
#if defined(__APPLE__)
  const char* program = "open";
#else
  const char* program = "xdg-open";
#endif
  ReapFinishedOpeners();
  // A leading "-" would be read as an option by the opener; an absolute path never starts with one.
  std::error_code error;
  std::string target = std::filesystem::absolute(dir, error).string();
  if (error) target = dir;
  std::string programName = program;
  char* argv[] = {programName.data(), target.data(), nullptr};
  pid_t child = 0;
  const int status = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
  if (status != 0) {
    Log::Warning("FolderOpener: could not start {} for \"{}\" (error {})", program, target, status);
    return false;
  }
  StartedOpeners().push_back(child);
  return true;
}

}  // namespace Engine::FolderOpener
