/*
 * Draws overlay content offscreen through the real renderer and judges it by counting pixels of a
 * given colour inside and outside a rectangle. One test draws a label through a registered drawer,
 * the other opens the debug console's window. Screen positions have y pointing up.
 */
#include "engine/ui/imgui_overlay.h"

#include <gtest/gtest.h>

#include "engine/ui/debug_console.h"
#include "tests/engine/ui/offscreen_fixture.h"

namespace Engine::Testing {
namespace {

class LabelDrawer final : public OverlayDrawer {
 public:
  void OnOverlay(OverlayCanvas& canvas) override {
    // Stored so the test can tell a canvas that reports itself hidden from a label that drew
    // nothing.
    visible = canvas.IsVisible();
    canvas.Label({60, 900}, "OVERLAY LABEL", {0, 1, 0, 1});
  }
  bool visible = false;
};

// Dear ImGui over the real renderer, offscreen: what it draws lands in the game view.
class ImGuiOverlayTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip in the base set-up only leaves that function, so it is checked here before the window
    // and renderer are used.
    if (IsSkipped()) return;
    imgui = ImGuiOverlay::Create(*window, *renderer, Overlay::Current());
    ASSERT_NE(imgui, nullptr);
  }
  void TearDown() override {
    // The drawer is a member of this fixture, so it is unregistered before it dies. The overlay
    // then goes before the base tears down the window and renderer it was made with.
    Overlay::Current().Remove(&drawer);
    imgui.reset();
    OffscreenTest::TearDown();
  }

  std::unique_ptr<ImGuiOverlay> imgui;
  LabelDrawer drawer;
};

const auto GREEN = [](glm::ivec3 p) { return p.g > 200 && p.r < 80 && p.b < 80; };

TEST_F(ImGuiOverlayTest, LabelIsDrawnNearItsPositionOnly) {
  Overlay::Current().Add(&drawer);
  Draw(3);
  EXPECT_TRUE(drawer.visible);
  // The label's top-left corner is at (60, 900): its glyphs hang below that point.
  const auto [inside, outside] = CountInsideOutside({55, 860}, {400, 905}, GREEN);
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
}

TEST_F(ImGuiOverlayTest, DebugConsoleShowsItsLinesInAWindowWhileOpen) {
  DebugConsole::Start();
  for (int i = 0; i < 5; ++i) Log::Warning("Virtual camera is null");
  DebugConsole& console = world->GetSubsystem<DebugConsole>();
  const auto amber = [](glm::ivec3 p) { return p.r > 200 && p.g > 150 && p.g < 230 && p.b < 120; };
  const auto dark = [](glm::ivec3 p) { return p.r < 40 && p.g < 40 && p.b < 40; };
  // The window opens in the top-left corner, 520 x 360 pixels on this 540 x 960 view.
  const glm::ivec2 windowMin{8, 960 - 8 - 360}, windowMax{8 + 520, 960 - 8};

  Draw(3);
  // Also shows that the scene has no dark pixels of its own there, so those counted later come
  // from the window.
  EXPECT_EQ(CountInsideOutside(windowMin, windowMax, dark).first, 0) << "closed: nothing drawn";

  console.SetOpen(true);
  Draw(3);
  const auto [darkInside, darkOutside] = CountInsideOutside(windowMin, windowMax, dark);
  // Text and borders cover part of the window, so only half of its 187200 pixels must be dark.
  EXPECT_GT(darkInside, 520 * 360 / 2) << "the window's background";
  EXPECT_EQ(darkOutside, 0);
  const auto [amberInside, amberOutside] = CountInsideOutside(windowMin, windowMax, amber);
  EXPECT_GT(amberInside, 100) << "warning lines in their colour";
  EXPECT_EQ(amberOutside, 0);
}

}  // namespace
}  // namespace Engine::Testing
