/*
 * Gives each test its own assets folder on disk and points the engine's default assets folder at
 * it until the test ends.
 */
#include "tests/engine/content/content_fixture.h"

#include <unistd.h>

#include <fstream>

namespace ContentTests {

namespace fs = std::filesystem;

ContentTest::ContentTest() {
  static int counter = 0;
  // The process id keeps parallel runs apart, and the counter keeps fixtures within one process
  // apart.
  dir = fs::temp_directory_path() / ("rs-content-" + std::to_string(getpid()) + "-" + std::to_string(++counter)) /
        "assets";
  fs::create_directories(dir);
  Engine::Content::SetDefaultAssetsDir(dir.string());
}

ContentTest::~ContentTest() {
  world.reset();
  Engine::Content::SetDefaultAssetsDir(RS_ASSETS_DIR);
  std::error_code ignored;
  // The parent is removed because dir is only its assets subfolder. Errors go into the code, so
  // the destructor does not throw over a failed delete.
  fs::remove_all(dir.parent_path(), ignored);
}

void ContentTest::Write(const std::string& path, const std::string& text) {
  const fs::path full = dir / path;
  fs::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << text;
}

std::string ContentTest::ProblemText() const {
  std::string text;
  for (const auto& line : Engine::Content::Current().Problems()) text += line + "\n";
  return text;
}

}  // namespace ContentTests
