// The frame-time label: smoothing toward the real frame time and the strip it is drawn in.

#include "core/fps_display.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

class FPSDisplayTest : public Engine::Testing::WorldTest {
 protected:
  FPSDisplay* display = Engine::GameObject::Create("GameManager")->AddComponent<FPSDisplay>();
};

TEST_F(FPSDisplayTest, SteadySixtyHertzReadsSixteenPointSevenMilliseconds) {
  Frames(200, 1.0f / 60.0f);
  EXPECT_NEAR(display->deltaTime, 1.0f / 60.0f, 1e-5f);
  EXPECT_EQ(display->ComputeLabel(1080, 1920).text, "16.7 ms (60 fps)");
}

TEST_F(FPSDisplayTest, SmoothingMovesATenthOfTheWayEachFrame) {
  display->deltaTime = 0.02f;
  Frames(1, 0.03f);
  EXPECT_NEAR(display->deltaTime, 0.021f, 1e-6f);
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

TEST_F(FPSDisplayTest, UnmeasuredFrameShowsZeroRate) {
  EXPECT_EQ(display->ComputeLabel(1080, 1920).text, "0.0 ms (0 fps)");
}

}  // namespace
