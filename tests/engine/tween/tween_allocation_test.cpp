// Stepping live tweens allocates nothing: counted with the program's operator new.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Engine::Testing
