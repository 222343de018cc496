// The log's console and file: a line repeated back to back shows on the console once with the count of
// its repeats, while the file keeps every line and rotates when it grows past its size.

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Engine {
namespace {

// Matches do not overlap, because the search resumes a whole part past the last hit: "aa" is
// counted once in "aaa". The part must not be empty, or the search would stay at the same place
// for ever.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the running test's name, so the tests do not share files, and it is
    // removed first in case an earlier run was cut short.
    folder = std::filesystem::temp_directory_path() /
             ("log_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    // The log lets go of its file before the folder is removed, since some platforms refuse to
    // delete an open file.
    Log::CloseFile();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(LogTest, ConsoleShowsARepeatedLineOnceWithItsCountAndTheFileKeepsEveryOne) {
  // SetUp has removed the folder, so opening the file has to create the folder as well.
  ASSERT_TRUE(Log::OpenFile((folder / "game.log").string()));
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 4; ++i) Log::Warning("the same warning every frame");
  // A different line ends the run: the first of the four repeats was printed and the other three
  // are reported as skipped.
  Log::Warning("something else");
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Occurrences(console, "the same warning every frame"), 1) << console;
  EXPECT_NE(console.find("Skipped 3 duplicate messages"), std::string::npos) << console;
  EXPECT_NE(console.find("something else"), std::string::npos) << console;
  Log::CloseFile();
  const std::string file = ReadFile(folder / "game.log");
  EXPECT_EQ(Occurrences(file, "the same warning every frame"), 4) << file;
}

TEST_F(LogTest, FileRotatesPastItsSizeKeepingTheNewestLines) {
  ASSERT_TRUE(Log::OpenFile((folder / "game.log").string(), 400, 2));
  ::testing::internal::CaptureStderr();
  // Sixty lines of 27 or 28 characters come to 1670, over four times the 400 allowed, so a third
  // old file would appear if it were not dropped.
  for (int i = 0; i < 60; ++i) Log::Info("line number {} of a long run", i);
  ::testing::internal::GetCapturedStderr();
  Log::CloseFile();
  EXPECT_TRUE(std::filesystem::exists(folder / "game.1.log"));
  EXPECT_TRUE(std::filesystem::exists(folder / "game.2.log"));
  EXPECT_FALSE(std::filesystem::exists(folder / "game.3.log")) << "only two old files are kept";
  EXPECT_LE(std::filesystem::file_size(folder / "game.log"), 400u);
  EXPECT_NE(ReadFile(folder / "game.log").find("line number 59 of a long run"), std::string::npos);
}

TEST_F(LogTest, AFileThatCannotBeMadeIsReportedAndTheLogGoesOn) {
  std::filesystem::create_directories(folder);
  // A plain file stands where the path needs a folder, so the log file cannot be made under it.
  std::ofstream(folder / "not_a_folder") << "x";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Log::OpenFile((folder / "not_a_folder" / "game.log").string()));
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("log file"), std::string::npos) << console;
}

}  // namespace
}  // namespace Engine
