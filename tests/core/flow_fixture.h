#pragma once
// A world with the outside services replaced by recorders, for the game-flow suites.

#include <memory>

#include "engine/services/analytics.h"
#include "engine/services/remote_config.h"
#include "engine/services/services.h"
#include "engine/services/social_events.h"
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

  using Kind = Engine::AnalyticsRecorder::Kind;
  std::shared_ptr<Engine::AnalyticsRecorder> analytics = std::make_shared<Engine::AnalyticsRecorder>();
  std::shared_ptr<Engine::MemoryRemoteConfig> remote = std::make_shared<Engine::MemoryRemoteConfig>();
  std::shared_ptr<Engine::SocialEventRecorder> social = std::make_shared<Engine::SocialEventRecorder>();
};

}  // namespace Corvale::Testing
