// The folder opener: only existing directories reach the opener, and the desktop opener gets the folder
// as one argument, however it is spelled, with no shell in between.

#include "engine/services/folder_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;

class FolderOpenerTest : public Engine::Testing::WorldTest {
 protected:
  // Both paths exist before each test body runs, so the cases can offer the opener a real
  // directory, a plain file and a name that is not there.
  FolderOpenerTest() {
    fs::create_directories(folder);
    std::ofstream(file) << "x";
  }
  ~FolderOpenerTest() override {
    // The opener is shared by the whole process, and the one a test installs refers to that test's
    // locals, so it must not stay installed for the next test.
    Engine::FolderOpener::SetOpener({});
    fs::remove_all(folder);
  }

  const std::string folder = savePath + ".folder";
  const std::string file = folder + "/plain.txt";
};

TEST_F(FolderOpenerTest, OnlyAnExistingDirectoryReachesTheOpener) {
  std::vector<std::string> opened;
  Engine::FolderOpener::SetOpener([&](const std::string& dir) {
    opened.push_back(dir);
    return true;
  });
  const struct {
    std::string dir;
    // Stands for three results at once: the return value, one call or none, and whether the
    // refusal is logged.
    bool opens;
  } cases[] = {{folder, true}, {folder + "/missing", false}, {file, false}, {"", false}, {"; rm -rf ~", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    opened.clear();
    log.Clear();
    EXPECT_EQ(Engine::FolderOpener::Open(c.dir), c.opens);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(log.Contains("not an existing directory"), !c.opens);
  }
}

// A stand-in xdg-open on PATH writes each argument it got on a line of its own.
TEST_F(FolderOpenerTest, TheDesktopOpenerGetsTheAbsoluteFolderAsOneArgument) {
  const fs::path bin = fs::path(folder) / "bin";
  const fs::path record = fs::path(folder) / "args.txt";
  fs::create_directories(bin);
  const fs::path fake = bin / "xdg-open";
  // The script writes to a ".part" name and renames it at the end, so the record appears only when
  // it is complete. The quoted "$@" keeps arguments apart: a folder name split at its spaces would
  // give several lines.
  std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << record.string()
                      << ".part\" && mv \"" << record.string() << ".part\" \"" << record.string() << "\"\n";
  fs::permissions(fake, fs::perms::owner_all);
  // The spaces, quote, $( ), semicolon, backticks and & would each be changed or acted on by a
  // shell.
  const std::string oddName = "it's a $(folder); `x` & y";
  const fs::path odd = fs::path(folder) / oddName;
  fs::create_directories(odd);

  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  const fs::path previous = fs::current_path();
  // From inside the folder the bare name is a valid relative path, which the opener has to turn
  // into an absolute one. The working folder and PATH are put back before the ASSERT, which would
  // leave the test early.
  fs::current_path(folder);
  const bool started = Engine::FolderOpener::OpenWithDesktop(oddName);
  fs::current_path(previous);
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(started);

  // The opener's program runs on its own, so the test waits for its record, at most 500 times 10
  // ms, or 5 seconds.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::stringstream args;
  args << in.rdbuf();
  EXPECT_EQ(args.str(), fs::absolute(odd).string() + "\n");
}

}  // namespace
