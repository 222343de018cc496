// The test panel over the running game: a developer's button opens it above the screens, pointed at the
// gameplay camera, and its controls take taps; players get no button at all.

#include "devtools/test_panel_opener.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_startup.h"
#include "camera/cam_transition_handler.h"
#include "core/level_manager.h"
#include "devtools/game_test_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/debug_console.h"
#include "engine/ui/profiler_window.h"
#include "tests/core/flow_fixture.h"

namespace {

// Stands in for the on-screen overlay: every window is open, and one chosen button is pressed.
class PressingBackend final : public Engine::OverlayBackend, public Engine::OverlayCanvas {
 public:
  Engine::OverlayCanvas& BeginFrame() override {
    buttons.clear();
    return *this;
  }
  void EndFrame() override {}
  bool IsVisible() const override { return true; }
  bool BeginWindow(const char*, bool*, glm::vec2) override { return true; }
  bool Button(const char* label) override {
    buttons.emplace_back(label);
    const bool pressed = press == label;
    if (pressed) press.clear();
    return pressed;
  }
  bool Shows(const std::string& label) const {
    return std::find(buttons.begin(), buttons.end(), label) != buttons.end();
  }

  std::vector<std::string> buttons;  ///< drawn in the last frame
  std::string press;                 ///< pressed once, the next time it is drawn
};

class TestPanelOpenerTest : public Corvale::Testing::FlowTest {
 protected:
  void StartGame(bool developer) {
    Engine::Overlay::Current().SetBackend(&backend);
    GameStartupOptions options;
    options.sceneMode = false;
    options.developer = developer;
    ASSERT_TRUE(GameStartup::Start(*world, options));
    Frames(4);
  }
  void TearDown() override { Engine::Overlay::Current().SetBackend(nullptr); }

  void Press(const std::string& label) {
    backend.press = label;
    Frames(2);
  }

  PressingBackend backend;
};

TEST_F(TestPanelOpenerTest, PlayersGetNoDeveloperButtons) {
  StartGame(false);
  ASSERT_NE(Engine::FindObjectOfType<TestPanelOpener>(), nullptr) << "the gameplay set-up places the opener";
  EXPECT_TRUE(backend.buttons.empty());
}

TEST_F(TestPanelOpenerTest, TheButtonOpensThePanelOverTheGameAndItsControlsTakeTaps) {
  StartGame(true);
  ASSERT_TRUE(backend.Shows("Test panel")) << "drawn: " << backend.buttons.size();
  Press("Test panel");
  auto* panel = Engine::FindObjectOfType<GameTestPanel>();
  ASSERT_NE(panel, nullptr);
  auto* cameras = Engine::FindObjectOfType<CorvalePackages::CameraTransition::CamTransitionHandler>();
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(panel->gameVirtualCam.Get(), cameras->GetVirtualCameraById("default"));
  EXPECT_TRUE(backend.Shows("Close panel"));

  // A tap on the panel's Win button lands on the panel, above the start screen that covers the view.
  auto* levels = Managers::LevelManager::I();
  const int played = levels->levelCounter;
  Engine::Transform* win = panel->GetTransform()->Find("Win");
  ASSERT_NE(win, nullptr);
  TapOn(*win->GetGameObject());
  EXPECT_EQ(levels->levelCounter, played + 1);

  Press("Close panel");
  EXPECT_EQ(Engine::FindObjectOfType<GameTestPanel>(), nullptr);
  EXPECT_TRUE(backend.Shows("Test panel"));
}

TEST_F(TestPanelOpenerTest, TheConsoleButtonOpensAndClosesTheDebugConsole) {
  StartGame(true);
  auto& console = world->GetSubsystem<Engine::DebugConsole>();
  ASSERT_FALSE(console.IsOpen());
  Press("Console");
  EXPECT_TRUE(console.IsOpen());
  Press("Console");
  EXPECT_FALSE(console.IsOpen());
}

TEST_F(TestPanelOpenerTest, TheProfilerButtonOpensAndClosesTheProfilerWindow) {
  StartGame(true);
  auto& profiler = world->GetSubsystem<Engine::ProfilerWindow>();
  ASSERT_FALSE(profiler.IsOpen());
  Press("Profiler");
  EXPECT_TRUE(profiler.IsOpen());
  Press("Profiler");
  EXPECT_FALSE(profiler.IsOpen());
}

}  // namespace
