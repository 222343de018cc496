// Control and safety: kills with and without completing, ids, destroyed targets, callbacks that start
// or kill tweens, stale handles, and callbacks that throw.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/internal/tween_manager.h"
#include "tests/engine/tween/tween_fixture.h"

namespace Engine::Testing {
namespace {

using ControlTest = TweenTest;

// One row per value of the complete flag passed to Kill. The tween runs linearly from x = 0 to 1
// over one second and is killed after a quarter of it, so expectedX is 0.25 when it is left in
// place and 1 when it is completed.
struct KillCase {
  const char* name;
  bool complete;
  float expectedX;
  int expectedCompletions;
};

TEST_F(ControlTest, KillByTargetWithAndWithoutCompleting) {
  const KillCase cases[] = {
      {"without completing: left where it is, nothing runs", false, 0.25f, 0},
      {"completing: end value, on-complete once", true, 1.0f, 1},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = Make();
    Transform* other = Make("other");
    int completions = 0;
    Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tweens::Scale(t, 2.0f, 1).SetDelay(5);  // waiting in its delay still counts as running
    Tween untouched = Tweens::LocalMoveX(other, 1, 1);
    Seconds(0.25f);
    // Both tweens on t count, the running move and the delayed scale, while the one on `other`
    // does not.
    EXPECT_EQ(Tweens::Kill(t, c.complete), 2);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(untouched.IsActive());
    EXPECT_NEAR(t->GetLocalPosition().x, c.expectedX, 1e-5f);
    EXPECT_EQ(t->GetLocalScale().x, c.complete ? 2 : 1) << "a tween still in its delay completes too";
    // Runs past the move's natural end, so a tween that was only hidden from IsTweening would
    // still show up here as a changed position or a second completion.
    Seconds(1);
    EXPECT_NEAR(t->GetLocalPosition().x, c.expectedX, 1e-5f);
    EXPECT_EQ(completions, c.expectedCompletions);
    Tweens::KillAll();
  }
}

TEST_F(ControlTest, CompletingRunsOnCompleteOnceWhicheverWayItEnds) {
  Transform* t = Make();
  int completions = 0;
  // Declared before it is assigned so that the callback can capture the handle by reference; the
  // callback first runs at Complete below, when the handle is already set.
  Tween tween;
  tween = Tweens::LocalMoveX(t, 1, 0.5f).OnComplete([&] {
    ++completions;
    tween.Complete();  // completing from its own on-complete does nothing more
    Tweens::Kill(t, true);
  });
  tween.Complete();
  tween.Complete();
  Seconds(1);
  // Zero because the tween has already ended, so there is nothing left on t to complete a second
  // time.
  EXPECT_EQ(Tweens::Kill(t, true), 0);
  EXPECT_EQ(completions, 1);

  int natural = 0;
  Tweens::LocalMoveX(t, 2, 0.25f).OnComplete([&] { ++natural; });
  Seconds(1);
  EXPECT_EQ(natural, 1);
}

TEST_F(ControlTest, InfiniteLoopCompletesAtTheEndOfItsLoop) {
  Transform* t = Make();
  int completions = 0;
  Tween yoyo = Tweens::LocalMoveX(t, 1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  // The first loop goes 0 to 1 and the second 1 to 0. At 1.5 s the second is half done, so
  // completing lands on that loop's end, x = 0, and not on the tween's end value of 1.
  Seconds(1.5f);  // in the backward loop
  yoyo.Complete();
  EXPECT_EQ(t->GetLocalPosition().x, 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(ControlTest, KillById) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  GameObject* owner = GameObject::Create("owner");
  Tween byName = Tweens::LocalMoveX(a, 1, 1).SetId("spin");
  // An id can be an object as well as a string. The owner is not the target here, and killing by
  // it leaves the other tween on b running.
  Tween byObject = Tweens::LocalMoveX(b, 1, 1).SetId(owner);
  Tween other = Tweens::LocalMoveY(b, 1, 1).SetId("other");
  EXPECT_EQ(Tweens::KillById("nothing"), 0);
  EXPECT_EQ(Tweens::KillById(""), 0);
  EXPECT_EQ(Tweens::KillById("spin"), 1);
  EXPECT_EQ(Tweens::KillById(owner), 1);
  EXPECT_FALSE(byName.IsActive());
  EXPECT_FALSE(byObject.IsActive());
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(Tweens::Kill(nullptr), 0) << "a null target is no wildcard";
  EXPECT_TRUE(other.IsActive());
}

TEST_F(ControlTest, DestroyedTargetStopsWithoutRunningOnComplete) {
  Transform* t = Make();
  Transform* child = Make("child");
  child->SetParent(t);
  int completions = 0, updates = 0;
  Tween move = Tweens::LocalMove(t, {5, 0, 0}, 1).OnComplete([&] { ++completions; });
  Tween childMove = Tweens::LocalMoveY(child, 5, 0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  Seconds(0.25f);
  const int updatesBefore = updates;
  // Destruction is deferred, so the next frame still steps both tweens once, which is where the
  // one extra update comes from.
  Destroy(t->GetGameObject());  // freed at the end of this frame, with its child
  Frames(1, FRAME);
  // Long enough for both tweens to have reached their ends, so a completion count of zero means
  // they were dropped and not merely unfinished.
  Seconds(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(childMove.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(updates, updatesBefore + 1) << "the frame of the Destroy call still steps";
  EXPECT_EQ(world->FindSubsystem<TweenManager>()->ActiveCount(), 0u);
  EXPECT_EQ(Tweens::Kill(Ref<Object>(nullptr), true), 0);
}

TEST_F(ControlTest, TweensStartedInCallbacksRunFromTheNextStep) {
  Transform* t = Make();
  Transform* u = Make("u");
  // The callbacks write to these handles by reference, so they must outlive every frame run below.
  Tween fromComplete, fromUpdate;
  Tweens::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    fromComplete = Tweens::LocalMoveX(u, 1, 0.25f).SetEase(Ease::Linear);
  });
  Tweens::LocalMoveY(t, 1, 1).OnUpdate([&] {
    // OnUpdate runs on each step, so the check on the handle keeps this to a single start.
    if (!fromUpdate) fromUpdate = Tweens::LocalMoveZ(u, 1, 1).SetEase(Ease::Linear);
  });
  Frames(1, FRAME);
  ASSERT_TRUE(fromUpdate.IsActive());
  EXPECT_EQ(u->GetLocalPosition().z, 0);
  // This makes 16 frames, or 0.25 s, so the first move ends on the last of them and starts
  // fromComplete, which has not stepped yet. fromUpdate was started in frame 1 and has had 15
  // steps, hence z = 15/64.
  Frames(15, FRAME);
  ASSERT_TRUE(fromComplete.IsActive());
  EXPECT_EQ(u->GetLocalPosition().x, 0);
  EXPECT_NEAR(u->GetLocalPosition().z, 15 * FRAME, 1e-6f);
  Frames(1, FRAME);
  // One frame is 1/64 s of a 0.25 s linear tween: 0.015625 / 0.25 = 0.0625.
  EXPECT_NEAR(u->GetLocalPosition().x, 0.0625f, 1e-6f) << "exactly one frame of progress";
}

TEST_F(ControlTest, KillingFromCallbacksIsSafe) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  Transform* c = Make("c");
  int bCompletions = 0;
  // Fires on the first frame, so the victim is gone long before KillAll(true) runs at 0.5 s and
  // its on-complete must stay at zero.
  Tween killer = Tweens::LocalMoveX(a, 1, 1).OnUpdate([&] {
    Tweens::Kill(b);
    Tweens::Kill(a);  // itself, mid-step
  });
  Tween victim = Tweens::LocalMoveX(b, 1, 1).OnComplete([&] { ++bCompletions; });
  Tweens::LocalMoveX(c, 1, 0.5f).OnComplete([&] {
    Tweens::KillAll(true);  // completes the rest from inside a step
  });
  // Lasts 2 s, so at 0.5 s only the completing KillAll can have brought y to 1.
  Tween late = Tweens::LocalMoveY(c, 1, 2);
  Seconds(0.5f);
  EXPECT_FALSE(killer.IsActive());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(bCompletions, 0);
  EXPECT_FALSE(late.IsActive());
  EXPECT_EQ(c->GetLocalPosition().y, 1);
}

TEST_F(ControlTest, StaleHandlesAreHarmless) {
  Transform* t = Make();
  Tween old = Tweens::LocalMoveX(t, 1, 0.25f);
  Seconds(0.5f);
  Tween fresh = Tweens::LocalMoveX(t, 2, 1);  // may reuse the old slot
  old.Kill();
  // Each setter on an ended tween's handle must be ignored. If the delay of 3 s reached the fresh
  // tween, it could not arrive at x = 2 within the second run below.
  old.SetDelay(3).SetEase(Ease::InBounce).OnComplete([] { FAIL() << "a stale handle reached a new tween"; });
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  Seconds(1);
  EXPECT_EQ(t->GetLocalPosition().x, 2);

  // A handle from an earlier world does not reach tweens of the next one.
  Tween running = Tweens::LocalMoveX(Make(), 1, 10);
  // Reset first so that the old world is destroyed before the new one is built; assigning directly
  // would construct the second while the first still exists.
  world.reset();
  world = std::make_unique<World>();
  Tween next = Tweens::LocalMoveX(Make(), 1, 10);
  running.Kill();
  EXPECT_TRUE(next.IsActive());
  EXPECT_FALSE(running.IsActive());
}

TEST_F(ControlTest, PauseHoldsTheTweenWhereItIs) {
  Transform* t = Make();
  Tween tween = Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::Linear);
  Seconds(0.25f);
  tween.Pause();
  // Longer than the 0.75 s that remain, so an unpaused tween would have ended by now. A paused one
  // stays active but is not playing.
  Seconds(1);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_NEAR(t->GetLocalPosition().x, 0.25f, 1e-6f);
  tween.Play();
  // Exactly the remaining time, which shows that the paused second was not counted.
  Seconds(0.75f);
  EXPECT_EQ(t->GetLocalPosition().x, 1);
}

TEST_F(ControlTest, ACallbackThatThrowsStopsOnlyItsTween) {
  Transform* t = Make();
  Tween bad = Tweens::LocalMoveX(t, 1, 1).SetId("bad").OnUpdate([] { throw std::runtime_error("boom"); });
  // Shares its target with the throwing tween, so reaching y = 1 shows that the exception ends one
  // tween and neither the step nor the target's other tweens.
  Tweens::LocalMoveY(t, 1, 0.5f);
  Seconds(0.5f);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(t->GetLocalPosition().y, 1);
  EXPECT_TRUE(log.Contains("tween 'bad' threw: boom; it stops", LogLevel::Error));
}

TEST_F(ControlTest, SpeedBasedWithoutSpeedEndsAtOnceWithAWarning) {
  Transform* t = Make();
  // With SetSpeedBased the last argument is read as a speed instead of a duration. Zero speed
  // gives no usable duration for the 3 units, so the first step puts the target at its end value.
  Tween tween = Tweens::LocalMoveX(t, 3, 0).SetSpeedBased();
  Frames(1, FRAME);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(t->GetLocalPosition().x, 3);
  EXPECT_TRUE(log.Contains("speed-based tween has speed 0; it ends at once"));
}

}  // namespace
}  // namespace Engine::Testing
