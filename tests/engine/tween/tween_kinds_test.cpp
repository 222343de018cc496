// What each kind of tween writes: rotations, punches, jumps, world moves under a parent, and the
// accessor-based colour, alpha, fill and value tweens (through a one-line wrapper, as Material, UI Image
// and UI Text will use them).

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "tests/engine/tween/tween_fixture.h"

namespace Engine {

// Stands in for a UI image: a colour and a fill amount behind accessors.
class TestImage : public Component {
 public:
  Color GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  Color color = Color::White();
  float fillAmount = 0;
  REFLECTED(TestImage);
};
REFLECT_TYPE(TestImage) {}

namespace Testing {
namespace {

// The wrappers a UI layer would add, one line each.
Tween TintImage(TestImage* i, const Color& end, float s) {
  // The image is passed twice: as the target, whose destruction ends the tween, and inside the two
  // accessors, which hold a bare pointer and must not run once the image is gone.
  return Tweens::ColorTo(
      i, [i] { return i->GetColor(); }, [i](const Color& c) { i->SetColor(c); }, end, s);
}
Tween FadeImage(TestImage* i, float end, float s) {
  // Uses the whole-colour accessors although only alpha changes: the colour is read, its alpha
  // replaced and the result written back, so red, green and blue survive a fade.
  return Tweens::AlphaTo(
      i, [i] { return i->GetColor(); }, [i](const Color& c) { i->SetColor(c); }, end, s);
}
Tween FillImage(TestImage* i, float end, float s) {
  // The setter writes the field with no clamp of its own, so the limit at 1 that the OutBack test
  // checks has to come from the fill tween.
  return Tweens::FillTo(
      i, [i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; }, end, s);
}

using KindsTest = TweenTest;

// From 350 to 10 degrees the short way is 20 degrees, so half-way is exactly 0. Turning the angles
// as plain numbers would cover 340 degrees and stand at 180 instead.
TEST_F(KindsTest, ShortestRotationCrossesZeroInsteadOfGoingRound) {
  Transform* t = Make();
  t->SetLocalEulerAngles({0, 350, 0});
  Tweens::LocalRotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  // The rotation angle of the whole quaternion is checked, so a stray tilt about another axis
  // would fail too. The tolerance is wide because the arc cosine is imprecise near no rotation.
  EXPECT_NEAR(glm::degrees(glm::angle(t->GetLocalRotation())), 0, 1e-2f);
  Seconds(0.5f);
  EXPECT_NEAR(Yaw(t), 10, 1e-3f);
}

TEST_F(KindsTest, Beyond360TurnsTheAnglesAsNumbers) {
  Transform* t = Make();
  // 720 degrees in 2 s is 360 degrees per second: 270 after 0.75 s, then 630 after 1.75 s, which
  // is the same heading as 270. A shortest-way rotation would not move at all, since 720 degrees
  // is the starting heading.
  Tween turns = Tweens::LocalRotate(t, {0, 720, 0}, 2, RotateMode::Beyond360).SetEase(Ease::Linear);
  Seconds(0.75f);
  EXPECT_NEAR(Yaw(t), 270, 1e-2f);
  Seconds(1);  // 1.75 s: the second turn, at 630 degrees
  EXPECT_NEAR(Yaw(t), 270, 1e-2f);
  Seconds(0.25f);
  EXPECT_FALSE(turns.IsActive());
}

TEST_F(KindsTest, WorldMoveAndRotateUnderAParent) {
  Transform* parent = Make("parent");
  // Offset, scale and turn are all set, so a tween that wrote world values straight into the local
  // ones would miss the goal.
  parent->SetPosition({10, 0, 0});
  parent->SetLocalScale(glm::vec3(2));
  parent->SetEulerAngles({0, 90, 0});
  Transform* child = Make("child");
  child->SetParent(parent, false);
  Tweens::Move(child, {10, 4, 0}, 0.5f);
  Tweens::Rotate(child, {0, 0, 0}, 0.5f);
  Seconds(0.5f);
  EXPECT_NEAR(glm::length(child->GetPosition() - glm::vec3(10, 4, 0)), 0, 1e-5f);
  // The same point in the parent's space: (10, 4, 0) less the parent's position is (0, 4, 0), the
  // turn about y leaves that alone, and the scale of 2 halves it to (0, 2, 0).
  EXPECT_NEAR(glm::length(child->GetLocalPosition() - glm::vec3(0, 2, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::degrees(glm::angle(child->GetRotation())), 0, 1e-2f);
}

// One punch on a start scale of 1, with the extremes its x scale should reach.
struct PunchCase {
  float vibrato;
  float elasticity;
  float duration;
  float highest;  ///< first swing: start + punch
  float lowest;   ///< the deepest swing back past the start
};

TEST_F(KindsTest, PunchEndsExactlyAtItsStartAndSwingsByVibratoAndElasticity) {
  // Punch 0.5 on a start scale of 1: half-swings = 2 x vibrato x duration, amplitudes falling linearly,
  // swings back scaled by elasticity.
  const PunchCase cases[] = {
      {1, 1, 1, 1.5f, 1 - 0.5f * 0.5f},  // two half-swings: out, then back by half
      {1, 0.5f, 1, 1.5f, 1 - 0.5f * 0.5f * 0.5f},
      {1, 0, 1, 1.5f, 1},                 // no elasticity: never past the start
      {2, 1, 1, 1.5f, 1 - 0.5f * 0.75f},  // four half-swings: 1, 0.75, 0.5, 0.25
      {1, 1, 0.25f, 1.5f, 1},             // too short for a second swing
  };
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity << " over "
                                    << c.duration);
    Transform* t = Make();
    t->SetLocalScale({1, 2, 3});
    int completed = 0;
    Tween punch = Tweens::PunchScale(t, glm::vec3(0.5f), c.duration, {.vibrato = c.vibrato, .elasticity = c.elasticity})
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { ++completed; });
    // Both extremes begin at the start scale, so a punch that never swings back leaves lowest at
    // 1.
    float highest = 1, lowest = 1;
    const float step = 1.0f / 256;
    // Runs all frames but the last, so the punch can be seen still active just before its end. For
    // 0.25 s that is 64 - 1 = 63 steps; adding 0.5 rounds the quotient instead of cutting it. A
    // step of 1/256 s is exact in binary, so the steps add up to the duration without drift.
    for (int i = 0; i < static_cast<int>(c.duration / step + 0.5f) - 1; ++i) {
      Frames(1, step);
      highest = std::max(highest, t->GetLocalScale().x);
      lowest = std::min(lowest, t->GetLocalScale().x);
    }
    EXPECT_TRUE(punch.IsActive());
    EXPECT_NEAR(highest, c.highest, 1e-4f);
    EXPECT_NEAR(lowest, c.lowest, 1e-4f);
    Frames(1, step);
    EXPECT_FALSE(punch.IsActive());
    // Compared exactly, on all three axes: a punch has to restore the start value itself, since
    // any leftover would build up over repeated punches.
    EXPECT_EQ(t->GetLocalScale(), glm::vec3(1, 2, 3));
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(KindsTest, PunchPositionReturnsToItsStart) {
  Transform* t = Make();
  // These fractions have no exact binary form, so adding an offset and taking it away again could
  // miss the start by a rounding error. The exact comparison at the end would show that.
  t->SetLocalPosition({0.3f, 0.7f, 0.1f});
  Tweens::PunchPosition(t, {0, 1, 0}, 0.5f);
  Seconds(0.125f);
  EXPECT_NE(t->GetLocalPosition(), glm::vec3(0.3f, 0.7f, 0.1f));
  Seconds(0.375f);
  EXPECT_EQ(t->GetLocalPosition(), glm::vec3(0.3f, 0.7f, 0.1f));
}

TEST_F(KindsTest, JumpApexIsTheJumpHeightAboveTheStraightLine) {
  Transform* one = Make("one hop");
  Transform* two = Make("two hops");
  // One hop peaks at half the time: the straight line is at (2, 1, -4) there and the hop adds 3 to
  // y. With two hops each takes 0.5 s, so the first peaks at 0.25 s, still at the full height of
  // 3, and touches the line at 0.5 s.
  Tween a = Tweens::LocalJump(one, {4, 2, -8}, 1, {.height = 3}).SetEase(Ease::Linear);
  Tweens::Jump(two, {4, 2, -8}, 1, {.height = 3, .hops = 2}).SetEase(Ease::Linear);
  Seconds(0.25f);
  EXPECT_NEAR(glm::length(two->GetPosition() - glm::vec3(1, 0.5f + 3, -2)), 0, 1e-5f) << "apex of the first hop";
  Seconds(0.25f);
  EXPECT_NEAR(glm::length(one->GetLocalPosition() - glm::vec3(2, 1 + 3, -4)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(two->GetPosition() - glm::vec3(2, 1, -4)), 0, 1e-5f) << "landing between hops";
  Seconds(0.5f);
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(one->GetLocalPosition(), glm::vec3(4, 2, -8));
  EXPECT_EQ(two->GetPosition(), glm::vec3(4, 2, -8));
}

TEST_F(KindsTest, ScaleUniformAndVector) {
  Transform* t = Make();
  Tweens::Scale(t, 0.0f, 0.5f).SetEase(Ease::Linear);
  Seconds(0.25f);
  EXPECT_NEAR(t->GetLocalScale().y, 0.5f, 1e-6f);
  Tweens::Scale(t, glm::vec3(1, 2, 3), 0.5f).SetEase(Ease::Linear);  // later tween wins the shared value
  // The first tween still has 0.25 s to run towards zero when the second starts, so both write the
  // scale for a while. The second outlasts it and must end on its own goal.
  Seconds(0.5f);
  EXPECT_EQ(t->GetLocalScale(), glm::vec3(1, 2, 3));
}

TEST_F(KindsTest, ColourAlphaAndFillThroughAWrapper) {
  TestImage* image = GameObject::Create("image")->AddComponent<TestImage>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  FadeImage(image, 0, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-6f);
  EXPECT_EQ(image->color.r, 0.2f) << "a fade leaves the colour itself alone";
  // Starts half-way through the fade and lasts the remaining 0.5 s, so the two tweens finish
  // together. The fade alone would leave alpha at 0, not 0.5.
  TintImage(image, {1, 0, 0, 0.5f}, 0.5f).SetEase(Ease::Linear);
  Seconds(0.5f);
  // Both end in this frame; the tint, made later, writes last and so owns the alpha.
  EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));

  float highest = 0;
  // Sampling in the on-update callback catches the values in between; looking only at the end
  // would miss an overshoot, as OutBack settles on 1 anyway.
  Tween fill = FillImage(image, 1, 0.5f).SetEase(Ease::OutBack).OnUpdate([&] {
    highest = std::max(highest, image->fillAmount);
  });
  Seconds(0.5f);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_EQ(image->fillAmount, 1);
  EXPECT_LE(highest, 1) << "OutBack overshoots, a fill amount may not";
}

TEST_F(KindsTest, AccessorTweensStopWithTheirTarget) {
  TestImage* image = GameObject::Create("image")->AddComponent<TestImage>();
  bool completed = false;
  Tween fade = FadeImage(image, 0, 1).OnComplete([&] { completed = true; });
  Seconds(0.25f);
  EXPECT_TRUE(Tweens::IsTweening(image));
  Destroy(image);
  // Longer than the 0.75 s the fade had left, so a tween that outlived its target would have
  // completed by now. Ending because the target is gone must not count as completion.
  Seconds(1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(KindsTest, FloatAndGenericValues) {
  std::vector<float> seen;
  Tween number = Tweens::Float(2, 4, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_NEAR(seen.back(), 3, 1e-5f);
  // Jumps to the end without running another frame, so the setter has to be called from within
  // this call.
  number.Complete();
  EXPECT_EQ(seen.back(), 4) << "completing hands over the end value";

  // The quaternion constructor takes w first, so this is no rotation.
  glm::quat rotation(1, 0, 0, 0);
  glm::vec2 point(0);
  int updates = 0;
  Tweens::To<glm::quat>([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; },
                        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 1)
      .SetEase(Ease::Linear);
  // Relative, so (2, -2) is added to the starting point. That point is the origin here, which
  // makes x equal to 1 at half the time.
  Tweens::To<glm::vec2>([&] { return point; }, [&](const glm::vec2& p) { point = p; }, glm::vec2(2, -2), 1)
      .SetEase(Ease::Linear)
      .SetRelative()
      .OnUpdate([&] { ++updates; });
  Seconds(0.5f);
  EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45, 1e-3f);
  EXPECT_NEAR(point.x, 1, 1e-5f);
  // Half a second is 32 frames of 1/64 s, with one update call in each.
  EXPECT_EQ(updates, 32);
}

TEST_F(KindsTest, MissingTargetsStartNothingAndSaySo) {
  Transform* t = Make();
  Ref<Transform> gone = t;
  DestroyImmediate(t->GetGameObject());
  // A refused tween still returns a handle, and chaining settings on it must do no harm; it simply
  // reports itself inactive.
  EXPECT_FALSE(Tweens::LocalMove(gone, {1, 1, 1}, 1).SetEase(Ease::Linear).IsActive());
  EXPECT_TRUE(log.Contains("LocalMove: the target transform is missing or destroyed"));
  EXPECT_FALSE(Tweens::FillTo(
                   nullptr, [] { return 0.0f; }, [](float) {}, 1, 1)
                   .IsActive());
  EXPECT_TRUE(log.Contains("the target is missing or destroyed"));
  // No target is involved here: the missing accessors alone are enough to refuse the tween.
  EXPECT_FALSE(Tweens::To<float>(nullptr, nullptr, 1.0f, 1).IsActive());
  EXPECT_TRUE(log.Contains("a getter and a setter are needed"));
}

}  // namespace
}  // namespace Testing
}  // namespace Engine
