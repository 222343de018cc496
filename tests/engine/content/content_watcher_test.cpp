// The watcher behind live reload: it names what a designer's save added, changed or removed, and
// nothing else.

#include "engine/content/content_watcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// The folder holds two files before any watcher exists, so the test also shows that files present
// from the start are not reported as added.
class ContentWatcherTest : public ::testing::Test {
 protected:
  ContentWatcherTest() {
    // An earlier process with the same id may have left its folder behind.
    fs::remove_all(dir);
    fs::create_directories(dir / "templates");
    Write("project.json", "{}");
    Write("templates/gate.template.json", R"({"name": "Gate"})");
  }
  ~ContentWatcherTest() override { fs::remove_all(dir); }

  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

  fs::path dir = fs::temp_directory_path() / ("content-watcher-" + std::to_string(getpid()));
};

// One watcher lives through all the steps, so their order matters: "already reported" expects
// nothing because the call to Changes in the step before it used up the rewrite.
TEST_F(ContentWatcherTest, NamesEachSavedFileOnceAndIgnoresEditorsScratchFiles) {
  Engine::ContentWatcher watcher(dir.string());
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const std::vector<Step> steps = {
      {"nothing saved", [] {}, {}},
      {"a file rewritten longer",
       [&] { Write("templates/gate.template.json", R"({"name": "GateA"})"); },
       {"templates/gate.template.json"}},
      {"already reported", [] {}, {}},
      // Same length, so only the time tells: an editor that fixes one character.
      {"a file rewritten to the same length",
       [&] {
         Write("project.json", "[]");
         // Two quick writes can get the same timestamp, so the time is moved 2 seconds on to make
         // sure it differs.
         fs::last_write_time(dir / "project.json", fs::last_write_time(dir / "project.json") + std::chrono::seconds(2));
       },
       {"project.json"}},
      {"a file added and another removed",
       [&] {
         Write("templates/saw.template.json", "{}");
         fs::remove(dir / "templates/gate.template.json");
       },
       {"templates/gate.template.json", "templates/saw.template.json"}},
      {"swap files and backups",
       [&] {
         Write("templates/.saw.template.json.swp", "x");
         Write("templates/saw.template.json~", "x");
         fs::create_directories(dir / ".git");
         Write(".git/index", "x");
       },
       {}},
  };
  for (const Step& step : steps) {
    step.act();
    // The whole list is compared, order included: the removed gate file must come before the added
    // saw file.
    EXPECT_EQ(watcher.Changes(), step.expected) << step.what;
  }
}

}  // namespace
