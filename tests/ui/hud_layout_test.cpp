// The HUD of the shipped screens, laid out at the reference screen and at a wide and a narrow one: on
// each screen a player meets (start, settings, playing, paused, won, lost) the elements that are shown
// do not overlap one another, and on the start and playing screens none covers the band of the road
// ahead where the gates and walls come up, the part of the screen the player reads to decide.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "tests/core/flow_fixture.h"
#include "ui/ui_manager.h"

namespace {

using Engine::GameObject;
using Engine::Rect;
using Managers::GameManager;

struct ScreenSize {
  const char* name;
  glm::vec2 pixels;
};

class HudLayoutTest : public Corvale::Testing::FlowTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  void SetUp() override {
    Engine::EventSystem::Current().SetScreenSize(GetParam().pixels);
    ASSERT_TRUE(GameStartup::Start(*world, {}));
    Frames(4);
    canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
  }

  // Found through the hierarchy, so that panels switched off are reached too.
  GameObject& Element(const std::string& path) {
    Engine::Transform* found = canvas->GetTransform()->Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? *found->GetGameObject() : *canvas;
  }

  static Rect ScreenRect(const GameObject& element) {
    glm::vec3 corners[4];
    element.GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
    Rect rect{glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const glm::vec3& corner : corners) {
      rect.min = glm::min(rect.min, glm::vec2(corner));
      rect.max = glm::max(rect.max, glm::vec2(corner));
    }
    return rect;
  }

  static bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }

  // The road from 12 to 40 units ahead of the runner, gate high, as the live camera shows it.
  Rect RoadAhead() {
    const Engine::Camera* camera = Engine::Camera::GetMain();
    const float runnerZ = GameObject::Find("Runner")->GetTransform()->GetPosition().z;
    Rect band{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const float x : {-3.0f, 3.0f})
      for (const float y : {0.0f, 2.5f})
        for (const float ahead : {12.0f, 40.0f}) {
          const glm::vec2 at(camera->WorldToScreenPoint({x, y, runnerZ + ahead}, GetParam().pixels));
          band.min = glm::min(band.min, at);
          band.max = glm::max(band.max, at);
        }
    band.min = glm::max(band.min, glm::vec2(0));
    band.max = glm::min(band.max, GetParam().pixels);
    return band;
  }

  // Every element of the screen is shown, inside the screen, clear of the others and, where asked,
  // clear of the road ahead.
  void ExpectClearLayout(const char* screen, const std::vector<std::string>& elements, bool keepOffRoad) {
    SCOPED_TRACE(screen);
    const Rect road = RoadAhead();
    std::vector<Rect> rects;
    for (const std::string& path : elements) {
      GameObject& element = Element(path);
      EXPECT_TRUE(element.ActiveInHierarchy()) << path << " is not shown";
      const Rect rect = ScreenRect(element);
      EXPECT_TRUE(rect.min.x >= -1 && rect.min.y >= -1 && rect.max.x <= GetParam().pixels.x + 1 &&
                  rect.max.y <= GetParam().pixels.y + 1)
          << path << " leaves the screen";
      if (keepOffRoad) {
        EXPECT_FALSE(Overlap(rect, road)) << path << " covers the road ahead";
      }
      rects.push_back(rect);
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i], rects[j])) << elements[i] << " overlaps " << elements[j];
  }

  GameObject* canvas = nullptr;
};

const std::vector<std::string> START = {"Screens/GamePanel/LevelNumber",
                                        "Screens/StartPanel/SettingsButton",
                                        "Screens/MoneyPanel",
                                        "Screens/StartPanel/TapToStart",
                                        "Screens/IncrementalStart/UpgradePanel/FireRateUpgrade",
                                        "Screens/IncrementalStart/UpgradePanel/PowerUpgrade",
                                        "Screens/IncrementalStart/UpgradePanel/IncomeUpgrade",
                                        "Screens/IncrementalStart/UpgradePanel/CapacityUpgrade",
                                        "GunLevelUI"};
const std::vector<std::string> PLAYING = {"Screens/GamePanel/LevelNumber", "Screens/GamePanel/PauseButton",
                                          "Screens/GamePanel/Progress", "Screens/MoneyPanel", "GunLevelUI"};

TEST_P(HudLayoutTest, EveryScreenKeepsItsElementsApartAndTheRoadAheadClear) {
  ExpectClearLayout("start", START, true);
  EXPECT_FALSE(Element("Screens/GamePanel/PauseButton").ActiveInHierarchy()) << "no pause before the run";

  TapOn(Element("Screens/StartPanel/SettingsButton"));
  // The card covers the screens below its backdrop; the gun's bar is drawn above it.
  ExpectClearLayout("settings", {"Screens/SettingsPanel/Card", "GunLevelUI"}, false);
  TapOn(Element("Screens/SettingsPanel/Card/CloseButton"));

  TapOn(Element("Screens/StartPanel"));
  Frames(90);  // the camera's blend into the play view
  ASSERT_TRUE(GameManager::I()->CanPlay());
  ExpectClearLayout("playing", PLAYING, true);

  TapOn(Element("Screens/GamePanel/PauseButton"));
  ExpectClearLayout("paused", {"Screens/PausePanel/Title", "Screens/PausePanel/TapToResume", "GunLevelUI"}, false);
  TapOn(Element("Screens/PausePanel"));

  GameManager::I()->LevelCompleted();
  Frames(60);
  ExpectClearLayout("won", {"Screens/WinPanel/Card", "Screens/MoneyPanel", "GunLevelUI"}, false);

  TapOn(Element("Screens/WinPanel/Card/NextButton"));
  TapOn(Element("Screens/StartPanel"));
  Frames(30);
  GameManager::I()->LevelFailed();
  Frames(60);
  ExpectClearLayout("lost", {"Screens/LostPanel/Card", "Screens/MoneyPanel", "GunLevelUI"}, false);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(ScreenSize{"Reference", {1080, 1920}}, ScreenSize{"Wide", {1440, 1920}},
                                           ScreenSize{"Narrow", {1080, 2400}}),
                         [](const auto& screen) { return screen.param.name; });

}  // namespace
