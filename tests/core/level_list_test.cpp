// The level list: which files of the level folder are levels and in what order, and that one new
// level template is a new level in both level modes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/game_startup.h"
#include "core/level_list.h"
#include "core/level_manager.h"
#include "engine/content/content.h"
#include "tests/core/flow_fixture.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run at the same time out of each other's folders.
// Leftovers under the same name are deleted first, so a listing sees only the files a test puts
// there. The caller removes the folder when done.
fs::path ScratchFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("rs_level_list_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / LevelList::FOLDER);
  return folder;
}

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// anything lists the folder.
void Touch(const fs::path& file) { std::ofstream(file) << "{}\n"; }

struct ListingCase {
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> levels;            ///< file names, level 1 first
  std::vector<std::string> problemFragments;  ///< one per expected problem, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ListingCase& testCase, std::ostream* out) { *out << testCase.name; }

class LevelListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(LevelListingTest, ListsLevelsByNumberAndReportsWhatBreaksTheNumbering) {
  const ListingCase& testCase = GetParam();
  const fs::path folder = ScratchFolder(testCase.name);
  for (const std::string& file : testCase.files) Touch(folder / LevelList::FOLDER / file);
  const LevelList::Listing listing = LevelList::Read(folder.string());
  std::vector<std::string> expected;
  for (const std::string& level : testCase.levels) expected.push_back(std::string(LevelList::FOLDER) + "/" + level);
  EXPECT_EQ(listing.templates, expected);
  std::vector<std::string> problems;
  for (const LevelList::Problem& problem : listing.problems) problems.push_back(problem.file + ": " + problem.message);
  // This has to be an ASSERT, because the loop below indexes both vectors with the same i.
  ASSERT_EQ(problems.size(), testCase.problemFragments.size()) << ::testing::PrintToString(problems);
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_NE(problems[i].find(testCase.problemFragments[i]), std::string::npos) << problems[i];
  fs::remove_all(folder);
}

// The first case tells numeric order from text order: as text, level10 would sort before level2.
// It also shows that a gap is reported but the file still plays, so number 10 takes third place.
// In the second case level01 is rejected for its leading zero and level2.json for lacking the
// template suffix.
INSTANTIATE_TEST_SUITE_P(
    Folders, LevelListingTest,
    ::testing::Values(
        ListingCase{"NumericOrder", {"level10.template.json", "level2.template.json", "level1.template.json"},
                    {"level1.template.json", "level2.template.json", "level10.template.json"},
                    {"level10.template.json: is level 10 but there is no level3.template.json; it plays as level 3"}},
        ListingCase{"StrayFiles",
                    {"level1.template.json", "boss.template.json", "level01.template.json", "level2.json"},
                    {"level1.template.json"},
                    {"boss.template.json: not a level", "level01.template.json: not a level",
                     "level2.json: not a level"}},
        ListingCase{"Empty", {}, {}, {"no level templates"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A copy of the shipped content with one more level template: both modes must play it with no
// other file touched.
class OneFilePerLevelTest : public Corvale::Testing::FlowTest {
 protected:
  // The shipped path is saved before the default is redirected, so the destructor can restore it.
  // The new file takes the number after the shipped count, which leaves no gap: with 12 shipped
  // levels it would be level13.
  OneFilePerLevelTest() : shipped(Engine::Content::DefaultAssetsDir()) {
    folder = ScratchFolder("added");
    fs::copy(shipped, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    shippedLevels = static_cast<int>(LevelList::Read(shipped).templates.size());
    fs::copy_file(folder / LevelList::FOLDER / "level1.template.json",
                  folder / LevelList::FOLDER / ("level" + std::to_string(shippedLevels + 1) + ".template.json"));
    Engine::Content::SetDefaultAssetsDir(folder.string());
  }
  // The world goes first, while the copied folder it was started from still exists. The assets
  // folder setting outlives the fixture, so it must be put back for later tests.
  ~OneFilePerLevelTest() override {
    world.reset();
    Engine::Content::SetDefaultAssetsDir(shipped);
    fs::remove_all(folder);
  }

  std::string shipped;
  fs::path folder;
  int shippedLevels = 0;
};

TEST_F(OneFilePerLevelTest, ANewLevelTemplateIsPlayedInBothModes) {
  for (bool sceneMode : {false, true}) {
    SCOPED_TRACE(sceneMode ? "scene mode" : "level-data mode");
    // Resetting first destroys the old world before the new one is constructed. Assigning alone
    // would build the new world while the old one still existed.
    world.reset();
    world = std::make_unique<Engine::World>();
    GameStartupOptions options;
    options.sceneMode = sceneMode;
    ASSERT_TRUE(GameStartup::Start(*world, options));
    Frames(3);
    ASSERT_NE(Managers::LevelManager::I(), nullptr);
    EXPECT_EQ(Managers::LevelManager::I()->maxLevelCount, shippedLevels + 1);
    if (sceneMode) {
      // Scene mode has one scene for each level, the added one included, and two more besides:
      // (shippedLevels + 1) + 2.
      EXPECT_EQ(world->SceneCount(), shippedLevels + 3);
    }
  }
}

}  // namespace
