#include "devtools/autoplay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/game_manager.h"
#include "devtools/lane_planner.h"
#include "devtools/road_sight.h"
#include "economy/upgrade_button.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "runner/swerve_touch_controller.h"
#include "shooting/gun_controller.h"
#include "ui/panel_views.h"

namespace {

using CorvalePackages::IncrementalUpgrade::UpgradeButton;
using CorvalePackages::StraightRunnerStarterSetup::SwerveTouchController;

// The old sweep: half its width in reference-canvas pixels, and its period.
constexpr float SWEEP_CANVAS_PIXELS = 260;
constexpr float SWEEP_PERIOD_SECONDS = 3;
/// Closer than this (world units) the finger rests: a player does not chase a hair's breadth.
constexpr float AIM_TOLERANCE = 0.05f;
/// The finger stays this share of the screen away from its sides, re-gripping in the middle.
constexpr float EDGE_MARGIN = 0.08f;

/// The T the handle holds, hidden or shown, found again only when it is gone: a screen is made once with
/// the scene and then only shown and hidden, so the bot need not scan every object each frame for it.
template <class T>
T* Kept(Engine::Ref<T>& handle) {
  if (!handle) handle = Engine::FindObjectOfType<T>(true);
  return handle.Get();
}

/// The button a player would press on the screen the handle holds, if that screen is shown.
template <class T>
Engine::Button* ButtonOn(Engine::Ref<T>& handle) {
  T* view = Kept(handle);
  if (!view || !view->GetGameObject()->ActiveInHierarchy()) return nullptr;
  auto* button = view->template GetComponentInChildren<Engine::Button>();
  return button && button->IsInteractable() && button->GetGameObject()->ActiveInHierarchy() ? button : nullptr;
}

/// The cheapest upgrade card on screen that shows it can be bought now.
Engine::GameObject* CheapestAffordableCard() {
  Engine::GameObject* cheapest = nullptr;
  int lowest = 0;
  for (UpgradeButton* card : Engine::FindObjectsOfType<UpgradeButton>()) {
    Engine::GameObject* buy = card->upgButtonObj.Get();
    if (!buy || !buy->ActiveInHierarchy() || !card->upgButton || !card->upgButton->IsInteractable()) continue;
    if (card->disableCover && card->disableCover->ActiveInHierarchy()) continue;
    const int price = card->GetShownPrice();
    if (!cheapest || price < lowest) {
      cheapest = buy;
      lowest = price;
    }
  }
  return cheapest;
}

/// The active T the handle holds, found again only when it is gone or switched off, so that the bot does
/// not scan every object each frame.
template <class T>
T* Held(Engine::Ref<T>& handle) {
  if (!handle || !handle->GetGameObject()->ActiveInHierarchy()) handle = Engine::FindObjectOfType<T>();
  return handle.Get();
}

/// The middle of the element in screen pixels (a screen canvas's world units).
glm::vec2 CentreOf(const Engine::GameObject& object) {
  auto* rect = object.GetComponent<Engine::RectTransform>();
  return glm::vec2(rect ? rect->GetWorldCenter() : object.GetTransform()->GetPosition());
}

}  // namespace

Autoplay::Autoplay(AutoplaySkill playing, uint32_t seed) : skill(std::move(playing)), aimNoise(seed) {}

Engine::Button* Autoplay::ScreenToTap() {
  if (auto* next = ButtonOn(winPanel)) return next;
  if (auto* retry = ButtonOn(lostPanel)) return retry;
  return ButtonOn(startPanel);
}

void Autoplay::Step() {
  if (Engine::Button* button = ScreenToTap()) {
    Release();
    // On the start screen a player shops first; the sweep keeps its old habit of buying nothing.
    Engine::GameObject* card =
        skill.sweeps || !button->GetComponentInParent<StartPanelView>() ? nullptr : CheapestAffordableCard();
    TapAfterReaction(card ? *card : *button->GetGameObject());
    return;
  }
  waitingFor = nullptr;
  auto* game = Held(gameManager);
  if (game && game->CanPlay()) {
    if (skill.sweeps) {
      Sweep();
    } else {
      Steer();
    }
  } else {
    Release();
    activity = "waiting";
  }
}

bool Autoplay::TapAfterReaction(Engine::GameObject& target) {
  if (waitingFor.Get() != &target) {
    waitingFor = &target;
    waitedSeconds = 0;
  }
  waitedSeconds += Engine::Time::DeltaTime();
  activity = "looking at " + target.GetName();
  if (waitedSeconds < skill.reactionSeconds) return false;
  Tap(CentreOf(target), target.GetName());
  waitedSeconds = 0;
  return true;
}

