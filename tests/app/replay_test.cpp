// Replays: a run recorded in a window (the bot at the controls, real frame times) plays back headless to
// the same states; a changed replay names the first checkpoint that differs; a replay that cannot be
// used is refused in one line.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_startup.h"
#include "app/replays.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/render/window.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Records one bot-played run of 400 frames in an offscreen window before the first test, then lets
// the tests play that file, or an edited copy, back through PlayReplay. The recording is shared by
// the suite and stays unchanged: tests alter its JSON in memory and write it under another name.
// PlayReplay returns the verdict, 0 for a match, 1 for a state that differs and 2 for a refusal,
// and the captured log or stderr gives the reason. Without a window nothing is recorded and the
// tests skip themselves.
class ReplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Engine::Window::Open({.offscreen = true})) return;
    Engine::Log::SetConsole(true, Engine::LogLevel::Error);
    fs::remove_all(Root());
    // A player's run: a window that draws, the frame times the machine gives.
    Engine::RunSettings settings;
    settings.offscreen = true;
    settings.screenshotFrames = {100, 250, 399};
    settings.screenshotDir = (Root() / "pictures").string();
    settings.frames = 400;
    settings.dataDir = (Root() / "player").string();
    settings.progressEveryFrames = 0;
    GameStartupOptions options;
    options.dataDir = settings.dataDir;
    options.autoplay = true;
    Engine::GameHooks hooks = GameStartup::MakeHooks(options);
    // Works on the finished hooks, and has to come before RunGame so that the recording covers the
    // run from its first frame.
    RecordRun(hooks, Recorded().string(), options, settings);
    recordedExit = Engine::RunGame(settings, hooks);
    Engine::ResetServices();
    Engine::KeyValueStore::Current().Close();
  }
  static void TearDownTestSuite() { fs::remove_all(Root()); }
  void SetUp() override {
    if (!fs::exists(Recorded())) GTEST_SKIP() << "no OpenGL 3.3 context (SDL offscreen, EGL) to record in";
    Engine::Log::SetConsole(true, Engine::LogLevel::Error);
  }

  static fs::path Root() { return fs::temp_directory_path() / ("runner-shooter-replays-" + std::to_string(getpid())); }
  static fs::path Recorded() { return Root() / "run.replay.json"; }
  static json ReadRecorded() {
    std::ifstream in(Recorded());
    return json::parse(in);
  }
  int Play(const fs::path& file, Engine::RunSettings given = {}) {
    given.assetsDir = RS_ASSETS_DIR;
    given.progressEveryFrames = 0;
    return PlayReplay(file.string(), given);
  }
  // The name lets two edited copies exist side by side; a repeated name overwrites the file. The
  // temporary stream closes at the end of its statement, so the file is complete before its path
  // is returned.
  static fs::path Changed(const json& replay, const std::string& name = "changed") {
    const fs::path file = Root() / (name + ".replay.json");
    std::ofstream(file) << replay.dump();
    return file;
  }

  // Static because the run happens before any fixture object exists; -1 stands until a run has
  // returned.
  static inline int recordedExit = -1;
  Engine::LogCapture log;
};

TEST_F(ReplayTest, ARunRecordedInAWindowPlaysBackHeadlessToTheSameStates) {
  ASSERT_EQ(recordedExit, 0);
  const json replay = ReadRecorded();
  EXPECT_EQ(replay["frames"].size(), 400u);
  EXPECT_EQ(replay["checkpoints"].size(), 3u) << "a state hash every 180 frames and after the last";
  EXPECT_EQ(replay["checkpoints"].back()["frame"], 400);
  EXPECT_FALSE(replay["input"].empty()) << "the bot's taps and drags";
  EXPECT_EQ(Play(Recorded()), 0);
  EXPECT_TRUE(log.Contains("replay matches (3 checkpoints over 400 frames)", Engine::LogLevel::Info));
}

TEST_F(ReplayTest, TheEndStateIsComparedToo) {
  json replay = ReadRecorded();
  // Only the last of the three hashes is altered, so the checkpoints after frames 180 and 360
  // still match and the replay has to reach the end to find the difference.
  replay["checkpoints"].back()["hash"] = "123abc";
  EXPECT_EQ(Play(Changed(replay)), 1);
  EXPECT_TRUE(log.Contains("replay differs at the checkpoint after frame 400", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("recorded 123abc", Engine::LogLevel::Error)) << "the recorded hash is named";
}

TEST_F(ReplayTest, AReplayTakesThePicturesAskedOfItAndStillMatches) {
  Engine::RunSettings pictures;
  pictures.screenshotFrames = {120, 399};
  // A folder apart from the recording's own, so its picture of frame 399 cannot pass for one taken
  // by the replay.
  pictures.screenshotDir = (Root() / "replayed").string();
  EXPECT_EQ(Play(Recorded(), pictures), 0);
  EXPECT_TRUE(fs::exists(Root() / "replayed/frame-000120.png"));
  EXPECT_TRUE(fs::exists(Root() / "replayed/frame-000399.png"));
  EXPECT_FALSE(fs::exists(Root() / "replayed/frame-000121.png"));
}

TEST_F(ReplayTest, AReplayOfOtherInputNamesTheFirstCheckpointThatDiffers) {
  json replay = ReadRecorded();
  // The recording took the machine's frame times, so how many frames the bot's start tap came after
  // depends on how fast the game ran: the first checkpoint past that tap is the first that can differ.
  int64_t tapped = -1;
  for (const json& event : replay["input"])
    if (event["event"] == "PointerUp") {
      tapped = event["frame"].get<int64_t>();
      break;
    }
  ASSERT_GE(tapped, 0) << "the bot should have tapped to start";
  // The division drops the remainder: a tap at frame 50 gives 51 / 180 = 0 and checkpoint 180, one
  // at frame 179 gives 180 / 180 = 1 and checkpoint 360. From frame 359 on the result is 540,
  // which the next check rejects.
  const int64_t checkpoint = (tapped + 1) / 180 * 180 + 180;
  ASSERT_LT(checkpoint, 400) << "the start tap at frame " << tapped << " should come before the last checkpoint";
  replay["input"] = json::array();  // nobody taps to start: the gun never leaves the start
  EXPECT_EQ(Play(Changed(replay)), 1);
  EXPECT_TRUE(
      log.Contains(fmt::format("replay differs at the checkpoint after frame {}", checkpoint), Engine::LogLevel::Error))
      << "the start tap came at frame " << tapped;
}

TEST_F(ReplayTest, AReplayThatCannotBeUsedIsRefused) {
  json otherContent = ReadRecorded();
  otherContent["contentHash"] = "123abc";
  json broken = ReadRecorded();
  // Still valid JSON, but with a string where the list of frames belongs; the garbage file below
  // covers text that does not parse at all.
  broken["frames"] = "fast";
  std::ofstream(Root() / "garbage.replay.json") << "{ not json";
  const struct {
    fs::path file;
    const char* says;
  } cases[] = {
      {Changed(otherContent, "other-content"), "recorded with other content, hash 123abc, now "},
      {Changed(broken, "broken"), "not a readable replay"},
      {Root() / "garbage.replay.json", "not a readable replay"},
      {Root() / "missing.replay.json", "cannot be read"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play(c.file), 2) << c.file;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // Exactly one newline means the refusal is a single line and nothing else reached stderr
    // during the call.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

}  // namespace
