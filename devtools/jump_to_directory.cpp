/*
 * Turns the selected enum value into an index, checks it against the folder list and passes that
 * path to the engine's folder opener.
 */
#include "devtools/jump_to_directory.h"

#include "engine/core/log.h"
#include "engine/services/folder_opener.h"

REFLECT_ENUM(DirPath, {{"Path1", DirPath::Path1}, {"Path2", DirPath::Path2}});

REFLECT_TYPE(JumpToDirectory) {
  type.Field("selectedDirPath", &JumpToDirectory::selectedDirPath)
      .Field("dirPaths", &JumpToDirectory::dirPaths)
      .Method("JumpToSelectedDir", &JumpToDirectory::JumpToSelectedDir);
}

void JumpToDirectory::JumpToSelectedDir() {
  const auto index = static_cast<size_t>(selectedDirPath);
  // With one folder listed, Path2 gives index 1, and 1 >= 1 ends here before dirPaths[index] could
  // read past the end.
  if (static_cast<int>(selectedDirPath) < 0 || index >= dirPaths.size()) {
    Engine::Log::Warning("JumpToDirectory: selectedDirPath {} has no entry in dirPaths ({} entries)",
                         static_cast<int>(selectedDirPath), dirPaths.size());
    return;
  }
  JumpToDir(dirPaths[index]);
}

bool JumpToDirectory::JumpToDir(const std::string& dir) { return Engine::FolderOpener::Open(dir); }