void Autoplay::Tap(glm::vec2 screenPoint, const std::string& what) {
  Engine::EventSystem& events = Engine::EventSystem::Current();
  events.InjectPointer(Engine::InputEventType::PointerDown, screenPoint);
  events.InjectPointer(Engine::InputEventType::PointerUp, screenPoint);
  ++taps;
  activity = "tapped " + what;
}

void Autoplay::Sweep() {
  Engine::EventSystem& events = Engine::EventSystem::Current();
  const glm::vec2 screen = events.GetScreenSize();
  const glm::vec2 centre{screen.x * 0.5f, screen.y * 0.3f};
  if (!fingerDown) {
    fingerDown = true;
    sweepSeconds = 0;
    fingerAt = centre;
    events.InjectPointer(Engine::InputEventType::PointerDown, fingerAt);
  }
  sweepSeconds += Engine::Time::DeltaTime();
  const float phase = 2.0f * std::numbers::pi_v<float> * sweepSeconds / SWEEP_PERIOD_SECONDS;
  // The same sweep across the road on every screen size.
  SwerveTouchController* swerve = Held(swerveControl);
  const float perScreenPixel = swerve ? swerve->GetWorldUnitsPerScreenPixel() : 0;
  const float screenPixels =
      perScreenPixel > 0 ? SWEEP_CANVAS_PIXELS * swerve->GetMoveSensitivity() / perScreenPixel : SWEEP_CANVAS_PIXELS;
  fingerAt = {centre.x + screenPixels * std::sin(phase), centre.y};
  events.InjectPointer(Engine::InputEventType::PointerMove, fingerAt);
  activity = "swerving";
}

void Autoplay::Steer() {
  GunController* gun = Held(gunControl);
  SwerveTouchController* swerve = Held(swerveControl);
  if (!gun || !swerve || !swerve->GetCurrentMinClampTR() || !swerve->GetCurrentMaxClampTR()) {
    Release();
    activity = "waiting";
    return;
  }
  const float dt = Engine::Time::DeltaTime();
  const float gunX = gun->GetTransform()->GetPosition().x;
  sincePlan += dt;
  if (sincePlan >= skill.reactionSeconds) {
    sincePlan = 0;
    LaneView view;
    view.minX = swerve->GetCurrentMinClampTR()->GetPosition().x;
    view.maxX = swerve->GetCurrentMaxClampTR()->GetPosition().x;
    view.gunX = gunX;
    view.power = ShownPower();
    view.barrels = ShownBarrels(*gun);
    LookAhead(*gun->GetTransform(), skill.lookAheadUnits, ahead);
    const float planned = PlanLane(view, ahead);
    std::normal_distribution<float> off(0.0f, skill.aimNoiseUnits);
    aimX = std::clamp(planned + (skill.aimNoiseUnits > 0 ? off(aimNoise) : 0.0f), view.minX, view.maxX);
  }
  const float sensitivity = swerve->GetWorldUnitsPerScreenPixel();
  if (std::fabs(aimX - gunX) < AIM_TOLERANCE || sensitivity <= 0) {
    activity = "running";
    return;
  }
  const float wanted = (aimX - gunX) / sensitivity;
  const float reach = skill.dragPixelsPerSecond * dt;
  MoveFingerBy(std::clamp(wanted, -reach, reach));
  steeredSeconds += dt;
  activity = "steering";
}

void Autoplay::MoveFingerBy(float pixels) {
  Engine::EventSystem& events = Engine::EventSystem::Current();
  const glm::vec2 screen = events.GetScreenSize();
  const float next = fingerAt.x + pixels;
  if (fingerDown && (next < screen.x * EDGE_MARGIN || next > screen.x * (1 - EDGE_MARGIN))) {
    // Out of room: lift, and put the finger down again in the middle on the next frame.
    Release();
    return;
  }
  if (!fingerDown) {
    fingerDown = true;
    fingerAt = {screen.x * 0.5f, screen.y * 0.3f};
    events.InjectPointer(Engine::InputEventType::PointerDown, fingerAt);
    return;
  }
  fingerAt.x = next;
  events.InjectPointer(Engine::InputEventType::PointerMove, fingerAt);
}

void Autoplay::Release() {
  if (!fingerDown) return;
  fingerDown = false;
  Engine::EventSystem::Current().InjectPointer(Engine::InputEventType::PointerUp, fingerAt);
}
