// Laying out and batching a steady UI allocates nothing: counted with the program's
// operator new.

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/ui/text.h"
#include "engine/ui/internal/ui_batch.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/allocation_counter.h"

namespace Engine::Testing {
namespace {

using UiAllocationTest = UiTest;

TEST_F(UiAllocationTest, SteadyFramesOfLayoutAndBatchingAllocateNothing) {
  RS_REQUIRE_ALLOCATION_COUNT();
  if (!Font::GetDefault()) GTEST_SKIP() << "DejaVu Sans is not installed";
  // Taken before the elements are made, to prove later that the counter runs at all; without that,
  // a difference of zero would mean nothing.
  const long atStart = AllocationCount();
  for (int i = 0; i < 50; ++i) {
    GameObject* bar = Element("bar", {10.0f * static_cast<float>(i), 100}, {300, 40});
    auto* image = bar->GetComponent<Image>();
    image->type = ImageType::Filled;
    // Alternates the two fills so that both ways of building geometry are in the measured frames.
    image->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
    image->SetFillAmount(0.6f);
    auto* label = Element("label", {10.0f * static_cast<float>(i), 200}, {200, 300})->AddComponent<Text>();
    label->text = "a label long enough to wrap over a few lines";
  }
  UiBatch batch;
  // The first layout and build stay outside the measurement, since this is where lists and buffers
  // grow to their size.
  events().UpdateLayout();
  batch.Build(events());
  ASSERT_GT(batch.GetVertices().size(), 0u);
  ASSERT_GT(AllocationCount(), atStart) << "the counter sees the elements being made";
  const long before = AllocationCount();
  // Nothing in the scene changes between these frames, and the same batch is reused, so storage
  // gained in the first build can serve again.
  for (int frame = 0; frame < 60; ++frame) {
    events().UpdateLayout();
    batch.Build(events());
  }
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace Engine::Testing
