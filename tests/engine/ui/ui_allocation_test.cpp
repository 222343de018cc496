// Laying out and batching a steady UI allocates nothing: this program counts every operator new.
// Under AddressSanitizer, which owns operator new itself, the count is not taken.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/render/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_batch.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
long allocations = 0;
}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
#define RS_COUNT_ALLOCATIONS 1

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace Engine::Testing {
namespace {

using UiAllocationTest = UiTest;

TEST_F(UiAllocationTest, SteadyFramesOfLayoutAndBatchingAllocateNothing) {
#if !defined(RS_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#endif
  if (!Font::GetDefault()) GTEST_SKIP() << "DejaVu Sans is not installed";
  const long atStart = allocations;
  for (int i = 0; i < 50; ++i) {
    GameObject* bar = Element("bar", {10.0f * static_cast<float>(i), 100}, {300, 40});
    auto* image = bar->GetComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
    image->SetFillAmount(0.6f);
    auto* label = Element("label", {10.0f * static_cast<float>(i), 200}, {200, 300})->AddComponent<Text>();
    label->text = "a label long enough to wrap over a few lines";
  }
  UiBatch batch;
  events().UpdateLayout();
  batch.Build(events());
  ASSERT_GT(batch.GetVertices().size(), 0u);
  ASSERT_GT(allocations, atStart) << "the counter sees the elements being made";
  const long before = allocations;
  for (int frame = 0; frame < 60; ++frame) {
    events().UpdateLayout();
    batch.Build(events());
  }
  EXPECT_EQ(allocations - before, 0);
}

}  // namespace
}  // namespace Engine::Testing
