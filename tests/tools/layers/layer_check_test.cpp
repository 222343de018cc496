// The layer check on small trees of its own: each case writes a layer file and a few sources and
// compares the problems found with the ones expected. The tree with an engine shows the engine's public
// face: the game may not include an internal engine header, nor may a public one hand it over.

#include "tools/layers/layer_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// low at the bottom; mid on it; high and side both on mid, neither naming the other.
const std::string STACK = R"(# a comment
low:
mid: low
high: mid
side: mid

unlayered: tests
)";

// One small tree and the verdict expected for it. The text in `layers` becomes layers.txt at the
// root, next to the files.
struct Case {
  std::string name;
  std::string layers;
  // Path from the root to the file's text. Being a map, it holds a path once and the files are
  // written in path order.
  std::map<std::string, std::string> files;
  // Whole messages in the order the check returns them; an empty list means the tree must pass.
  std::vector<std::string> problems;
};

// GoogleTest finds this overload by argument lookup and uses it when it prints the parameter, so a
// failure shows the case's name instead of the struct's raw bytes.
void PrintTo(const Case& given, std::ostream* out) { *out << given.name; }

class LayerCheckTest : public ::testing::TestWithParam<Case> {
 protected:
  // The process id keeps test programs running at once out of each other's folders. The cases of
  // one process share the path, so the tree is cleared before and after each; clearing a folder
  // that does not exist is no error.
  LayerCheckTest() : root(fs::temp_directory_path() / ("layer-check-" + std::to_string(getpid()))) {
    fs::remove_all(root);
  }
  ~LayerCheckTest() override { fs::remove_all(root); }

  // Makes the parent folders as needed. For "layers.txt" the parent is the root itself, so the
  // first call creates that too.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // check reads it.
    std::ofstream(root / path) << text;
  }

  fs::path root;
};

TEST_P(LayerCheckTest, FindsExactlyTheIncludesTheStackForbids) {
  const Case& given = GetParam();
  Write("layers.txt", given.layers);
  for (const auto& [path, text] : given.files) Write(path, text);
  // Compares the whole lists, so a missing, extra, reworded or reordered problem fails the case.
  EXPECT_EQ(LayerCheck::CheckTree(root), given.problems);
}

// A folder may use itself without being told to, so mid appears here although its line in STACK
// names just low.
const std::string MID_MAY_USE = "but mid/ may use only low, mid (layers.txt)";

// The engine stands at the bottom and low on top of it, which allows low to include engine headers
// as far as the internal rule lets it.
const std::string ENGINE_STACK = "engine:\nlow: engine\nunlayered: tests\n";
const std::string NO_LIBRARY = "but a public engine header may name no third-party library but GLM and fmt";

INSTANTIATE_TEST_SUITE_P(
    Trees, LayerCheckTest,
    ::testing::Values(
        Case{"DownwardAndTransitiveIncludesPass",
             STACK,
             {{"low/a.h", "#pragma once\n"},
              {"mid/b.h", "#include \"low/a.h\"\n"},
              {"high/c.cpp", "#include \"mid/b.h\"\n#include \"low/a.h\"\n#include <glm/vec3.hpp>\n"},
              {"tests/high/c_test.cpp", "#include \"high/c.cpp\"\n"}},
             {}},
        Case{"AnUpwardIncludeFailsWithItsFileAndLine",
             STACK,
             {{"high/c.h", "#pragma once\n"},
              {"mid/b.cpp", "#include <vector>\n\n  #  include \"high/c.h\"\n// #include \"high/c.h\"\n"}},
             {"mid/b.cpp:3: includes high/c.h, " + MID_MAY_USE}},
        Case{"FoldersOnOneTierMayNotIncludeEachOtherUnlessNamed",
             STACK,
             {{"high/c.h", "#pragma once\n"}, {"side/d/e.cpp", "#include \"high/c.h\"\n"}},
             {"side/d/e.cpp:1: includes high/c.h, but side/ may use only low, mid, side (layers.txt)"}},
        Case{"NoFolderInTheStackIncludesTheTests",
             STACK,
             {{"tests/support.h", "#pragma once\n"}, {"low/a.cpp", "#include \"tests/support.h\"\n"}},
             {"low/a.cpp:1: includes tests/support.h, but tests/ is outside the stack and no folder in it may "
              "include it"}},
        Case{"AFolderOfSourcesTheFileDoesNotPlaceFails",
             STACK,
             {{"newpart/f.cpp", "#include \"low/a.h\"\n"}, {"assets/readme.txt", "no sources here\n"}},
             {"newpart/: holds sources, but layers.txt does not place it"}},
        Case{"TheGameReachesOnlyTheEnginesPublicHeaders",
             ENGINE_STACK,
             {{"engine/r/internal/gl_state.h", "#pragma once\n#include <epoxy/gl.h>\n"},
              {"engine/r/frame.h",
               "#pragma once\n#include <epoxy/gl.h>\n#include <glm/vec3.hpp>\n#include <fmt/format.h>\n"
               "#include \"engine/r/internal/gl_state.h\"\n"},
              {"engine/r/frame.cpp", "#include \"engine/r/internal/gl_state.h\"\n#include <SDL2/SDL.h>\n"},
              {"engine/r/camera.h", "#pragma once\n#include <btBulletDynamicsCommon.h>\n"},
              {"low/view.cpp", "#include \"engine/r/frame.h\"\n#include \"engine/r/internal/gl_state.h\"\n"},
              {"tests/r/frame_test.cpp", "#include \"engine/r/internal/gl_state.h\"\n"}},
             {"engine/r/camera.h:2: includes btBulletDynamicsCommon.h, " + NO_LIBRARY,
              "engine/r/frame.h:2: includes epoxy/gl.h, " + NO_LIBRARY,
              "engine/r/frame.h:5: includes engine/r/internal/gl_state.h, but a public engine header may not hand an "
              "internal one to the game",
              "low/view.cpp:2: includes engine/r/internal/gl_state.h, but low/ may use only the engine's public "
              "headers, not engine/<subsystem>/internal/"}},
        Case{"TheLayerFileNamesOnlyFoldersAboveAndEachOnce",
             "low: mid\nmid: low\nmid:\nhigh mid\n",
             {},
             {"layers.txt:1: low uses mid, which is not listed above it", "layers.txt:3: mid is listed twice",
              "layers.txt:4: expected \"folder: folders it uses\", found \"high mid\""}}),
    [](const ::testing::TestParamInfo<Case>& named) { return named.param.name; });

}  // namespace
