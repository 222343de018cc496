// Opening a designer's folder: the selection must name an entry of the list. The engine's opener is
// replaced, so no program is started here.

#include "devtools/jump_to_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/services/folder_opener.h"
#include "tests/support/test_world.h"

namespace {

class JumpToDirectoryTest : public Engine::Testing::WorldTest {
 protected:
  JumpToDirectoryTest() {
    Engine::FolderOpener::SetOpener([this](const std::string& dir) {
      opened.push_back(dir);
      return true;
    });
    std::filesystem::create_directories(folder);
  }
  ~JumpToDirectoryTest() override {
    Engine::FolderOpener::SetOpener({});
    std::filesystem::remove_all(folder);
  }

  std::vector<std::string> opened;
  const std::string folder = savePath + ".folder";
};

TEST_F(JumpToDirectoryTest, TheSelectionMustNameAnEntryOfTheList) {
  auto* jump = Engine::GameObject::Create("Jump")->AddComponent<JumpToDirectory>();
  jump->dirPaths = {folder + "/missing", folder};
  jump->selectedDirPath = DirPath::Path2;
  jump->JumpToSelectedDir();
  EXPECT_EQ(opened, std::vector<std::string>{folder});

  opened.clear();
  jump->dirPaths = {folder};
  jump->JumpToSelectedDir();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.Contains("has no entry in dirPaths"));
}

}  // namespace
