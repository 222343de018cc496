// Timing: where a tween is at a given moment, with eases, delays, loops, speeds and the time scale.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/internal/tween_manager.h"
#include "tests/engine/tween/tween_fixture.h"

namespace Engine::Testing {
namespace {

using TimingTest = TweenTest;

TEST_F(TimingTest, LinearLocalMoveIsHalfWayAtHalfTheTimeAndEndsExactly) {
  Transform* t = Make();
  t->SetLocalPosition({1, 2, 3});
  Tween tween = Tweens::LocalMove(t, {3, 6, -5}, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_NEAR(t->GetLocalPosition().x, 2, 1e-5f);
  EXPECT_NEAR(t->GetLocalPosition().y, 4, 1e-5f);
  EXPECT_NEAR(t->GetLocalPosition().z, -1, 1e-5f);
  EXPECT_TRUE(tween.IsPlaying());
  Seconds(0.5f);
  EXPECT_EQ(t->GetLocalPosition(), glm::vec3(3, 6, -5));
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TimingTest, DefaultEaseIsOutQuad) {
  // OutQuad at a quarter of the time: 1 - 0.75^2 = 0.4375 of the way.
  Transform* set = Make("set");
  Transform* unset = Make("unset");
  Tweens::LocalMoveX(set, 8, 1).SetEase(Ease::OutQuad);
  Tweens::LocalMoveX(unset, 8, 1);
  Seconds(0.25f);
  EXPECT_NEAR(set->GetLocalPosition().x, 8 * 0.4375f, 1e-5f);
  EXPECT_NEAR(unset->GetLocalPosition().x, 8 * 0.4375f, 1e-5f);
}

TEST_F(TimingTest, SpeedBasedRotationTakesDistanceOverSpeed) {
  // A lean of 35 degrees at 300 degrees per second: 35/300 s.
  Transform* t = Make();
  Tween tween = Tweens::LocalRotate(t, {0, 35, 0}, 300).SetSpeedBased().SetEase(Ease::Linear);
  Frames(1, FRAME);
  EXPECT_NEAR(tween.Duration(), 35.0f / 300.0f, 1e-6f);
  Frames(6, FRAME);  // 7/64 s < 35/300 s
  EXPECT_TRUE(tween.IsActive());
  EXPECT_NEAR(Yaw(t), 300.0f * 7 * FRAME, 1e-3f);
  Frames(1, FRAME);  // 8/64 s > 35/300 s
  EXPECT_FALSE(tween.IsActive());
  EXPECT_NEAR(Yaw(t), 35, 1e-3f);
}

TEST_F(TimingTest, SpeedBasedMoveAndTheZeroLengthLeg) {
  // Speed 6 over 3 units: 0.5 s. A leg of no length ends at its first step; chaining legs from the
  // on-complete then advances one leg per frame instead of looping inside one frame.
  Transform* t = Make();
  Tween leg = Tweens::LocalMove(t, {3, 0, 0}, 6).SetSpeedBased().SetEase(Ease::Linear);
  Frames(1, FRAME);
  EXPECT_NEAR(leg.Duration(), 0.5f, 1e-6f);

  Transform* still = Make("still");
  int legs = 0;
  std::function<void()> next = [&] {
    ++legs;
    Tweens::LocalMove(still, still->GetLocalPosition(), 6).SetSpeedBased().OnComplete(next);
  };
  Tweens::LocalMove(still, {0, 0, 0}, 6).SetSpeedBased().OnComplete(next);
  Frames(3, FRAME);
  EXPECT_EQ(legs, 3);
}

TEST_F(TimingTest, RelativeLocalZMoveKeepsTheOtherAxesFree) {
  // The bounce-back: local z to its value minus 5, while forward motion and swerving change the others.
  Transform* t = Make();
  t->SetLocalPosition({1, 2, 10});
  Tween bounce = Tweens::LocalMoveZ(t, -5, 0.5f).SetRelative().SetEase(Ease::Linear);
  Frames(16, FRAME);
  t->SetLocalPosition(t->GetLocalPosition() + glm::vec3(0.5f, 0, 0));
  EXPECT_NEAR(t->GetLocalPosition().z, 7.5f, 1e-5f);
  Frames(16, FRAME);
  EXPECT_FALSE(bounce.IsActive());
  EXPECT_EQ(t->GetLocalPosition(), glm::vec3(1.5f, 2, 5));
}

TEST_F(TimingTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
  Transform* t = Make();
  Tween tween = Tweens::LocalMoveX(t, 1, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
  Seconds(0.125f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  t->SetLocalPosition({-1, 0, 0});  // moved while the tween waits: the tween starts from here
  Seconds(0.125f);
  EXPECT_EQ(t->GetLocalPosition().x, -1);
  Seconds(0.25f);
  EXPECT_NEAR(t->GetLocalPosition().x, 0, 1e-5f);
  Seconds(0.25f);
  EXPECT_EQ(t->GetLocalPosition().x, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TimingTest, DelayLeftoverWithinAFrameCounts) {
  // The delay ends a quarter into a frame; the other three quarters already move the tween.
  Transform* t = Make();
  Tweens::LocalMoveX(t, 1, 1).SetDelay(FRAME / 4).SetEase(Ease::Linear);
  Frames(1, FRAME);
  EXPECT_NEAR(t->GetLocalPosition().x, FRAME * 0.75f, 1e-6f);
}

struct SpinCase {
  const char* name;
  Tween (*start)(Transform* t);
};

TEST_F(TimingTest, RotationByAFullTurnLoopsForeverAtNinetyDegreesPerSecond) {
  const SpinCase cases[] = {
      {"four seconds",
       [](Transform* t) {
         return Tweens::Rotate(t, {0, 360, 0}, 4, RotateMode::Beyond360)
             .SetRelative()
             .SetEase(Ease::Linear)
             .SetLoops(-1, LoopType::Restart);
       }},
      {"speed based",
       [](Transform* t) {
         return Tweens::Rotate(t, {0, 360, 0}, 90, RotateMode::Beyond360)
             .SetRelative()
             .SetSpeedBased()
             .SetEase(Ease::Linear)
             .SetLoops(-1);
       }},
  };
  for (const SpinCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = Make();
    Tween spin = c.start(t);
    Seconds(1);
    EXPECT_NEAR(spin.Duration(), 4, 1e-6f);
    EXPECT_NEAR(Yaw(t), 90, 1e-2f);
    Seconds(2);
    EXPECT_NEAR(Yaw(t), 270, 1e-2f);
    Seconds(2);  // 5 s: one loop done, a quarter into the second
    EXPECT_NEAR(Yaw(t), 90, 1e-2f);
    EXPECT_EQ(spin.CompletedLoops(), 1);
    Seconds(60);
    EXPECT_TRUE(spin.IsActive());
    EXPECT_NEAR(Yaw(t), 90, 1e-2f);
    spin.Kill();
  }
}

TEST_F(TimingTest, FiniteLoopsRestartAndYoyo) {
  Transform* restart = Make("restart");
  Transform* yoyo = Make("yoyo");
  int restartDone = 0, yoyoDone = 0;
  Tweens::LocalMoveX(restart, 1, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++restartDone; });
  Tweens::LocalMoveX(yoyo, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++yoyoDone; });
  Seconds(1.25f);
  EXPECT_NEAR(restart->GetLocalPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(yoyo->GetLocalPosition().x, 0.75f, 1e-5f);
  Seconds(0.75f);
  EXPECT_EQ(yoyo->GetLocalPosition().x, 0) << "a yoyo of two loops ends where it began";
  EXPECT_EQ(yoyoDone, 1);
  EXPECT_EQ(restartDone, 0);
  Seconds(1);
  EXPECT_EQ(restart->GetLocalPosition().x, 1);
  EXPECT_EQ(restartDone, 1);
}

TEST_F(TimingTest, OneLongFrameCrossesLoopsWithoutLosingTime) {
  Transform* t = Make();
  Tween tween = Tweens::LocalMoveX(t, 1, 0.1f).SetEase(Ease::Linear).SetLoops(-1);
  Frames(1, 0.25f);  // two and a half loops in one frame
  EXPECT_EQ(tween.CompletedLoops(), 2);
  EXPECT_NEAR(t->GetLocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(TimingTest, TimeScaleTwoHalvesRealDurationsUnlessUnscaled) {
  Time::SetTimeScale(2);
  Transform* scaled = Make("scaled");
  Transform* real = Make("real");
  Tween game = Tweens::LocalMoveX(scaled, 1, 1).SetEase(Ease::Linear);
  Tween unscaled = Tweens::LocalMoveX(real, 1, 1).SetEase(Ease::Linear).SetUnscaledTime();
  Frames(31, FRAME);
  EXPECT_TRUE(game.IsActive());
  Frames(1, FRAME);  // 0.5 s of real time
  EXPECT_FALSE(game.IsActive());
  EXPECT_EQ(scaled->GetLocalPosition().x, 1);
  EXPECT_NEAR(real->GetLocalPosition().x, 0.5f, 1e-5f);
  EXPECT_TRUE(unscaled.IsActive());
  Time::SetTimeScale(0);  // paused game: real-time tweens still run
  Seconds(0.5f);
  EXPECT_EQ(real->GetLocalPosition().x, 1);
}

TEST_F(TimingTest, ACustomCurveDrivesProgressAndItsLastValueIsKept) {
  Transform* t = Make();
  const AnimationCurve thereAndBack({{.time = 0, .value = 0, .inTangent = 0, .outTangent = 0},
                                     {.time = 0.5f, .value = 1, .inTangent = 0, .outTangent = 0},
                                     {.time = 1, .value = 0, .inTangent = 0, .outTangent = 0}});
  Tween tween = Tweens::LocalMoveX(t, 2, 1).SetEase(thereAndBack);
  Seconds(0.25f);
  EXPECT_NEAR(t->GetLocalPosition().x, 1, 1e-5f);
  Seconds(0.75f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(t->GetLocalPosition().x, 0);
}

TEST_F(TimingTest, SnappingRoundsWrittenValues) {
  Transform* t = Make();
  Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetSnapping();
  Seconds(0.375f);  // 3.75
  EXPECT_EQ(t->GetLocalPosition().x, 4);
}

}  // namespace
}  // namespace Engine::Testing
