// The profiler window: what it shows of the frames it has recorded since it was opened.

#include "engine/ui/profiler_window.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

// Busy-waits in Update instead of sleeping, so the script phase of a frame takes at least
// `milliseconds`. The bound is a lower one only: a busy machine can make the frame longer, so the
// tests compare with GE.
class SlowScript : public Component {
 public:
  float milliseconds = 5;
  void Update() override {
    // A steady clock cannot be set back or forward, so the wait keeps its length. With 0
    // milliseconds the loop ends at its first check.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
    }
  }
  REFLECTED(SlowScript);
};
REFLECT_TYPE(SlowScript) { type.Field("milliseconds", &SlowScript::milliseconds); }

/// A visible canvas that keeps what is drawn into it.
class RecordingCanvas : public OverlayCanvas {
 public:
  bool IsVisible() const override { return true; }
  bool BeginWindow(const char* title, bool* open, glm::vec2 initialSize) override {
    (void)open, (void)initialSize;
    windows.push_back(title);
    return true;
  }
  void TextLine(std::string_view text, Color color) override {
    (void)color;
    lines.emplace_back(text);
  }
  void Graph(const char* label, const float* values, int count, int first, float maxValue, glm::vec2 size) override {
    (void)label, (void)size;
    // A new graph replaces the previous one, while windows and lines pile up over calls. The tests
    // therefore give each OnOverlay call they examine a fresh canvas.
    graph.clear();
    // `values` is read as a ring whose oldest entry is at `first`, and is unrolled to oldest
    // first: with count 4 and first 2 the order read is 2, 3, 0, 1. A count of 0 never reaches the
    // modulo.
    for (int i = 0; i < count; ++i) graph.push_back(values[(first + i) % count]);
    graphTop = maxValue;
  }

  /// The first line that begins with `start`; empty when none does.
  std::string Line(std::string_view start) const {
    for (const std::string& line : lines)
      if (line.starts_with(start)) return line;
    return "";
  }

  std::vector<std::string> windows;
  std::vector<std::string> lines;
  std::vector<float> graph;
  float graphTop = 0;
};

class ProfilerWindowTest : public WorldTest {
 protected:
  // Bound while the fixture is being constructed, so the base class must already have made the
  // world by then.
  ProfilerWindow& profiler = world->GetSubsystem<ProfilerWindow>();
};

TEST_F(ProfilerWindowTest, ShowsEachPhaseOfTheLastFrameAndGraphsTheFramesSinceItOpened) {
  GameObject::Create("Slow")->AddComponent<SlowScript>();
  Frames(3);
  profiler.SetOpen(true);
  Frames(4);

  RecordingCanvas canvas;
  profiler.OnOverlay(canvas);
  ASSERT_EQ(canvas.windows, std::vector<std::string>{"Profiler"});
  for (const char* phase :
       {"frame ", "scripts ", "physics ", "render ", "UI ", "other ", "draw calls: ", "allocations this frame: "})
    EXPECT_NE(canvas.Line(phase), "") << phase;
  // The 8 characters skipped are "scripts "; stof then reads the leading number and ignores what
  // follows it.
  EXPECT_GE(std::stof(canvas.Line("scripts ").substr(8)), 5.0f) << canvas.Line("scripts ");
  EXPECT_THAT(canvas.Line("draw calls: "), HasSubstr(std::to_string(world->ObjectCount()) + " objects"));
  // The frames before it opened are not in it; the one drawn now adds the last frame again.
  ASSERT_EQ(canvas.graph.size(), 5u);
  for (float ms : canvas.graph) EXPECT_GE(ms, 5.0f);
  EXPECT_GE(canvas.graphTop, canvas.graph.back());
}

TEST_F(ProfilerWindowTest, KeepsTheLatestFramesOldestFirstAndDrawsNothingWhenClosed) {
  auto* slow = GameObject::Create("Slow")->AddComponent<SlowScript>();
  slow->milliseconds = 0;
  profiler.SetOpen(true);
  // Enough quick frames to fill the whole history, so the slow frame that follows has to push out
  // an old one instead of extending the graph.
  Frames(ProfilerWindow::HISTORY);
  slow->milliseconds = 3;
  Frames(1);

  RecordingCanvas canvas;
  profiler.OnOverlay(canvas);
  ASSERT_EQ(canvas.graph.size(), static_cast<size_t>(ProfilerWindow::HISTORY));
  EXPECT_GE(canvas.graph.back(), 3.0f) << "the newest frame is last";
  // Relies on a frame without any waiting taking less than 3 ms.
  EXPECT_LT(canvas.graph.front(), 3.0f);

  profiler.SetOpen(false);
  RecordingCanvas closed;
  profiler.OnOverlay(closed);
  EXPECT_TRUE(closed.windows.empty());
}

}  // namespace
}  // namespace Engine::Testing
