// Panel transitions on a screen canvas of 1080 x 1920 pixels: scale, slide and fade in and out, and the
// view base handing a panel with a transition to its turn-off.

#include "ui/ui_object_transition.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"
#include "ui/panel_views.h"
#include "ui/view_manager.h"

namespace {

// One frame at 60 per second. The frame counts below follow from it: 27 frames are 0.45 s and 40
// are about 0.67 s.
constexpr float FRAME = 1.0f / 60.0f;

class TransitionTest : public Engine::Testing::WorldTest {
 protected:
  /// A 400 x 300 panel in the middle of the screen on a canvas of its own, built asleep so that its
  /// settings are in place at Awake.
  UIObjectTransition* MakePanel(const std::function<void(UIObjectTransition&)>& setUp, bool withImage = true) {
    auto* canvas = Engine::GameObject::CreateDormant("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    auto* panel = Engine::GameObject::Create("Panel", canvas->GetTransform());
    auto* rect = panel->AddComponent<Engine::RectTransform>();
    // With both anchors on the same point the size delta is the panel's full size, so the slide
    // distances below can count on 400 x 300.
    rect->SetAnchorMin(glm::vec2(0.5f));
    rect->SetAnchorMax(glm::vec2(0.5f));
    rect->SetSizeDelta({400, 300});
    if (withImage) panel->AddComponent<Engine::Image>();
    // Kept in the fixture so that tests can hide and show the panel through its view, which is how
    // the game reaches the transition.
    view = panel->AddComponent<WinPanelView>();
    auto* transition = panel->AddComponent<UIObjectTransition>();
    setUp(*transition);
    // The panel wakes here with its settings made, so tests can check the starting scale, position
    // or alpha before running a frame.
    canvas->Wake();
    return transition;
  }

  glm::vec3 Position(UIObjectTransition* t) const { return t->GetTransform()->GetPosition(); }
  /// Where the panel is laid out, and so where every transition comes to rest.
  static constexpr glm::vec3 REST{540, 960, 0};
  // The x axis speaks for the whole scale.
  float Scale(UIObjectTransition* t) const { return t->GetTransform()->GetLocalScale().x; }

  WinPanelView* view = nullptr;
};

TEST_F(TransitionTest, ScaleInWaitsItsDelayThenGrowsToItsValueInItsDuration) {
  auto* t = MakePanel([](UIObjectTransition& s) {
    s.turnOnAtStart = true;
    s.turnOnDelayTime = 0.5f;
    s.turnOnDuration = 0.5f;
    s.turnOnScaleValue = 1.2f;
    s.animEase = Engine::Ease::Linear;
  });
  EXPECT_FLOAT_EQ(Scale(t), 0) << "enabled at scale zero";
  Frames(27);  // 0.45 s: still in the delay
  EXPECT_FLOAT_EQ(Scale(t), 0);
  // 45 frames in all. The growth began at 0.5 s, so it is about halfway, near 0.6 of 1.2; the wide
  // bounds leave room for a frame more or less.
  Frames(18);  // 0.75 s: a little past half of the growth
  EXPECT_GT(Scale(t), 0.3f);
  EXPECT_LT(Scale(t), 1.0f);
  Frames(20);  // 1.08 s
  EXPECT_FLOAT_EQ(Scale(t), 1.2f);
}

TEST_F(TransitionTest, SlideFromLeftStartsOneRectangleAndOneScreenWidthToTheLeft) {
  auto* t = MakePanel([](UIObjectTransition& s) {
    s.turnOnTransition = TransitionType::Slide;
    s.slideInFrom = SlideDirection::Left;
    s.turnOnAtStart = true;
    s.turnOnDelayTime = 0;
    s.turnOnDuration = 0.5f;
  });
  const glm::vec3 rest = REST;
  // 540 - 1480 = -940 for the centre. The panel's right edge is then at -740, well outside the
  // screen.
  EXPECT_FLOAT_EQ(Position(t).x, rest.x - (400 + 1080));
  EXPECT_FLOAT_EQ(Position(t).y, rest.y);
  Frames(40, FRAME);
  EXPECT_FLOAT_EQ(Position(t).x, rest.x);
}

TEST_F(TransitionTest, SlideOutEndsBelowTheScreenThenWaitsAboveItDeactivated) {
  auto* t = MakePanel([](UIObjectTransition& s) {
    s.turnOnTransition = TransitionType::Slide;
    s.slideInFrom = SlideDirection::Up;
    s.turnOffTransition = TransitionType::Slide;
    s.slideOutTo = SlideDirection::Down;
    s.turnOnDuration = 0.5f;
  });
  const glm::vec3 rest = REST;
  // turnOnAtStart is not set here, so the slide in is started by hand. The ASSERT below makes sure
  // that the panel is at rest before the slide out is measured.
  t->TurnOnTransition();
  Frames(40);
  ASSERT_FLOAT_EQ(Position(t).y, rest.y);

  Corvale::UIViewManager::ViewManager::I()->Hide(view);
  Frames(15);
  EXPECT_TRUE(t->GetGameObject()->ActiveSelf()) << "animated out, not switched off at once";
  float lowest = Position(t).y;
  // The position is read before each frame, because the frame that switches the panel off also
  // moves it above the screen. The limit of 25 frames lets a panel that never switches off fail
  // the test instead of hanging it.
  for (int frame = 0; frame < 25 && t->GetGameObject()->ActiveSelf(); ++frame) {
    lowest = std::min(lowest, Position(t).y);
    Frames(1);
  }
  EXPECT_FALSE(t->GetGameObject()->ActiveSelf());
  // The last position read may be a frame short of the end at 960 - 2220 = -1260, so 1%, about 22
  // units, is allowed.
  EXPECT_NEAR(lowest, rest.y - (300 + 1920), 0.01f * (300 + 1920)) << "one rectangle and one screen below";
  // 960 + 2220 = 3180, the start of a slide in from Up.
  EXPECT_FLOAT_EQ(Position(t).y, rest.y + (300 + 1920)) << "ready for the next slide-in from above";
}

TEST_F(TransitionTest, ScaledOutPanelComesBackWhenShownAgain) {
  auto* t = MakePanel([](UIObjectTransition& s) {
    s.turnOnAtStart = true;
    s.turnOnDelayTime = 0;
    s.turnOnDuration = 0.2f;
  });
  Frames(20);
  ASSERT_FLOAT_EQ(Scale(t), 1);
  view->Hide();
  Frames(20);
  EXPECT_FALSE(t->GetGameObject()->ActiveSelf());
  // The way out leaves the object inactive, so Show has to activate it and also play the way in;
  // otherwise it could be active and yet not back at scale 1.
  view->Show();
  Frames(20);
  EXPECT_TRUE(t->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(t), 1);
}

TEST_F(TransitionTest, FadeWithoutAnImageWarnsAndLeavesTheScaleAtOne) {
  auto* t = MakePanel(
      [](UIObjectTransition& s) {
        s.turnOnTransition = TransitionType::Fade;
        s.turnOnAtStart = true;
        s.turnOnDelayTime = 0;
      },
      false);
  Frames(2);
  EXPECT_TRUE(log.Contains("If you want to fade this object, you need to add image component on it!"));
  // A scale of one means that the failed fade does not fall back on the scale-in, which would
  // start from zero.
  EXPECT_FLOAT_EQ(Scale(t), 1);
}

TEST_F(TransitionTest, FadeInRaisesOnlyTheImageAlpha) {
  auto* t = MakePanel([](UIObjectTransition& s) {
    s.turnOnTransition = TransitionType::Fade;
    s.turnOnFadeValue = 0.8f;
    s.turnOnDuration = 0.25f;
  });
  auto* image = t->GetComponent<Engine::Image>();
  // The alpha is zero as soon as the panel wakes, although the fade has not been started, so the
  // panel does not flash up before it.
  EXPECT_FLOAT_EQ(image->GetAlpha(), 0);
  t->TurnOnTransition();
  Frames(30);
  EXPECT_FLOAT_EQ(image->GetAlpha(), 0.8f);
  EXPECT_FLOAT_EQ(image->GetColor().r, 1) << "the colour itself is kept";
}

TEST_F(TransitionTest, CustomSlideWithoutAPointWarnsAndUsesTheRestPosition) {
  auto* t = MakePanel([](UIObjectTransition& s) {
    s.turnOnTransition = TransitionType::Slide;
    s.slideInFrom = SlideDirection::Custom;
  });
  // No frame has run: the warning comes while the panel wakes, when the starting position is
  // worked out.
  EXPECT_TRUE(log.Contains("Assign a 'customSlideInPoint' to use custom slide mode !"));
  EXPECT_EQ(Position(t), REST) << "starts where it rests";
}

}  // namespace
