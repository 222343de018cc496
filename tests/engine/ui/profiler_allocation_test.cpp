// The frame profile's allocations, counted by the program's operator new, and the profiler window that
// shows them.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_profile.h"
#include "engine/core/type_builder.h"
#include "engine/ui/profiler_window.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {
namespace {

/// Makes `count` heap objects in each Update, held until the next one.
class AllocatingScript : public Component {
 public:
  int count = 0;
  void Awake() override { held.reserve(64); }
  void Update() override {
    held.clear();
    for (int i = 0; i < count; ++i) held.push_back(std::make_unique<int>(i));
  }
  REFLECTED(AllocatingScript);

 private:
  std::vector<std::unique_ptr<int>> held;
};
REFLECT_TYPE(AllocatingScript) { type.Field("count", &AllocatingScript::count); }

class TextCanvas : public OverlayCanvas {
 public:
  bool IsVisible() const override { return true; }
  bool BeginWindow(const char*, bool*, glm::vec2) override { return true; }
  void TextLine(std::string_view text, Color) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

class ProfilerAllocationTest : public WorldTest {
 protected:
  AllocatingScript* script = GameObject::Create("Allocating")->AddComponent<AllocatingScript>();
};

TEST_F(ProfilerAllocationTest, EachFrameCountsTheAllocationsMadeInIt) {
  RS_REQUIRE_ALLOCATION_COUNT();
  Frames(3);  // the world's own lists have grown
  for (const int count : {0, 1, 40, 0}) {
    script->count = count;
    Frames(1);
    EXPECT_EQ(FrameProfiler::Last().allocations, count) << count << " made in Update";
  }
}

TEST_F(ProfilerAllocationTest, TheProfilerWindowShowsTheLastFramesAllocations) {
  RS_REQUIRE_ALLOCATION_COUNT();
  auto& profiler = world->GetSubsystem<ProfilerWindow>();
  script->count = 12;
  Frames(3);  // past the first frames' own growth, which the mean would hold
  profiler.SetOpen(true);
  Frames(3);
  TextCanvas canvas;
  profiler.OnOverlay(canvas);
  EXPECT_THAT(canvas.lines, ::testing::Contains("allocations this frame: 12 (mean 12.0)"));
}

}  // namespace
}  // namespace Engine::Testing
