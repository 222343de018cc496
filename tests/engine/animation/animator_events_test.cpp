/*
 * Checks when an animator fires the events of a clip: once per crossing of the event's time,
 * through loops, speed changes, long frames and handlers that alter the animator itself. Each test
 * builds a clip and a controller with the fixture's builders, steps the world and then reads what
 * the EventReceiver collected. Events reach the receiver by method name through the reflection
 * table below, so the function string of an event has to match a registered name. Tests that count
 * exact crossings step by binary fractions of a second, which add up without rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/engine/animation/animator_fixture.h"

namespace Engine::Testing {

// Only the names listed here can be called by an event; the test with "Reload" relies on that name
// being absent.
REFLECT_TYPE(EventReceiver) {
  type.Method("Shoot", &EventReceiver::Shoot)
      .Method("Hit", &EventReceiver::Hit)
      .Method("Power", &EventReceiver::Power)
      .Method("Say", &EventReceiver::Say);
}

// The shot is counted before the flags are acted on, so it is on record even if the handler then
// stops or restarts the animator.
void EventReceiver::Shoot() {
  ++shots;
  if (deactivateOnShot) GetGameObject()->SetActive(false);
  if (!playOnShot.empty()) GetComponent<Animator>()->Play(playOnShot);
  // Has to stay last: the object takes this component with it, so no member may be touched
  // afterwards.
  if (destroyOnShot) DestroyImmediate(GetGameObject());
}

class AnimatorEventTest : public AnimatorTest {
 protected:
  // Builds a looping clip with one "Shoot" event. Clip time runs at stateSpeed times fireRate, so
  // 2 and 0.5 together play at normal speed. Both times are in seconds of the clip, before any
  // speed applies.
  Animator& Gun(float clipLength, float eventTime, float stateSpeed = 1, float fireRate = 1) {
    AnimationClip& shoot = Clip("A_Shoot", clipLength, true, {{.time = eventTime, .function = "Shoot"}});
    AnimatorController& controller = Controller("gun");
    controller.parameters = {{.name = "fireRate", .type = AnimatorParameterType::Float, .defaultFloat = 1}};
    controller.states = {{.name = "Shoot", .clip = &shoot, .speed = stateSpeed, .speedParameter = "fireRate"}};
    Animator& animator = MakeAnimator(controller);
    animator.SetFloat("fireRate", fireRate);
    return animator;
  }
};

struct ShootRateCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique in its table.
  const char* name;
  // The first three multiply into the rate s at which the clip plays; timeScale instead slows the
  // game clock, which the test makes up for with more frames.
  float stateSpeed, fireRate, animatorSpeed, timeScale;
  int expectedShots;
};

class ShootRate : public AnimatorEventTest, public ::testing::WithParamInterface<ShootRateCase> {};

// A 0.5 s loop with its event at 0.25 s fires at clip times 0.25, 0.75, ...: over 10 s of game time at
// rate s that is every 0.5 / s seconds, 20 s times.
TEST_P(ShootRate, FiresOncePerLoopOverTenSecondsOfGameTime) {
  const ShootRateCase& c = GetParam();
  Animator& animator = Gun(0.5f, 0.25f, c.stateSpeed, c.fireRate);
  animator.speed = c.animatorSpeed;
  Time::SetTimeScale(c.timeScale);
  // 600 frames of 1/60 s are 10 s. At a time scale of 0.5 each frame counts half, so 1200 are run;
  // the scale must not be 0.
  Frames(static_cast<int>(600 / c.timeScale));
  EXPECT_EQ(receiver->shots, c.expectedShots);
}

// Expected shots are 20 times the product of the speeds: 0.5 gives 10, and 2 with 0.5 gives 20. At
// fire rate 0 the clip stays at its start and does not reach the event.
INSTANTIATE_TEST_SUITE_P(
    Speeds, ShootRate,
    ::testing::Values(ShootRateCase{"speed1", 1, 1, 1, 1, 20}, ShootRateCase{"speed2", 2, 1, 1, 1, 40},
                      ShootRateCase{"speedHalf", 0.5f, 1, 1, 1, 10}, ShootRateCase{"fireRate2", 1, 2, 1, 1, 40},
                      ShootRateCase{"fireRateHalfOnStateSpeed2", 2, 0.5f, 1, 1, 20},
                      ShootRateCase{"animatorSpeed2", 1, 1, 2, 1, 40}, ShootRateCase{"fireRate0", 1, 0, 1, 1, 0},
                      ShootRateCase{"halfTimeScale", 1, 1, 1, 0.5f, 20}),
    [](const auto& test) { return std::string(test.param.name); });

// Frame times of a quarter second are exact in binary, so crossings land exactly on frame ends.
TEST_F(AnimatorEventTest, EventFiresInTheFrameThatCrossesItsTimeAndNeverTwice) {
  Gun(1.0f, 0.5f);
  // Frame 2 ends on 0.5, frame 6 on 1.5 and frame 10 on 2.5, and each adds a shot. Frame 3 starts
  // exactly on the event's time and must not fire it again.
  const int expected[] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3};
  for (int frame = 0; frame < 10; ++frame) {
    world->Step(0.25f);
    EXPECT_EQ(receiver->shots, expected[frame]) << "after frame " << frame + 1;
  }
}

// Nothing lies before time 0 to cross from, so entering the state has to count as reaching it, and
// so does each wrap.
TEST_F(AnimatorEventTest, EventAtTimeZeroFiresOnEntryAndAtEachWrap) {
  Gun(1.0f, 0.0f);
  world->Step(0.25f);
  EXPECT_EQ(receiver->shots, 1);
  Frames(3, 0.25f);  // clip time 1.0: the second pass begins
  EXPECT_EQ(receiver->shots, 2);
}

TEST_F(AnimatorEventTest, FrameCrossingSeveralLoopsFiresOncePerCrossing) {
  // A step of 0.25 s covers four loops of 1/16 s, with the event at 1/32, 3/32, 5/32 and 7/32.
  Gun(1.0f / 16, 1.0f / 32);
  world->Step(0.25f);
  EXPECT_EQ(receiver->shots, 4);
}

TEST_F(AnimatorEventTest, FireRateChangeTakesEffectOnTheNextUpdate) {
  Animator& animator = Gun(1.0f, 0.9f);
  Frames(2, 0.25f);  // clip time 0.5
  animator.SetFloat("fireRate", 2);
  // Setting the parameter must not move the clip; only the next update applies the new rate.
  EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), 0.5f);
  world->Step(0.25f);  // at rate 2 this frame covers 0.5 .. 1.0, past the event at 0.9
  EXPECT_EQ(receiver->shots, 1);
  // 0.5 + 0.25 * 2 = 1.0. Normalized time goes on counting at the end of a loop instead of falling
  // back to 0.
  EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), 1.0f);
}

// An event has an int, a float and a string field, and the parameter type of the method decides
// which one is passed.
TEST_F(AnimatorEventTest, EventArgumentFollowsTheMethodsParameter) {
  AnimationClip& clip = Clip("A_Hit", 1.0f, false,
                             {{.time = 0.1f, .function = "Hit", .intParameter = 7},
                              {.time = 0.2f, .function = "Power", .floatParameter = 2.5f},
                              {.time = 0.3f, .function = "Say", .stringParameter = "bang"}});
  AnimatorController& controller = Controller();
  controller.states = {{.name = "Hit", .clip = &clip}};
  MakeAnimator(controller);
  // 30 frames are 0.5 s, past the last event at 0.3 and short of the clip's end.
  Frames(30);
  EXPECT_EQ(receiver->hits, std::vector<int>{7});
  EXPECT_EQ(receiver->powers, std::vector<float>{2.5f});
  EXPECT_EQ(receiver->words, std::vector<std::string>{"bang"});
}

TEST_F(AnimatorEventTest, EventsOfOneFrameFireInTimeOrderEvenWhenListedOutOfOrder) {
  AnimationClip& clip = Clip(
      "A_Order", 1.0f, false,
      {{.time = 0.2f, .function = "Hit", .intParameter = 2}, {.time = 0.1f, .function = "Hit", .intParameter = 1}});
  AnimatorController& controller = Controller();
  controller.states = {{.name = "Order", .clip = &clip}};
  MakeAnimator(controller);
  // One step covers both events, so only sorting by time can put 1 before 2.
  world->Step(0.25f);
  EXPECT_EQ(receiver->hits, (std::vector<int>{1, 2}));
}

TEST_F(AnimatorEventTest, EventWithoutReceiverWarnsOnce) {
  AnimationClip& clip = Clip("A_Shoot", 0.25f, true, {{.time = 0.1f, .function = "Reload"}});
  AnimatorController& controller = Controller();
  controller.states = {{.name = "Shoot", .clip = &clip}};
  MakeAnimator(controller);
  // One second of a 0.25 s loop crosses the event several times, so a warning per crossing would
  // be counted below.
  Frames(60);
  int warnings = 0;
  for (const LogEntry& entry : log.Entries())
    if (entry.message.find("event 'Reload' has no receiver") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

// One flag is set in each case, so a failure points at one kind of change.
struct HandlerCase {
  const char* name;
  bool deactivate, destroy, play;
};

class HandlerChangesAnimator : public AnimatorEventTest, public ::testing::WithParamInterface<HandlerCase> {};

// A frame that crosses four loops would fire four times; a handler that stops, destroys or restarts the
// animator ends that frame's events (and must not crash the walk).
TEST_P(HandlerChangesAnimator, StopsTheRestOfTheFramesEvents) {
  const HandlerCase& c = GetParam();
  Gun(1.0f / 16, 1.0f / 32);
  receiver->deactivateOnShot = c.deactivate;
  // Restarts the very state whose event is being handled; an empty name leaves the animator alone.
  receiver->playOnShot = c.play ? "Shoot" : "";
  receiver->destroyOnShot = c.destroy;
  world->Step(0.25f);
  if (c.destroy) {
    // The receiver went with its object and may not be read, so the empty world stands as the
    // proof that the handler ran.
    EXPECT_EQ(world->ObjectCount(), 0u);
  } else {
    EXPECT_EQ(receiver->shots, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerChangesAnimator,
                         ::testing::Values(HandlerCase{"deactivate", true, false, false},
                                           HandlerCase{"destroy", false, true, false},
                                           HandlerCase{"play", false, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AnimatorEventTest, DisabledAnimatorKeepsItsPlaceAndResumes) {
  Animator& animator = Gun(1.0f, 0.75f);
  Frames(2, 0.25f);
  animator.SetEnabled(false);
  // Two seconds, enough to pass the event twice if the disabled animator still advanced.
  Frames(8, 0.25f);
  EXPECT_EQ(receiver->shots, 0);
  EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), 0.5f);
  animator.SetEnabled(true);
  // Goes from 0.5 to 0.75, which lands exactly on the event.
  Frames(1, 0.25f);
  EXPECT_EQ(receiver->shots, 1);
}

}  // namespace Engine::Testing
