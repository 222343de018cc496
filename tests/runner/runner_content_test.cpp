// The shipped gameplay content played the way a player plays it: the start tap, then a finger swerving
// left and right while the runner goes down the first level's road through its zones and narrow stretch;
// the shipped bouncer as the gun meets it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/services/haptics.h"
#include "engine/ui/event_system.h"
#include "runner/bouncer_back.h"
#include "runner/movement_controller.h"
#include "runner/narrow_area.h"
#include "runner/swerve_touch_controller.h"
#include "tests/core/flow_fixture.h"

namespace {

using namespace CorvalePackages::StraightRunnerStarterSetup;
using Engine::InputEventType;

constexpr float FRAME = 1.0f / 60.0f;
constexpr glm::vec2 CENTRE{540, 960};

class RunnerContentTest : public Corvale::Testing::FlowTest {
 protected:
  RunnerContentTest() { Engine::SetHapticsService(haptics); }
  ~RunnerContentTest() override { Engine::SetHapticsService(nullptr); }

  void Pointer(InputEventType type, glm::vec2 at) { Engine::EventSystem::Current().InjectPointer(type, at); }

  std::shared_ptr<Engine::HapticsRecorder> haptics = std::make_shared<Engine::HapticsRecorder>();
};

TEST_F(RunnerContentTest, ASwervingRunGoesDownTheRoadThroughTheZonesAndTheNarrowStretch) {
  GameStartupOptions options;
  options.sceneMode = false;
  ASSERT_TRUE(GameStartup::Start(*world, options));
  Frames(3, FRAME);
  ASSERT_EQ(world->GetActiveSceneIndex(), 2);

  MovementController* movement = MovementController::I();
  SwerveTouchController* swerve = SwerveTouchController::I();
  ASSERT_NE(swerve->leftRightTR, nullptr) << "the content's swerve control, not one made on demand";
  Engine::Transform* roadMin = swerve->initMinClampTR.Get();
  Engine::Transform* roadMax = swerve->initMaxClampTR.Get();
  auto* narrow = Engine::FindObjectOfType<NarrowArea>();
  ASSERT_NE(narrow, nullptr) << "the first level has a narrow stretch";
  const float base = movement->GetDecidedMovementSpeed();
  ASSERT_GT(base, 0.0f);
  EXPECT_FALSE(movement->IsMovementEnabled());

  // The start tap, as the player gives it: the start panel lets the game play and puts the gun into
  // Playing, which switches movement on and takes the start panel off the touch area.
  Pointer(InputEventType::PointerDown, CENTRE);
  Pointer(InputEventType::PointerUp, CENTRE);
  Frames(2, FRAME);
  ASSERT_TRUE(movement->IsMovementEnabled());
  EXPECT_TRUE(Managers::GameManager::I()->CanPlay());
  EXPECT_FALSE(swerve->IsGameStarted()) << "the tap went to the start panel, not to the touch area";

  // Then a finger goes down and swerves in a slow sine, far enough to reach both sides of the road.
  Pointer(InputEventType::PointerDown, CENTRE);
  Frames(1, FRAME);
  float minSpeed = base, maxSpeed = base, widest = 0;
  bool narrowed = false, heldInTheNarrowStretch = true, backToTheRoad = false;
  for (int frame = 1; frame <= 700; ++frame) {
    Pointer(InputEventType::PointerMove, CENTRE + glm::vec2(320.0f * std::sin(frame * FRAME * 2.2f), 0));
    Frames(1, FRAME);
    const float x = swerve->leftRightTR->GetPosition().x;
    Engine::Transform* limitMin = swerve->GetCurrentMinClampTR();
    Engine::Transform* limitMax = swerve->GetCurrentMaxClampTR();
    ASSERT_GE(x, limitMin->GetPosition().x - 1e-3f) << "frame " << frame;
    ASSERT_LE(x, limitMax->GetPosition().x + 1e-3f) << "frame " << frame;
    minSpeed = std::min(minSpeed, movement->GetMovementSpeed());
    maxSpeed = std::max(maxSpeed, movement->GetMovementSpeed());
    widest = std::max(widest, std::abs(x));
    if (limitMin == narrow->minClampTr.Get()) {
      narrowed = true;
      heldInTheNarrowStretch = heldInTheNarrowStretch && std::abs(x) <= narrow->maxClampTr->GetPosition().x + 1e-3f;
    } else if (narrowed && limitMin == roadMin && limitMax == roadMax) {
      backToTheRoad = true;
    }
  }
  Pointer(InputEventType::PointerUp, CENTRE);
  Frames(1, FRAME);

  const float z = movement->GetTransform()->GetPosition().z;
  EXPECT_GT(z, 90.0f) << "down the road past the narrow stretch";
  EXPECT_LT(minSpeed, base) << "through a slow-down zone";
  EXPECT_GT(maxSpeed, base) << "through a speed-up zone";
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), base) << "zones give the base speed back";
  EXPECT_NEAR(widest, roadMax->GetPosition().x, 1e-3f) << "the drags reached the road's limit";
  EXPECT_TRUE(narrowed);
  EXPECT_TRUE(heldInTheNarrowStretch);
  EXPECT_TRUE(backToTheRoad);
  EXPECT_TRUE(swerve->IsGameStarted());
  EXPECT_FALSE(Engine::GameObject::Find("GesturePanel")) << "the hint went away after the first drag's press";
}

TEST_F(RunnerContentTest, TheShippedBouncerThudsBuzzesAndSquashesItsPadWhenTheGunHitsIt) {
  ASSERT_TRUE(GameStartup::Start(*world, {}));
  Frames(3, FRAME);
  auto* bouncer = Engine::FindObjectOfType<BouncerBack>();
  ASSERT_NE(bouncer, nullptr) << "the first level has bouncers";
  ASSERT_NE(bouncer->springModel, nullptr) << "the template names the pad that springs";
  Engine::Transform* pad = bouncer->springModel.Get();
  const glm::vec3 rest = pad->GetLocalScale();

  bouncer->PlayerBounceBack();  // as the gun's contact handling does
  Frames(3, FRAME);
  EXPECT_LT(pad->GetLocalScale().y, rest.y);
  const auto& sounds = Engine::AudioSystem::Current().Records();
  ASSERT_FALSE(sounds.empty());
  ASSERT_NE(sounds.back().clip, nullptr);
  EXPECT_EQ(sounds.back().clip->GetName(), "bounce");
  EXPECT_EQ(haptics->OneShots(), std::vector<Engine::HapticType>{Engine::HapticType::HeavyImpact});
  Frames(40, FRAME);
  EXPECT_EQ(pad->GetLocalScale(), rest);
}

}  // namespace
