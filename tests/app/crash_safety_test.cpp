// The real program, played headless by the autoplay and stopped from outside: killed outright at random
// moments, its save file must come through whole every time and the progress it keeps must never go
// back; asked to stop (SIGTERM, SIGINT), it ends at the next frame and closes the store as after a
// normal run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The counters that only ever grow while a player plays on (the level index does not: it goes back
/// to the loop's start after the last level).
struct Progress {
  int playedLevelCount = 0;
  int bestScore = 0;
};

class CrashSafetyTest : public ::testing::Test {
 protected:
  CrashSafetyTest() {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~CrashSafetyTest() override { fs::remove_all(folder); }

  /// Starts the program on its own data folder; its output goes to run.log. The first level is won
  /// after a second of play, so that every run writes progress whichever build is fast or slow.
  pid_t Launch(int seed, int frames) {
    const std::vector<std::string> args = {
        RS_PROGRAM, "--headless",         "--autoplay", "--fixed-dt",           "0.0166667",
        "--seed",   std::to_string(seed), "--frames",   std::to_string(frames), "--finish-level",
        "won",      "--finish-after",     "1",          "--data-dir",           (folder / "data").string()};
    const std::string logPath = (folder / "run.log").string();
    // Gone until the child makes it anew, so that a read never takes the last run's log for this one's.
    fs::remove(logPath);
    const pid_t child = fork();
    if (child == 0) {
      if (FILE* out = std::freopen(logPath.c_str(), "w", stdout)) dup2(fileno(out), STDERR_FILENO);
      std::vector<char*> argv;
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return child;
  }

  /// Waits for the program to end, at most `limit`; -1 if it is still running then (it is killed).
  static int WaitFor(pid_t child, std::chrono::seconds limit, int* signal = nullptr) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (signal) *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string RunLog() const {
    std::ifstream file(folder / "run.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  /// Whether the run has won its first level and loaded the one after it.
  bool NextLevelLoaded() const {
    const std::string log = RunLog();
    const size_t won = log.find("the level is won");
    return won != std::string::npos && log.find("Level Loaded Successfully", won) != std::string::npos;
  }

  fs::path SaveFile() const { return folder / "data" / "save.db"; }

  /// The whole-file integrity check, read straight through SQLite; "ok" when the file is sound. Opened
  /// for writing, as the game opens it on the next start: a journal left by the kill is rolled back first.
  std::string IntegrityOfSave() const {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(SaveFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* check = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
          sqlite3_step(check) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      } else {
        result = std::string("cannot check: ") + sqlite3_errmsg(db);
      }
      sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
  }

  Progress SavedProgress() const {
    Progress progress;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(SaveFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* read = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE type = 1", -1, &read, nullptr) == SQLITE_OK) {
        while (sqlite3_step(read) == SQLITE_ROW) {
          const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
          const int value = sqlite3_column_int(read, 1);
          if (key == "playedLevelCount") progress.playedLevelCount = value;
          if (key == "lastSavedBestScore") progress.bestScore = value;
        }
      }
      sqlite3_finalize(read);
    }
    sqlite3_close(db);
    return progress;
  }

  /// Files the store moved aside as broken, which would mean a kill had spoiled the save.
  std::vector<std::string> MovedAside() const {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder / "data", error))
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
        found.push_back(entry.path().filename().string());
    return found;
  }

  fs::path folder = fs::temp_directory_path() / ("runner-shooter-crash-" + std::to_string(getpid()));
};

TEST_F(CrashSafetyTest, KilledAtRandomMomentsTheSaveStaysWholeAndProgressNeverGoesBack) {
  constexpr int KILLS = 12;
  // Fixed, so that a failure can be repeated; the moments still fall anywhere in start-up and play.
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> delayMs(150, 4000);
  Progress last;
  for (int run = 0; run < KILLS; ++run) {
    const int delay = delayMs(random);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay) + " ms");
    const pid_t child = Launch(run + 1, 1 << 20);
    ASSERT_GT(child, 0);
    // Every other run is killed only once it has won its level and loaded the next (which saves the
    // progress), so that some kills land after a save however slow the build or busy the machine; the
    // others fall anywhere in start-up and play.
    if (run % 2 == 1) {
      const auto deadline = Clock::now() + std::chrono::seconds(120);
      while (!NextLevelLoaded() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_TRUE(NextLevelLoaded()) << RunLog();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(child, SIGKILL);
    int signal = 0;
    ASSERT_NE(WaitFor(child, std::chrono::seconds(10), &signal), -1);
    EXPECT_EQ(signal, SIGKILL) << RunLog();
    if (!fs::exists(SaveFile())) continue;  // killed before the store was made
    ASSERT_EQ(IntegrityOfSave(), "ok");
    const Progress now = SavedProgress();
    EXPECT_GE(now.playedLevelCount, last.playedLevelCount);
    EXPECT_GE(now.bestScore, last.bestScore);
    last = now;
  }
  EXPECT_EQ(MovedAside(), std::vector<std::string>{});
  // Otherwise the checks above compared nothing but zeros.
  EXPECT_GT(last.playedLevelCount, 0) << "no run lived to win a level before it was killed";

  // After all that, a run that plays on to the end of a level takes up the saved progress and adds to it.
  const pid_t child = Launch(1, 600);
  ASSERT_EQ(WaitFor(child, std::chrono::seconds(200)), 0) << RunLog();
  EXPECT_EQ(RunLog().find("not a valid save store"), std::string::npos) << RunLog();
  EXPECT_EQ(IntegrityOfSave(), "ok");
  const Progress after = SavedProgress();
  EXPECT_GT(after.playedLevelCount, last.playedLevelCount) << RunLog();
  EXPECT_GE(after.bestScore, last.bestScore);
}

struct StopCase {
  const char* name;
  int signal;
  const char* logged;
};

class StopSignalTest : public CrashSafetyTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopSignalTest, EndsTheRunAtTheNextFrameAndClosesTheStore) {
  const pid_t child = Launch(1, 1 << 20);
  ASSERT_GT(child, 0);
  // Until the run is under way: the first progress line comes after 300 frames.
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (RunLog().find("frame 300") == std::string::npos && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(RunLog().find("frame 300"), std::string::npos) << RunLog();
  kill(child, GetParam().signal);
  ASSERT_EQ(WaitFor(child, std::chrono::seconds(10)), 0) << RunLog();
  const std::string log = RunLog();
  EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
  EXPECT_NE(log.find("run ended after"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(SaveFile().string() + "-journal")) << "the store was left mid-write";
  EXPECT_EQ(IntegrityOfSave(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"Term", SIGTERM, "run stopped by signal 15 (SIGTERM)"},
                                           StopCase{"Interrupt", SIGINT, "run stopped by signal 2 (SIGINT)"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
