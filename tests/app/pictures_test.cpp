// The program's pictures: chosen frames of a run, and the preview of a whole level.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>

#include "app/game_startup.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"

namespace {

namespace fs = std::filesystem;

// An accepted list comes back sorted and without repeats: "900,60,60" gives 60 and 900. One bad
// entry refuses the whole list, as do an empty text, a space, a frame below 1 and a number too
// large for int.
TEST(FrameListTest, ReadsFrameNumbersAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    std::optional<std::vector<int>> frames;
  };
  const std::vector<Case> cases = {
      {"60,400,900", std::vector<int>{60, 400, 900}},
      {"900,60,60", std::vector<int>{60, 900}},
      {"1", std::vector<int>{1}},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"60,", std::nullopt},
      {"60,,90", std::nullopt},
      {"60 ,90", std::nullopt},
      {"sixty", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Engine::ParseFrameList(c.text), c.frames) << "'" << c.text << "'";
}

// Sets up a headless run at 60 fixed steps a second with its own data folder. Each test adds its
// picture settings, then makes the hooks from the finished options.
class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pictures need a real OpenGL context, so a machine without one skips these tests instead
    // of failing them.
    if (!Engine::Window::Open({.offscreen = true})) GTEST_SKIP() << "no OpenGL 3.3 context (SDL offscreen, EGL)";
    Engine::Log::SetConsole(true, Engine::LogLevel::Error);
    fs::remove_all(root);
    Engine::ResetServices();
    settings.headless = true;
    settings.fixedFrameSeconds = 1.0f / 60.0f;
    settings.dataDir = (root / "data").string();
    settings.progressEveryFrames = 0;
    options.dataDir = settings.dataDir;
  }
  void TearDown() override {
    Engine::ResetServices();
    // Closed before its folder under root is deleted.
    Engine::KeyValueStore::Current().Close();
    fs::remove_all(root);
  }

  std::set<std::string> FilesIn(const fs::path& dir) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path root = fs::temp_directory_path() / ("runner-shooter-pictures-" + std::to_string(getpid()));
  Engine::RunSettings settings;
  GameStartupOptions options;
  Engine::LogCapture log;
};

TEST_F(PicturesTest, ScreenshotsAtChosenFramesDrawOnlyThoseFrames) {
  settings.screenshotFrames = {3, 7};
  settings.screenshotDir = (root / "shots").string();
  // Two frames more than the last chosen one, since the hook below looks back at the frame before
  // and needs a later call to see frame 7.
  settings.frames = 9;
  Engine::GameHooks hooks = GameStartup::MakeHooks(options);
  std::set<int64_t> drawn;
  const auto play = hooks.beforeFrame;
  hooks.beforeFrame = [&](Engine::World& world) {
    // Asked before play runs. Collecting every drawn frame, not just the files, shows that the
    // frames in between were not rendered at all.
    if (world.GetSubsystem<Engine::Renderer>().DrewLastFrame()) drawn.insert(Engine::Time::FrameCount());
    play(world);
  };
  ASSERT_EQ(Engine::RunGame(settings, hooks), 0);
  EXPECT_EQ(FilesIn(settings.screenshotDir), (std::set<std::string>{"frame-000003.png", "frame-000007.png"}));
  EXPECT_EQ(drawn, (std::set<int64_t>{3, 7}));
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for four channels per pixel whatever the file holds; the sizes stay valid
  // after the pixels are freed.
  stbi_uc* pixels = stbi_load((root / "shots/frame-000007.png").c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  stbi_image_free(pixels);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, width) << "a portrait frame";
}

TEST_F(PicturesTest, ARunThatEndsBeforeAChosenFrameSaysWhichWereNotTaken) {
  // Frame 2 falls within the five-frame run and frame 50 does not, so one picture is written and
  // the other is reported.
  settings.screenshotFrames = {2, 50};
  settings.screenshotDir = (root / "shots").string();
  settings.frames = 5;
  ASSERT_EQ(Engine::RunGame(settings, GameStartup::MakeHooks(options)), 0);
  EXPECT_EQ(FilesIn(settings.screenshotDir), (std::set<std::string>{"frame-000002.png"}));
  EXPECT_TRUE(log.Contains("the run ended after frame 5; frame 50 and later were not taken"));
}

TEST_F(PicturesTest, PreviewShowsTheWholeLevelFromAboveInStripsSideBySide) {
  settings.offscreen = true;
  options.levelNumber = 1;
  options.previewPath = (root / "level1.png").string();
  // SetUp only deletes root, and the preview goes straight into it, so the folder is made here.
  fs::create_directories(root);
  Engine::GameHooks hooks = GameStartup::MakeHooks(options);
  Engine::Color sky{};
  const auto play = hooks.beforeFrame;
  hooks.beforeFrame = [&](Engine::World& world) {
    // Copied by value on each frame that has a main camera, so the colour can be compared after
    // the run without reaching for the camera again.
    if (Engine::Camera* camera = Engine::Camera::GetMain()) sky = camera->backgroundColor;
    play(world);
  };
  ASSERT_EQ(Engine::RunGame(settings, hooks), 0);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(options.previewPath.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  // Level 1's road and its hex road reach past 200 units: five strips at the least, each a narrow
  // column of the portrait view.
  EXPECT_GE(width, 5 * height * 16 / 40);
  // The width must be a whole number of strips. At a height of 1000 a strip is 400 wide, so 2000
  // and 2400 pass and 2100 does not.
  EXPECT_EQ(width % (height * 16 / 40), 0);
  // Looking down, the camera sees ground everywhere and the sky nowhere.
  const auto near = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255 + 0.5f)) <= 2; };
  // Pixel i starts at byte i * 4, and its alpha is ignored. A sky channel of 0.5 becomes 128 and
  // matches 126 to 130; all three channels must match for the pixel to count.
  int skyPixels = 0;
  for (int i = 0; i < width * height; ++i)
    if (near(pixels[i * 4], sky.r) && near(pixels[i * 4 + 1], sky.g) && near(pixels[i * 4 + 2], sky.b)) ++skyPixels;
  stbi_image_free(pixels);
  EXPECT_EQ(skyPixels, 0);
}

TEST_F(PicturesTest, PreviewOfALevelThatIsNotThereIsRefusedInOneLine) {
  settings.offscreen = true;
  options.levelNumber = 99;
  options.previewPath = (root / "level99.png").string();
  EXPECT_EQ(Engine::RunGame(settings, GameStartup::MakeHooks(options)), 1);
  EXPECT_FALSE(fs::exists(options.previewPath));
  // The text stops before the number of the last level, so adding levels does not break the test
  // as long as 99 stays out of range.
  EXPECT_TRUE(log.Contains("--level 99: there are levels 1 to", Engine::LogLevel::Error));
}

}  // namespace
