// The level loop driven by taps on the shipped screens: the start tap starts the run, the win panel's
// next button moves on, the lost panel's retry button replays the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "core/level_generator.h"
#include "core/level_manager.h"
#include "core/level_manager_so_mode.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "runner/swerve_touch_controller.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"
#include "ui/panel_views.h"
#include "ui/ui_manager.h"
#include "ui/view_manager.h"

namespace {

using Managers::GameManager;
using Managers::LevelManager;
using Managers::LevelManagerSOMode;
using Managers::UIManager;
using Managers::UIState;

class LevelFlowTest : public Corvale::Testing::FlowTest {
 protected:
  // ASSERT_TRUE needs a function returning void, so the outcome is not handed back.
  void StartGame() {
    GameStartupOptions options;
    options.sceneMode = false;
    ASSERT_TRUE(GameStartup::Start(*world, options));
    // After one frame the gameplay scene is not there yet, as the last test checks; four frames
    // bring up the start panel the tests tap next.
    Frames(4);
  }
  // Looks the panel up by type and returns the object carrying its button, ready for TapOn. The
  // panel must exist in the view manager and have a Button at or below it.
  template <class Panel>
  Engine::GameObject& ButtonOf() {
    Panel* panel = Corvale::UIViewManager::ViewManager::I()->GetView<Panel>();
    return *panel->template GetComponentInChildren<Engine::Button>()->GetGameObject();
  }
  /// A finger dragged across the screen from its middle, one frame per step.
  void Drag(float pixels) {
    Engine::EventSystem& events = Engine::EventSystem::Current();
    const glm::vec2 from =
        Engine::GameObject::Find("SwerveTouchPanel")->GetComponent<Engine::RectTransform>()->GetWorldCenter();
    events.InjectPointer(Engine::InputEventType::PointerDown, from);
    Frames(1);
    for (int step = 1; step <= 10; ++step) {
      // Each position is measured from the starting point, so no rounding adds up: Drag(-3000)
      // moves to -300, -600 and so on to -3000. The release comes at that same point and adds no
      // travel.
      events.InjectPointer(Engine::InputEventType::PointerMove, from + glm::vec2(pixels * step / 10.0f, 0));
      Frames(1);
    }
    events.InjectPointer(Engine::InputEventType::PointerUp, from + glm::vec2(pixels, 0));
    Frames(1);
  }
  // Read from the marker object in the scene, in world space like the gun positions compared with
  // it, so the tests hold no road width of their own.
  float RoadLimitX(const char* name) { return Engine::GameObject::Find(name)->GetTransform()->GetPosition().x; }
  /// The names of everything the level is made of (under the level parent), sorted.
  static std::vector<std::string> LevelObjects() {
    std::vector<std::string> names;
    // A lambda cannot name itself, so it is passed in as `self`. The written return type is needed
    // because the body calls itself before a type could be deduced. The level parent's own name is
    // left out.
    const auto visit = [&names](const Engine::Transform& parent, const auto& self) -> void {
      for (const Engine::Transform* child : parent.Children()) {
        names.push_back(child->GetGameObject()->GetName());
        self(*child, self);
      }
    };
    visit(*LevelGenerator::I()->levelParent.Get(), visit);
    // Sorting makes two lists comparable whatever the order of children; repeated names stay, so a
    // missing copy still shows.
    std::sort(names.begin(), names.end());
    return names;
  }
  /// Runs frames until the start panel's button can be tapped; false when it never comes.
  bool FramesUntilTheStartButton() {
    // Checks after every single frame, so the caller gets control in the first frame that has the
    // button. The bound turns a panel that never comes into a failure instead of an endless loop.
    for (int frame = 0; frame < 10; ++frame) {
      Frames(1);
      auto* panel = Engine::FindObjectOfType<StartPanelView>();
      if (panel && panel->GetComponentInChildren<Engine::Button>()) return true;
    }
    return false;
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
  // Level 2 counts as started although its start button has not been tapped yet.
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), (std::vector<int>{1, 2}));
  EXPECT_EQ(UIManager::I()->State, UIState::Init);
  EXPECT_EQ(GunController::I()->currentState, GunState::Idle);
  EXPECT_TRUE(Corvale::UIViewManager::ViewManager::I()->GetView<StartPanelView>()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(UIManager::I()->levelNumberText->GetText(), "Level 2");
}

TEST_F(LevelFlowTest, AGunSwervedToTheEdgeStartsTheNextLevelOnTheRoadAndStaysWithinItsLimits) {
  StartGame();
  TapOn(ButtonOf<StartPanelView>());
  Drag(-3000);  // far past the left limit
  GunController* gun = GunController::I();
  // Fatal, because the checks for x = 0 after the win would prove nothing if the gun had never
  // left the middle.
  ASSERT_FLOAT_EQ(gun->GetTransform()->GetPosition().x, RoadLimitX("MinClamp"));

  WinTheRun();
  TapOn(ButtonOf<WinPanelView>());
  ASSERT_EQ(gun->currentState, GunState::Idle);
  // World and local x are both checked: a shifted parent could cancel a leftover offset of the gun
  // and still give a world x of 0.
  EXPECT_FLOAT_EQ(gun->GetTransform()->GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(gun->GetTransform()->GetLocalPosition().x, 0.0f) << "the gun stands on its swerve line";

  TapOn(ButtonOf<StartPanelView>());
  // The second drag is twice as long because it starts with the gun at the right edge and has to
  // cross the whole road.
  for (const float pixels : {3000.0f, -6000.0f}) {
    SCOPED_TRACE(pixels);
    Drag(pixels);
    const float x = gun->GetTransform()->GetPosition().x;
    EXPECT_GE(x, RoadLimitX("MinClamp"));
    EXPECT_LE(x, RoadLimitX("MaxClamp"));
    EXPECT_FLOAT_EQ(x, RoadLimitX(pixels > 0 ? "MaxClamp" : "MinClamp")) << "a long drag reaches the edge";
  }
}

TEST_F(LevelFlowTest, RetryReplaysTheSameLevelEachTime) {
  StartGame();
  TapOn(ButtonOf<StartPanelView>());
  // The second pass fails the level straight after the retry, with no start tap in between.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    GameManager::I()->LevelFailed();
    Frames(60);
    ASSERT_EQ(UIManager::I()->State, UIState::Lost);
    TapOn(ButtonOf<LostPanelView>());
    Frames(3);
    // This index counts from zero: level 0 here is the one the analytics report as 1.
    EXPECT_EQ(LevelManager::I()->GetCurrentLevel(), 0);
    EXPECT_EQ(UIManager::I()->State, UIState::Init) << "the reloaded scene starts at the start panel";
  }
  // The start button was tapped once, so the second and third starts come from the two retries.
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(analytics->Levels(Kind::LevelFailed), (std::vector<int>{1, 1}));
}

TEST_F(LevelFlowTest, AStartTapOnTheFirstFrameTheButtonExistsPlaysTheWholeLevel) {
  // The level as it stands for a player who waits a second before tapping.
  StartGame();
  Frames(60);
  // Names are copied as strings, so the list outlives the world it was taken from.
  const std::vector<std::string> whole = LevelObjects();
  // Guards the comparison below, which two empty levels would also pass.
  ASSERT_GT(whole.size(), 100u);

  // Destroys the old world first; assigning directly would build the new one while the old was
  // still alive.
  world.reset();
  world = std::make_unique<Engine::World>();
  // StartGame is not used here, since its four frames could run past the first frame with a
  // button.
  GameStartupOptions options;
  options.sceneMode = false;
  ASSERT_TRUE(GameStartup::Start(*world, options));
  ASSERT_TRUE(FramesUntilTheStartButton());
  EXPECT_EQ(LevelObjects(), whole) << "every object of the level stands in the first frame the player can tap";
  const float startZ = GunController::I()->GetTransform()->GetPosition().z;
  TapOn(ButtonOf<StartPanelView>());
  EXPECT_EQ(GunController::I()->currentState, GunState::Playing);
  Frames(60);
  EXPECT_GT(GunController::I()->GetTransform()->GetPosition().z, startZ + 1) << "the run is under way";
}

TEST_F(LevelFlowTest, TheFirstLevelIsReadAtStartUpAndTheNextOneInTheFrameAfterTheWin) {
  GameStartupOptions options;
  options.sceneMode = false;
  ASSERT_TRUE(GameStartup::Start(*world, options));
  Frames(1);
  auto* levels = Engine::FindObjectOfType<LevelManagerSOMode>();
  ASSERT_NE(levels, nullptr);
  // Fatal, since the second level is indexed below.
  ASSERT_GE(levels->allLevels.size(), 2u);
  const auto read = [&](size_t level) { return static_cast<bool>(levels->allLevels[level]->levelPrefab); };
  EXPECT_EQ(Engine::FindObjectOfType<StartPanelView>(), nullptr) << "the gameplay scene comes in the next frame";
  EXPECT_TRUE(read(0)) << "read in the start-up frame, before the frame that shows it";
  EXPECT_FALSE(read(1));

  // With the frame above this makes the four that StartGame runs.
  Frames(3);
  TapOn(ButtonOf<StartPanelView>());
  GameManager::I()->LevelCompleted();
  // No frame has run since LevelCompleted, so this sees what the call itself did.
  EXPECT_FALSE(read(1)) << "the frame of the win has its own work";
  Frames(1);
  EXPECT_TRUE(read(1));
  // Reading ahead stops at the next level; with exactly two levels this loop checks nothing.
  for (size_t level = 2; level < levels->allLevels.size(); ++level) EXPECT_FALSE(read(level)) << level;

  Frames(60);
  TapOn(ButtonOf<WinPanelView>());
  // Compares addresses: it must be the same data object, not one with equal contents.
  EXPECT_EQ(levels->GetCurrentGameLevelData(), levels->allLevels[1].Get()) << "the level read ahead is the one played";
}

}  // namespace
