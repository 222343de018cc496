// The frame-time label: smoothing toward the real frame time and the strip it is drawn in.

#include "core/fps_display.h"

#include <gtest/gtest.h>

#include "engine/ui/overlay.h"
#include "tests/support/test_world.h"

namespace {

class FPSDisplayTest : public Engine::Testing::WorldTest {
 protected:
  // This initializer runs after the base class constructor and before SetUp, so the world must
  // already exist once the base is constructed.
  FPSDisplay* display = Engine::GameObject::Create("GameManager")->AddComponent<FPSDisplay>();
};

// The smoothed time starts at zero and closes a tenth of the gap each frame. After 200 frames the
// gap left is 0.9 to the power 200, far below the one decimal shown.
TEST_F(FPSDisplayTest, SteadySixtyHertzReadsSixteenPointSevenMilliseconds) {
  Frames(200, 1.0f / 60.0f);
  EXPECT_EQ(display->ComputeLabel(1080, 1920).text, "16.7 ms (60 fps)");
}

// The second step starts from the smoothed value and not from the last frame: 18.0 + (30 - 18.0) /
// 10 = 19.2 ms, and 1000 / 19.2 gives 52 fps.
TEST_F(FPSDisplayTest, SmoothingMovesATenthOfTheWayEachFrame) {
  Frames(200, 1.0f / 60.0f);
  Frames(1, 0.03f);
  // 16.7 ms + (30 - 16.7) / 10
  EXPECT_EQ(display->ComputeLabel(1080, 1920).text, "18.0 ms (56 fps)");
  Frames(1, 0.03f);
  EXPECT_EQ(display->ComputeLabel(1080, 1920).text, "19.2 ms (52 fps)");
}

TEST_F(FPSDisplayTest, LabelIsAStripOfTwoPercentOfTheHeight) {
  display->displayPosition = TextAnchor::UpperRight;
  display->displayColor = Engine::Color{1, 0, 0, 1};
  const struct { int width, height, strip; } screens[] = {{1080, 1920, 38}, {720, 1280, 25}, {100, 49, 0}};
  for (const auto& screen : screens) {
    const FPSDisplay::Label label = display->ComputeLabel(screen.width, screen.height);
    EXPECT_EQ(label.width, screen.width);
    EXPECT_EQ(label.height, screen.strip);
    EXPECT_EQ(label.fontSize, screen.strip);
    EXPECT_EQ(label.alignment, TextAnchor::UpperRight);
    EXPECT_EQ(label.color, (Engine::Color{1, 0, 0, 1}));
  }
}

/// An overlay that keeps the labels drawn into it.
class LabelRecorder final : public Engine::OverlayBackend, public Engine::OverlayCanvas {
 public:
  struct Drawn {
    glm::vec2 rectMin, rectSize;
    std::string text;
    float fontPixels;
    TextAnchor alignment;
  };
  // One object plays both roles, so the canvas handed out for a frame is the recorder itself.
  Engine::OverlayCanvas& BeginFrame() override { return *this; }
  void EndFrame() override {}
  bool IsVisible() const override { return true; }
  void Label(glm::vec2 rectMin, glm::vec2 rectSize, std::string_view text, Engine::Color, float fontPixels,
             TextAnchor alignment) override {
    // The text arrives as a view, so it is copied to stay readable after the call.
    drawn.push_back({rectMin, rectSize, std::string(text), fontPixels, alignment});
  }
  std::vector<Drawn> drawn;
};

TEST_F(FPSDisplayTest, OverlayGetsTheLabelInTheTopStripOnlyWhileEnabled) {
  LabelRecorder overlay;
  Engine::Overlay::Current().SetBackend(&overlay);
  display->displayPosition = TextAnchor::UpperCenter;
  Frames(2);
  ASSERT_FALSE(overlay.drawn.empty());
  const LabelRecorder::Drawn& label = overlay.drawn.back();
  // Overlay y grows upwards, so the top strip begins at 1920 - 38 = 1882.
  EXPECT_EQ(label.rectMin, glm::vec2(0, 1920 - 38)) << "the default screen is 1080 x 1920";
  EXPECT_EQ(label.rectSize, glm::vec2(1080, 38));
  EXPECT_FLOAT_EQ(label.fontPixels, 38);
  EXPECT_EQ(label.alignment, TextAnchor::UpperCenter);
  EXPECT_NE(label.text.find(" ms ("), std::string::npos);

  display->SetEnabled(false);
  // Labels from the enabled frames are dropped, so whatever is found afterwards was drawn while
  // disabled.
  overlay.drawn.clear();
  Frames(2);
  EXPECT_TRUE(overlay.drawn.empty());
  // The recorder lives on this test's stack, so the overlay must let go of it before the test
  // ends.
  Engine::Overlay::Current().SetBackend(nullptr);
}

// With no frame run the smoothed time is zero, and the rate must read 0 instead of the result of a
// division by zero.
TEST_F(FPSDisplayTest, UnmeasuredFrameShowsZeroRate) {
  EXPECT_EQ(display->ComputeLabel(1080, 1920).text, "0.0 ms (0 fps)");
}

}  // namespace
