#include "devtools/jump_to_directory.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

REFLECT_ENUM(DirPath, {{"Path1", DirPath::Path1}, {"Path2", DirPath::Path2}});

REFLECT_TYPE(JumpToDirectory) {
  type.Field("selectedDirPath", &JumpToDirectory::selectedDirPath)
      .Field("dirPaths", &JumpToDirectory::dirPaths)
      .Method("JumpToSelectedDir", &JumpToDirectory::JumpToSelectedDir);
}

namespace {

JumpToDirectory::Opener& CurrentOpener() {
  static JumpToDirectory::Opener opener = &JumpToDirectory::OpenWithDesktop;
  return opener;
}

}  // namespace

void JumpToDirectory::JumpToSelectedDir() {
  const auto index = static_cast<size_t>(selectedDirPath);
  if (static_cast<int>(selectedDirPath) < 0 || index >= dirPaths.size()) {
    Engine::Log::Warning("JumpToDirectory: selectedDirPath {} has no entry in dirPaths ({} entries)",
                         static_cast<int>(selectedDirPath), dirPaths.size());
    return;
  }
  JumpToDir(dirPaths[index]);
}

bool JumpToDirectory::JumpToDir(const std::string& dir) {
  std::error_code error;
  if (dir.empty() || !std::filesystem::is_directory(dir, error)) {
    Engine::Log::Warning("JumpToDirectory: \"{}\" is not an existing directory; nothing opened", dir);
    return false;
  }
  return CurrentOpener()(dir);
}

void JumpToDirectory::SetOpener(Opener opener) {
  CurrentOpener() = opener ? std::move(opener) : Opener(&JumpToDirectory::OpenWithDesktop);
}

bool JumpToDirectory::OpenWithDesktop(const std::string& dir) {
#if defined(__APPLE__)
  const char* program = "open";
#else
  const char* program = "xdg-open";
#endif
  // A leading "-" would be read as an option by the opener; an absolute path never starts with one.
  std::error_code error;
  std::string target = std::filesystem::absolute(dir, error).string();
  if (error) target = dir;
  std::string programName = program;
  char* argv[] = {programName.data(), target.data(), nullptr};
  pid_t child = 0;
  const int status = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
  if (status != 0) {
    Engine::Log::Warning("JumpToDirectory: could not start {} for \"{}\" (error {})", program, target, status);
    return false;
  }
  // Some openers stay until the file browser closes; reap it off the frame loop so no zombie is left.
  std::thread([child] {
    int exitStatus = 0;
    waitpid(child, &exitStatus, 0);
  }).detach();
  return true;
}
