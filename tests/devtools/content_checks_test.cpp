// The game's own content checks: the shipped levels pass them, and each slip a designer makes in a
// level is named once, at the level's entry for the object.

#include "devtools/content_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/level_list.h"
#include "engine/content/content_checker.h"

namespace {

namespace fs = std::filesystem;

TEST(GameContentChecksTest, TheShippedContentPassesTheGameChecks) {
  std::ostringstream out;
  EXPECT_EQ(Engine::CheckContent(RS_ASSETS_DIR, out, CheckGameContent), 0) << out.str();
}

struct PlacementCase {
  const char* name;
  std::string entry;     ///< the level's third entry, after its road and its finish line
  std::string expected;  ///< the start of the one problem reported, or empty for none
};

void PrintTo(const PlacementCase& testCase, std::ostream* out) { *out << testCase.name; }

// A two-part road (the finish at z 120) and one more entry.
std::string Level(const std::string& entry) {
  return R"({"name": "Level", "children": [
    {"id": "road", "name": "Road",
     "components": [{"type": "RoadGenerator", "generateOnStart": true,
                     "roadPrefab": {"template": "templates/runner/road_part.template.json"},
                     "roadStartPointTr": {"id": "road", "path": "StartPoint"}, "roadCount": 2,
                     "dstBetweenRoadParts": 60, "endObjTr": {"id": "finish"}, "levelEndOffSet": 60}],
     "children": [{"name": "StartPoint"}]},
    {"template": "templates/runner/finish_line.template.json", "id": "finish", "position": [0, 0, 500]},
    )" + entry +
         "]}";
}

class LevelPlacementTest : public ::testing::TestWithParam<PlacementCase> {
 protected:
  static void SetUpTestSuite() {
    folder = fs::temp_directory_path() / ("rs_content_checks_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(RS_ASSETS_DIR, folder, fs::copy_options::recursive);
    fs::remove_all(folder / LevelList::FOLDER);
    fs::create_directories(folder / LevelList::FOLDER);
  }
  static void TearDownTestSuite() { fs::remove_all(folder); }

  static fs::path folder;
};

fs::path LevelPlacementTest::folder;

TEST_P(LevelPlacementTest, NamesEachSlipOnceAtTheLevelsEntry) {
  const PlacementCase& testCase = GetParam();
  std::ofstream(folder / LevelList::FOLDER / "level1.template.json") << Level(testCase.entry);
  std::ostringstream out;
  const int problems = Engine::CheckContent(folder.string(), out, CheckGameContent);
  const std::string file = std::string(LevelList::FOLDER) + "/level1.template.json: ";
  if (testCase.expected.empty()) {
    EXPECT_EQ(problems, 0) << out.str();
  } else {
    EXPECT_EQ(problems, 1) << out.str();
    EXPECT_NE(out.str().find(file + testCase.expected), std::string::npos) << out.str();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LevelPlacementTest,
    ::testing::Values(
        // The level-end road's hexes stand past the finish by design; the finish line is placed at
        // z 500 but the road generator moves it, so what counts is where it will stand.
        PlacementCase{
            "OnTheRoadBeforeTheFinish",
            R"({"template": "templates/obstacles/saw.template.json", "name": "Saw1", "position": [-1.5, 0, 50]})", ""},
        PlacementCase{
            "SawOffTheRoad",
            R"({"template": "templates/obstacles/saw.template.json", "name": "Saw1", "position": [4.5, 0, 50]})",
            "/children/2 (Saw1): 'Saw1/Blade' stands off the road (x 4.5; the road reaches "},
        PlacementCase{
            "EnemyPastTheFinish",
            R"({"template": "templates/obstacles/enemy.template.json", "name": "Enemy1", "position": [0, 0, 200]})",
            "/children/2 (Enemy1): 'Enemy1/Enemy' stands past the finish (z 200; the finish is at z 120)"},
        PlacementCase{"GateInsideAGroupBehindTheStart",
                      R"({"name": "Gates", "position": [0, 0, -10], "children": [
                           {"template": "templates/gates/range_gate.template.json", "name": "RangeGate"}]})",
                      "/children/2 (Gates): 'Gates/RangeGate' stands before the road begins (z -10; it begins at z 0)"},
        PlacementCase{"UnknownPrimitive",
                      R"({"name": "Box", "components": [{"type": "MeshFilter", "primitive": "Cubee"}]})",
                      "/children/2/components/0/primitive: no built-in mesh is called 'Cubee'; did you mean 'Cube'?"},
        // Counts that size loops and grids: far past their range a level would hang as it is built or
        // flood the physics world in play.
        PlacementCase{"VoxelWallWiderThanAnyRoad",
                      R"({"template": "templates/obstacles/voxel/voxel_wall.template.json", "name": "Wall",
                          "position": [0, 0, 50], "overrides": [{"component": "VoxelObstacleGenerator", "width": 100000}]})",
                      "/children/2/overrides/0/width: width 100000 is outside its range 1..64"},
        PlacementCase{"MultiplierSpreadingIntoMillions",
                      R"({"template": "templates/shooting/projectile_multiplier.template.json", "name": "Multiplier",
                          "position": [0, 0, 50], "overrides": [{"component": "ProjectileMultiplier", "spreadCount": 2000000}]})",
                      "/children/2/overrides/0/spreadCount: spreadCount 2000000 is outside its range 0..100"},
        PlacementCase{"BouncerWithNegativeBounces",
                      R"({"template": "templates/runner/bouncer.template.json", "name": "Bouncer",
                          "position": [0, 0, 50], "overrides": [{"component": "BouncerBack", "bounceCount": -3}]})",
                      "/children/2/overrides/0/bounceCount: bounceCount -3 is outside its range 0..1000"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
