// The level loop driven by taps on the shipped screens: the start tap starts the run, the win panel's
// next button moves on, the lost panel's retry button replays the level.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "app/game_startup.h"
#include "core/level_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"
#include "ui/panel_views.h"
#include "ui/ui_manager.h"
#include "ui/view_manager.h"

namespace {

using Managers::GameManager;
using Managers::LevelManager;
using Managers::UIManager;
using Managers::UIState;

class LevelFlowTest : public Corvale::Testing::FlowTest {
 protected:
  void StartGame() {
    GameStartupOptions options;
    options.sceneMode = false;
    ASSERT_TRUE(GameStartup::Start(*world, options));
    Frames(4);
  }
  template <class Panel>
  Engine::GameObject& ButtonOf() {
    Panel* panel = Corvale::UIViewManager::ViewManager::I()->GetView<Panel>();
    return *panel->template GetComponentInChildren<Engine::Button>()->GetGameObject();
  }
  void WinTheRun() {
    GameManager::I()->LevelCompleted();
    Frames(60);  // the win card scales in
  }
};

TEST_F(LevelFlowTest, StartTapStartsTheRunAndTheNextButtonMovesOnWithOneNumber) {
  StartGame();
  TapOn(ButtonOf<StartPanelView>());
  EXPECT_TRUE(GameManager::I()->CanPlay());
  EXPECT_EQ(GunController::I()->currentState, GunState::Playing);
  EXPECT_EQ(UIManager::I()->State, UIState::Playing);

  WinTheRun();
  ASSERT_EQ(UIManager::I()->State, UIState::Won);
  TapOn(ButtonOf<WinPanelView>());
  // Completed and started both carry the number of the level about to be played.
  EXPECT_EQ(analytics->Levels(Kind::LevelCompleted), std::vector<int>{2});
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), (std::vector<int>{1, 2}));
  EXPECT_EQ(UIManager::I()->State, UIState::Init);
  EXPECT_EQ(GunController::I()->currentState, GunState::Idle);
  EXPECT_TRUE(Corvale::UIViewManager::ViewManager::I()->GetView<StartPanelView>()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(UIManager::I()->levelNumberText->GetText(), "Level 2");
}

TEST_F(LevelFlowTest, RetryReplaysTheSameLevelEachTime) {
  StartGame();
  TapOn(ButtonOf<StartPanelView>());
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    GameManager::I()->LevelFailed();
    Frames(60);
    ASSERT_EQ(UIManager::I()->State, UIState::Lost);
    TapOn(ButtonOf<LostPanelView>());
    Frames(3);
    EXPECT_EQ(LevelManager::I()->GetCurrentLevel(), 0);
    EXPECT_EQ(UIManager::I()->State, UIState::Init) << "the reloaded scene starts at the start panel";
  }
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(analytics->Levels(Kind::LevelFailed), (std::vector<int>{1, 1}));
}

}  // namespace
