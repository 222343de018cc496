// Opening a designer's folder: only existing directories reach the opener, and a selection outside the
// list opens nothing. The opener is replaced, so no program is started here.

#include "devtools/jump_to_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace {

class JumpToDirectoryTest : public Engine::Testing::WorldTest {
 protected:
  JumpToDirectoryTest() {
    JumpToDirectory::SetOpener([this](const std::string& dir) {
      opened.push_back(dir);
      return true;
    });
    std::filesystem::create_directories(folder);
    std::ofstream(file) << "x";
  }
  ~JumpToDirectoryTest() override {
    JumpToDirectory::SetOpener({});
    std::filesystem::remove_all(folder);
  }

  std::vector<std::string> opened;
  const std::string folder = savePath + ".folder";
  const std::string file = folder + "/plain.txt";
};

TEST_F(JumpToDirectoryTest, OnlyAnExistingDirectoryReachesTheOpener) {
  const struct {
    std::string dir;
    bool opens;
  } cases[] = {{folder, true}, {folder + "/missing", false}, {file, false}, {"", false}, {"; rm -rf ~", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    opened.clear();
    log.Clear();
    EXPECT_EQ(JumpToDirectory::JumpToDir(c.dir), c.opens);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(log.Contains("not an existing directory"), !c.opens);
  }
}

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
