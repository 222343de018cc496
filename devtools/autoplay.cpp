#include "devtools/autoplay.h"

#include <cmath>
#include <numbers>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "ui/panel_views.h"

namespace {

/// The button a player would press on the first shown screen of type T, if any.
template <class T>
Engine::Button* ButtonOn() {
  T* view = Engine::FindObjectOfType<T>();
  if (!view) return nullptr;
  auto* button = view->template GetComponentInChildren<Engine::Button>();
  return button && button->IsInteractable() && button->GetGameObject()->ActiveInHierarchy() ? button : nullptr;
}

Engine::Button* ScreenToTap() {
  if (auto* next = ButtonOn<WinPanelView>()) return next;
  if (auto* retry = ButtonOn<LostPanelView>()) return retry;
  return ButtonOn<StartPanelView>();
}

/// The middle of the element in screen pixels (a screen canvas's world units).
glm::vec2 CentreOf(const Engine::GameObject& object) {
  auto* rect = object.GetComponent<Engine::RectTransform>();
  return glm::vec2(rect ? rect->GetWorldCenter() : object.GetTransform()->GetPosition());
}

}  // namespace

void Autoplay::Step() {
  const float dt = Engine::Time::DeltaTime();
  if (Engine::Button* button = ScreenToTap()) {
    Release();
    if (waitingFor.Get() != button->GetGameObject()) {
      waitingFor = button->GetGameObject();
      waitedSeconds = 0;
    }
    waitedSeconds += dt;
    activity = "looking at " + button->GetGameObject()->GetName();
    if (waitedSeconds >= settings.reactionSeconds) {
      Tap(CentreOf(*button->GetGameObject()), button->GetGameObject()->GetName());
      waitedSeconds = 0;
    }
    return;
  }
  waitingFor = nullptr;
  auto* game = Engine::FindObjectOfType<Managers::GameManager>();
  if (game && game->CanPlay()) {
    Swerve();
  } else {
    Release();
    activity = "waiting";
  }
}

void Autoplay::Tap(glm::vec2 screenPoint, const std::string& what) {
  Engine::EventSystem& events = Engine::EventSystem::Current();
  events.InjectPointer(Engine::InputEventType::PointerDown, screenPoint);
  events.InjectPointer(Engine::InputEventType::PointerUp, screenPoint);
  ++taps;
  activity = "tapped " + what;
}

void Autoplay::Swerve() {
  Engine::EventSystem& events = Engine::EventSystem::Current();
  const glm::vec2 screen = events.GetScreenSize();
  const glm::vec2 centre{screen.x * 0.5f, screen.y * 0.3f};
  if (!fingerDown) {
    fingerDown = true;
    swerveSeconds = 0;
    fingerAt = centre;
    events.InjectPointer(Engine::InputEventType::PointerDown, fingerAt);
  }
  swerveSeconds += Engine::Time::DeltaTime();
  const float phase = 2.0f * std::numbers::pi_v<float> * swerveSeconds / settings.swervePeriodSeconds;
  fingerAt = {centre.x + settings.swervePixels * std::sin(phase), centre.y};
  events.InjectPointer(Engine::InputEventType::PointerMove, fingerAt);
  activity = "swerving";
}

void Autoplay::Release() {
  if (!fingerDown) return;
  fingerDown = false;
  Engine::EventSystem::Current().InjectPointer(Engine::InputEventType::PointerUp, fingerAt);
}
