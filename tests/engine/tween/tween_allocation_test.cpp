// Stepping live tweens allocates nothing: counted with the program's operator new.

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/animation_curve.h"
#include "engine/tween/internal/tween_manager.h"
#include "tests/engine/tween/tween_fixture.h"
#include "tests/support/allocation_counter.h"

namespace Engine::Testing {
namespace {

using AllocationTest = TweenTest;

TEST_F(AllocationTest, SteppingLiveTweensAllocatesNothing) {
  RS_REQUIRE_ALLOCATION_COUNT();
  const long atStart = AllocationCount();
  float sink = 0;
  for (int i = 0; i < 200; ++i) {
    Transform* t = Make();
    Tweens::LocalMove(t, {1, 2, 3}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&sink] { sink += 1; });
    Tweens::Rotate(t, {0, 360, 0}, 1, RotateMode::Beyond360).SetRelative().SetLoops(-1);
    Tweens::PunchScale(t, glm::vec3(0.2f), 0.3f).SetLoops(-1);
    Tweens::LocalJump(t, {0, 0, 4}, 0.7f, {.height = 3, .hops = 2}).SetLoops(-1);
    Tweens::Float(0, 1, 0.25f, [&sink](float v) { sink += v; }).SetDelay(0.1f);  // ends inside the window
    Tweens::LocalMoveX(t, 5, 50).SetSpeedBased().SetEase(AnimationCurve::Linear());
  }
  TweenManager& manager = world->GetSubsystem<TweenManager>();
  manager.Step(FRAME, FRAME);
  ASSERT_GT(AllocationCount(), atStart) << "the counter sees the tweens being made";
  const long before = AllocationCount();
  for (int i = 0; i < 120; ++i) manager.Step(FRAME, FRAME);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(manager.ActiveCount(), 800u) << "the finite tweens ended inside the window";
  EXPECT_GT(sink, 0);
}

// What game code starts all the time: a punch whose on-complete (capturing more than a std::function
// keeps in place) starts the way back from inside the manager's walk, and a fill through accessors.
TEST_F(AllocationTest, TweensStartedEveryFrameWithCapturesAllocateNothingOnceWarm) {
  RS_REQUIRE_ALLOCATION_COUNT();
  std::vector<Transform*> targets;
  for (int i = 0; i < 40; ++i) targets.push_back(Make());
  float fill = 0;
  float* bar = &fill;
  TweenManager& manager = world->GetSubsystem<TweenManager>();
  auto frame = [&](int n) {
    for (Transform* t : targets) {
      if (Tweens::IsTweening(t)) continue;
      const glm::vec3 rest = t->GetLocalScale();
      Tweens::Scale(t, rest * 1.2f, 2 * FRAME).OnComplete([target = Ref<Transform>(t), rest, n, bar] {
        *bar += static_cast<float>(n);
        if (target) Tweens::Scale(target, rest, 2 * FRAME);
      });
    }
    Tweens::FillTo(
        targets[0], [bar] { return *bar; }, [bar](float v) { *bar = v; }, 0.5f, 3 * FRAME);
    manager.Step(FRAME, FRAME);
  };
  for (int n = 0; n < 30; ++n) frame(n);  // the lists grow to what this load needs
  const long before = AllocationCount();
  for (int n = 0; n < 120; ++n) frame(n);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_GT(manager.ActiveCount(), 40u);
}

}  // namespace
}  // namespace Engine::Testing
