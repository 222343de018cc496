// The shipped screens in the real gameplay content: the start-up brings up the start panel with the
// level number, a win shows the win panel and a loss the lost panel with the failed level's number.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "app/game_startup.h"
#include "core/keys.h"
#include "core/save_manager.h"
#include "engine/core/game_object.h"
#include "tests/core/flow_fixture.h"
#include "ui/panel_views.h"
#include "ui/ui_manager.h"
#include "ui/view_manager.h"

namespace {

using Corvale::UIViewManager::ViewManager;
using Managers::GameManager;
using Managers::UIManager;
using Managers::UIState;

// Each test runs twice, with the parameter passed on as the sceneMode option, so both ways of
// loading levels must give the same screens.
class ScreensContentTest : public Corvale::Testing::FlowTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Called by the tests instead of being SetUp, because some save a played-level count first and
  // the start-up has to find it.
  void Start() {
    GameStartupOptions options;
    options.sceneMode = GetParam();
    ASSERT_TRUE(GameStartup::Start(*world, options));
    Frames(4);
    ASSERT_NE(Engine::FindObjectOfType<UIManager>(), nullptr);
  }
  template <class T>
  bool Shown() {
    T* view = ViewManager::I()->GetView<T>();
    // A view that is not registered counts as not shown, and so does an active panel under an
    // inactive parent.
    return view && view->GetGameObject()->ActiveInHierarchy();
  }
  std::string LevelLabel() { return UIManager::I()->levelNumberText->GetText(); }
};

TEST_P(ScreensContentTest, StartUpShowsTheStartPanelWithTheLevelNumber) {
  // Two levels played make the current one the third, hence "Level 3".
  Corvale::SaveManager::SaveManager::SaveValue<int>(Keys::PLAYED_LEVEL_COUNT, 2);
  Start();
  EXPECT_EQ(UIManager::I()->State, UIState::Init);
  EXPECT_TRUE(Shown<StartPanelView>());
  EXPECT_TRUE(Shown<GamePanelView>());
  EXPECT_FALSE(Shown<WinPanelView>());
  EXPECT_FALSE(Shown<LostPanelView>());
  EXPECT_EQ(LevelLabel(), "Level 3");
}

TEST_P(ScreensContentTest, LossShowsTheLostPanelWithTheFailedLevel) {
  Corvale::SaveManager::SaveManager::SaveValue<int>(Keys::PLAYED_LEVEL_COUNT, 2);
  Start();
  GameManager::I()->LevelFailed();
  Frames(2);
  EXPECT_EQ(UIManager::I()->State, UIState::Lost);
  EXPECT_TRUE(Shown<LostPanelView>());
  EXPECT_FALSE(Shown<StartPanelView>());
  EXPECT_FALSE(Shown<GamePanelView>());
  // Still 2 + 1 = 3: the loss must not move the number on before the panel names the level.
  EXPECT_EQ(ViewManager::I()->GetView<LostPanelView>()->levelText->GetText(), "LEVEL 3 FAILED!");
}

TEST_P(ScreensContentTest, WinShowsTheWinPanelOnly) {
  Start();
  GameManager::I()->LevelCompleted();
  Frames(2);
  EXPECT_EQ(UIManager::I()->State, UIState::Won);
  EXPECT_TRUE(Shown<WinPanelView>());
  EXPECT_FALSE(Shown<StartPanelView>());
  EXPECT_FALSE(Shown<GamePanelView>());
  EXPECT_FALSE(Shown<LostPanelView>());
}

// The lambda turns the parameter into the end of the test name: false gives LevelDataMode and true
// gives SceneMode.
INSTANTIATE_TEST_SUITE_P(BothModes, ScreensContentTest, ::testing::Values(false, true),
                         [](const auto& testCase) { return testCase.param ? "SceneMode" : "LevelDataMode"; });

}  // namespace
