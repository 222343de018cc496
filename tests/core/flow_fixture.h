#pragma once
// A world with the outside services replaced by recorders, for the game-flow suites.

#include <memory>

#include "app/game_startup.h"
#include "engine/core/game_object.h"
#include "engine/services/analytics.h"
#include "engine/services/remote_config.h"
#include "engine/services/services.h"
#include "engine/services/social_events.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace Corvale::Testing {

class FlowTest : public Engine::Testing::WorldTest {
 protected:
  FlowTest() {
    Engine::SetAnalyticsService(analytics);
    Engine::SetRemoteConfigService(remote);
    Engine::SetSocialEventsService(social);
  }
  ~FlowTest() override { Engine::ResetServices(); }

  /// Starts the game at level number `levelNumber` of the level list, as --level does; false when the
  /// first scene cannot be built.
  bool StartAt(int levelNumber, bool sceneMode = false) {
    GameStartupOptions options;
    options.sceneMode = sceneMode;
    options.levelNumber = levelNumber;
    return GameStartup::Start(*world, options);
  }

  /// A tap in the middle of a screen element, as a finger gives it, and two frames for it to land.
  void TapOn(const Engine::GameObject& element) {
    const glm::vec2 at(element.GetComponent<Engine::RectTransform>()->GetWorldCenter());
    Engine::EventSystem::Current().InjectPointer(Engine::InputEventType::PointerDown, at);
    Engine::EventSystem::Current().InjectPointer(Engine::InputEventType::PointerUp, at);
    Frames(2);
  }

  using Kind = Engine::AnalyticsRecorder::Kind;
  std::shared_ptr<Engine::AnalyticsRecorder> analytics = std::make_shared<Engine::AnalyticsRecorder>();
  std::shared_ptr<Engine::MemoryRemoteConfig> remote = std::make_shared<Engine::MemoryRemoteConfig>();
  std::shared_ptr<Engine::SocialEventRecorder> social = std::make_shared<Engine::SocialEventRecorder>();
};

}  // namespace Corvale::Testing
