// The UI state machine and the view manager on a small set of panels: which panels each state shows,
// exact-type matching against Show<T>, the level texts and the score label.

#include <gtest/gtest.h>

#include "core/keys.h"
#include "core/level_manager.h"
#include "core/level_manager_so_mode.h"
#include "engine/core/game_object.h"
#include "tests/support/test_world.h"
#include "ui/panel_views.h"
#include "ui/score.h"
#include "ui/ui_manager.h"
#include "ui/view_manager.h"

namespace {

using Corvale::UIViewManager::ViewBase;
using Corvale::UIViewManager::ViewManager;
using Corvale::UIViewManager::VisibilityOptions;
using Managers::UIManager;
using Managers::UIState;

/// A game panel of a kind of its own: exact-type matching must not take it for a GamePanelView.
class SpecialGamePanelView : public GamePanelView {
 public:
  REFLECTED(SpecialGamePanelView);
};
REFLECT_TYPE(SpecialGamePanelView) { type.Base<GamePanelView>(); }

class ScreensTest : public Engine::Testing::WorldTest {
 protected:
  template <class T>
  T* AddPanel(const char* name, bool active = true) {
    auto* object = Engine::GameObject::Create(name);
    object->SetActive(active);
    T* panel = object->AddComponent<T>();
    views->views.emplace_back(panel);
    return panel;
  }

  void SetUp() override {
    views = Engine::GameObject::Create("ViewManager")->AddComponent<ViewManager>();
    start = AddPanel<StartPanelView>("Start");
    game = AddPanel<GamePanelView>("Game");
    win = AddPanel<WinPanelView>("Win");
    lost = AddPanel<LostPanelView>("Lost");
    ui = Engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
  }

  /// Active flags of start, game, win and lost.
  std::array<bool, 4> Shown() const {
    return {start->GetGameObject()->ActiveSelf(), game->GetGameObject()->ActiveSelf(),
            win->GetGameObject()->ActiveSelf(), lost->GetGameObject()->ActiveSelf()};
  }

  ViewManager* views = nullptr;
  StartPanelView* start = nullptr;
  GamePanelView* game = nullptr;
  WinPanelView* win = nullptr;
  LostPanelView* lost = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(ScreensTest, EachStateShowsAndHidesItsPanels) {
  struct Case {
    UIState state;
    std::array<bool, 4> shown;  // start, game, win, lost
  };
  const Case cases[] = {
      {UIState::Init, {true, true, false, false}},
      {UIState::Playing, {false, true, false, false}},
      {UIState::Won, {false, false, true, false}},
      {UIState::Lost, {false, false, false, true}},
      // Not a named state: the game panel stays, the end panels go, the start panel is left as it was.
      {static_cast<UIState>(7), {true, true, false, false}},
  };
  Frames(1);
  EXPECT_EQ(Shown(), (std::array<bool, 4>{true, true, false, false})) << "the first frame sets Init";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // From every panel shown, so that each row's hidden list is seen at work.
    for (ViewBase* panel : std::initializer_list<ViewBase*>{start, game, win, lost}) panel->Show();
    ui->SetState(c.state);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(ScreensTest, SettingWonTwiceLeavesTheSameScreenAndTheSamePreviousState) {
  Frames(1);
  ui->SetState(UIState::Won);
  EXPECT_EQ(ui->GetPreviousState(), UIState::Init);
  ui->SetState(UIState::Won);
  EXPECT_EQ(ui->GetPreviousState(), UIState::Won);
  EXPECT_EQ(ui->GetCurrentState(), UIState::Won);
  EXPECT_EQ(Shown(), (std::array<bool, 4>{false, false, true, false}));
}

TEST_F(ScreensTest, OptionsMatchTheExactTypeWhileShowOfATypeTakesSubclasses) {
  auto* special = AddPanel<SpecialGamePanelView>("Special", false);
  Frames(1);
  game->GetGameObject()->SetActive(false);
  views->SetVisibilityByOptions(VisibilityOptions::New().Show(Corvale::UIViewManager::Types<GamePanelView>()));
  EXPECT_TRUE(game->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(special->GetGameObject()->ActiveSelf());

  views->Show<GamePanelView>();
  EXPECT_TRUE(special->GetGameObject()->ActiveSelf());
  EXPECT_EQ(views->GetView<GamePanelView>(), game) << "the first match in list order";

  // A type in both lists is shown and then hidden.
  views->SetVisibilityByOptions(VisibilityOptions::New()
                                    .Show(Corvale::UIViewManager::Types<WinPanelView>())
                                    .Hide(Corvale::UIViewManager::Types<WinPanelView>()));
  EXPECT_FALSE(win->GetGameObject()->ActiveSelf());
}

TEST_F(ScreensTest, LostPanelNamesTheFailedLevelAndTheLevelLabelTheCurrentOne) {
  auto* levelObject = Engine::GameObject::Create("Level");
  auto* level = levelObject->AddComponent<Managers::LevelManagerSOMode>();
  Managers::LevelManager::SetInstance(level);
  level->levelCounter = 4;
  lost->levelText = Engine::GameObject::Create("LostText")->AddComponent<Engine::Text>();
  ui->levelNumberText = Engine::GameObject::Create("LevelText")->AddComponent<Engine::Text>();
  Frames(1);
  ui->SetState(UIState::Lost);
  EXPECT_EQ(lost->levelText->GetText(), "LEVEL 5 FAILED!");
  ui->SetLevelNumberFromLevelData();
  EXPECT_EQ(ui->levelNumberText->GetText(), "Level 5");
}

TEST_F(ScreensTest, ScoreShowsDollarsAndGoesBelowZero) {
  auto* score = Engine::GameObject::Create("Score")->AddComponent<Score>();
  score->scoreText = Engine::GameObject::Create("ScoreText")->AddComponent<Engine::Text>();
  score->IncreaseScore(40);
  Frames(1);
  EXPECT_EQ(score->scoreText->GetText(), "$0") << "the first frame starts from zero";
  EXPECT_EQ(score->IncreaseScore(3), 3);
  EXPECT_EQ(score->DecreaseScore(8), -5);
  EXPECT_EQ(score->scoreText->GetText(), "$-5");
}

}  // namespace
