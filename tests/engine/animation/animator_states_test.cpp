/*
 * Checks how an animator moves between states, reads its parameters, swaps clips through an
 * override controller, poses objects from curves and reports faulty content. Setters only store a
 * value and a transition is taken at the start of an update, so the tests set parameters, run
 * frames and then look at the state. A shared gun layout serves the transition, override and
 * content-error tests, and the rest build small controllers of their own. Events placed in the
 * clips show how often a state was entered or which clip really played.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator_override_controller.h"
#include "engine/core/game_object.h"
#include "tests/engine/animation/animator_fixture.h"

namespace Engine::Testing {

namespace {
// The If and IfNot conditions in this file leave the threshold at 0; the comparing modes pass the
// number to compare with.
AnimatorCondition When(std::string parameter, AnimatorConditionMode mode, float threshold = 0) {
  return {.parameter = std::move(parameter), .mode = mode, .threshold = threshold};
}
}  // namespace

class AnimatorStateTest : public AnimatorTest {
 protected:
  /// The gun's layout: Idle <-> Shoot on "isShooting" (leaving Shoot only at the end of a loop), and a
  /// one-shot Ready on the "Ready" trigger that returns to Idle when its clip ends.
  AnimatorController& GunLayout() {
    AnimationClip& idle = Clip("A_Idle", 1.0f, true);
    AnimationClip& shoot = Clip("A_Shoot", 0.5f, true, {{.time = 0.25f, .function = "Shoot"}});
    // The event at time 0 fires on entry, so the number of hits is the number of times Ready was
    // entered.
    AnimationClip& ready = Clip("A_Ready", 0.5f, false, {{.time = 0.0f, .function = "Hit", .intParameter = 1}});
    AnimatorController& controller = Controller("gun");
    controller.parameters = {{.name = "isShooting", .type = AnimatorParameterType::Bool},
                             {.name = "fireRate", .type = AnimatorParameterType::Float, .defaultFloat = 1},
                             {.name = "Ready", .type = AnimatorParameterType::Trigger}};
    // Transitions name their destination, so a state may point to one listed after it. The order
    // still matters to the content-error cases, which reach Idle as states[0] and Ready as
    // states[2].
    controller.states = {
        {.name = "Idle",
         .clip = &idle,
         .transitions = {{.destination = "Shoot", .conditions = {When("isShooting", AnimatorConditionMode::If)}},
                         {.destination = "Ready", .conditions = {When("Ready", AnimatorConditionMode::If)}}}},
        {.name = "Shoot",
         .clip = &shoot,
         .speedParameter = "fireRate",
         .transitions = {{.destination = "Idle",
                          .conditions = {When("isShooting", AnimatorConditionMode::IfNot)},
                          .hasExitTime = true,
                          .exitTime = 1}}},
        {.name = "Ready",
         .clip = &ready,
         .transitions = {{.destination = "Idle", .hasExitTime = true, .exitTime = 1}}}};
    controller.defaultState = "Idle";
    return controller;
  }
};

TEST_F(AnimatorStateTest, StartsInTheDefaultState) {
  // No frame is run here: the state can be asked for before the first update.
  Animator& animator = MakeAnimator(GunLayout());
  EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorStateTest, TriggerFiresOneTransitionAndIsConsumed) {
  Animator& animator = MakeAnimator(GunLayout());
  Frames(3);
  animator.SetTrigger("Ready");
  EXPECT_TRUE(animator.IsInState("Idle")) << "the trigger is seen on the next update";
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Ready"));
  // 60 frames are twice the length of Ready, so a trigger that was still set would have time to
  // enter it again and add a second hit.
  Frames(60);  // Ready's 0.5 s clip ends and returns to Idle; the spent trigger must not send it back
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_EQ(receiver->hits.size(), 1u) << "Ready was entered once";
}

TEST_F(AnimatorStateTest, TriggerWaitsUntilATransitionCanUseIt) {
  Animator& animator = MakeAnimator(GunLayout());
  animator.SetBool("isShooting", true);
  Frames(1);
  ASSERT_TRUE(animator.IsInState("Shoot"));
  animator.SetTrigger("Ready");  // Shoot has no transition on it
  animator.SetBool("isShooting", false);
  // A loop of 0.5 s is 30 frames and one was spent above. So 29 more end the loop, one takes the
  // exit and one is left over for rounding.
  Frames(31);  // the loop ends, back in Idle, where the trigger fires
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Ready"));
}

TEST_F(AnimatorStateTest, ResetTriggerCancelsIt) {
  Animator& animator = MakeAnimator(GunLayout());
  animator.SetTrigger("Ready");
  // Both calls come before an update, so the trigger is still pending and can be withdrawn.
  animator.ResetTrigger("Ready");
  // Five frames are enough: a live trigger would fire on the first, and Ready lasts 30, so the
  // animator would still be in it.
  Frames(5);
  EXPECT_TRUE(animator.IsInState("Idle"));
}

// Leaving Shoot needs both the condition and the exit time. Steps of 0.125 s cut the 0.5 s loop
// into exact quarters, which shows that the state holds in mid-loop and is left only after the
// loop's end.
TEST_F(AnimatorStateTest, ShootStateFinishesItsLoopBeforeLeaving) {
  Animator& animator = MakeAnimator(GunLayout());
  animator.SetBool("isShooting", true);
  Frames(1, 0.125f);  // Idle -> Shoot, clip time 0.125
  ASSERT_TRUE(animator.IsInState("Shoot"));
  animator.SetBool("isShooting", false);
  Frames(2, 0.125f);  // clip time 0.375: mid-loop, stays
  EXPECT_TRUE(animator.IsInState("Shoot"));
  Frames(1, 0.125f);  // the advance reaches 0.5, the end of the loop
  Frames(1, 0.125f);  // the exit is taken at the start of the next update
  EXPECT_TRUE(animator.IsInState("Idle"));
  // The event at 0.25 is crossed once; a second loop started before the exit would bring the count
  // to two.
  EXPECT_EQ(receiver->shots, 1);
}

TEST_F(AnimatorStateTest, FloatParameterMultipliesTheStateSpeed) {
  Animator& animator = MakeAnimator(GunLayout());
  animator.SetBool("isShooting", true);
  animator.SetFloat("fireRate", 3);
  Frames(1, 0.125f);
  // 0.125 s at rate 3 is 0.375 s of a 0.5 s clip, so 0.75.
  EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), 0.125f * 3 / 0.5f);
  // Multiplies with the state's own rate and applies to later frames only, so the time already
  // played is kept.
  animator.speed = 0.5f;
  Frames(1, 0.125f);
  // The second frame adds 0.1875 s, giving 0.5625 / 0.5 = 1.125. The value goes beyond 1 in a
  // looping clip because normalized time is not wrapped.
  EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), (0.125f * 3 + 0.125f * 3 * 0.5f) / 0.5f);
}

// One row gives a parameter of some type, the condition on it, the value it is set to and whether
// the transition must be taken.
struct ConditionCase {
  const char* name;
  AnimatorParameterType type;
  AnimatorConditionMode mode;
  float threshold;
  float value;  ///< set through the setter of `type` (bools: non-zero is true)
  bool fires;
};

// Builds on the plain animator fixture, since a pair of states joined by one condition is all it
// needs.
class Conditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, TransitionFiresExactlyWhenTheConditionHolds) {
  const ConditionCase& c = GetParam();
  AnimationClip& clip = Clip("A_Any", 1.0f, true);
  AnimatorController& controller = Controller();
  controller.parameters = {{.name = "p", .type = c.type}};
  // Both states share a clip because only the state's name is checked. "To" has no way out, so a
  // transition that was taken stays visible. No default state is named, and play begins in "From".
  controller.states = {{.name = "From",
                        .clip = &clip,
                        .transitions = {{.destination = "To", .conditions = {When("p", c.mode, c.threshold)}}}},
                       {.name = "To", .clip = &clip}};
  Animator& animator = MakeAnimator(controller);
  // The setter has to match the declared type; a mismatch is logged as a content error, as the
  // "wrongType" case further down shows.
  switch (c.type) {
    case AnimatorParameterType::Bool:
      animator.SetBool("p", c.value != 0);
      break;
    case AnimatorParameterType::Float:
      animator.SetFloat("p", c.value);
      break;
    case AnimatorParameterType::Int:
      // The int rows hold whole numbers, so the cast loses nothing.
      animator.SetInteger("p", static_cast<int>(c.value));
      break;
    case AnimatorParameterType::Trigger:
      // A trigger can only be set, so the unset case makes no call at all.
      if (c.value != 0) animator.SetTrigger("p");
      break;
  }
  Frames(1);
  EXPECT_EQ(animator.IsInState("To"), c.fires);
}

using T = AnimatorParameterType;
using M = AnimatorConditionMode;
// The rows at the threshold pin down that Greater is strict: 0.5 against 0.5 and 2 against 2 do
// not fire. For a bool, Equals reads the threshold as a truth value, so true matches 1 and not 0.
INSTANTIATE_TEST_SUITE_P(Modes, Conditions,
                         ::testing::Values(ConditionCase{"boolIfTrue", T::Bool, M::If, 0, 1, true},
                                           ConditionCase{"boolIfFalse", T::Bool, M::If, 0, 0, false},
                                           ConditionCase{"boolIfNotFalse", T::Bool, M::IfNot, 0, 0, true},
                                           ConditionCase{"boolEqualsTrue", T::Bool, M::Equals, 1, 1, true},
                                           ConditionCase{"boolEqualsFalseAgainstTrue", T::Bool, M::Equals, 0, 1, false},
                                           ConditionCase{"floatGreater", T::Float, M::Greater, 0.5f, 0.6f, true},
                                           ConditionCase{"floatGreaterAtThreshold", T::Float, M::Greater, 0.5f, 0.5f,
                                                         false},
                                           ConditionCase{"floatLess", T::Float, M::Less, 0.5f, 0.4f, true},
                                           ConditionCase{"floatLessAbove", T::Float, M::Less, 0.5f, 0.6f, false},
                                           ConditionCase{"intEquals", T::Int, M::Equals, 3, 3, true},
                                           ConditionCase{"intEqualsOther", T::Int, M::Equals, 3, 4, false},
                                           ConditionCase{"intGreaterAtThreshold", T::Int, M::Greater, 2, 2, false},
                                           ConditionCase{"intGreater", T::Int, M::Greater, 2, 3, true},
                                           ConditionCase{"intLess", T::Int, M::Less, 2, 1, true},
                                           ConditionCase{"intNotEqual", T::Int, M::NotEqual, 2, 1, true},
                                           ConditionCase{"triggerSet", T::Trigger, M::If, 0, 1, true},
                                           ConditionCase{"triggerUnset", T::Trigger, M::If, 0, 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AnimatorStateTest, AnyStateTriggerInterruptsWithoutRestartingItself) {
  AnimationClip& walk = Clip("A_Walk", 1.0f, true);
  // Fires on entry, so a restart of Dead would show as a second hit.
  AnimationClip& death = Clip("A_Death", 1.0f, false, {{.time = 0.0f, .function = "Hit", .intParameter = 9}});
  AnimatorController& controller = Controller("enemy");
  controller.parameters = {{.name = "isWalking", .type = AnimatorParameterType::Bool},
                           {.name = "Death", .type = AnimatorParameterType::Trigger}};
  controller.states = {
      {.name = "Idle",
       .clip = &walk,
       .transitions = {{.destination = "Walk", .conditions = {When("isWalking", AnimatorConditionMode::If)}}}},
      {.name = "Walk", .clip = &walk},
      {.name = "Dead", .clip = &death}};
  // Belongs to the controller and not to a state, so it can be taken from Walk, which has no
  // transitions of its own.
  controller.anyStateTransitions = {{.destination = "Dead", .conditions = {When("Death", AnimatorConditionMode::If)}}};
  Animator& animator = MakeAnimator(controller, "enemy");
  animator.SetBool("isWalking", true);
  Frames(2);
  ASSERT_TRUE(animator.IsInState("Walk"));
  animator.SetTrigger("Death");
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Dead"));
  animator.SetTrigger("Death");  // already dead: the any-state transition may not restart the state
  // 1.5 s, longer than the death clip, so neither the second trigger nor the end of the clip may
  // lead out of the state or back to its start.
  Frames(90);
  EXPECT_TRUE(animator.IsInState("Dead"));
  EXPECT_EQ(receiver->hits.size(), 1u);
}

// The gun's set-up: an override controller on top of the shared layout replaces "A_Shoot".
class OverrideTest : public AnimatorStateTest {
 protected:
  void SetUp() override {
    // Has to be built first, since the override controller is pointed at it below.
    base = &GunLayout();
    // Its event calls Hit where the original calls Shoot, so the receiver tells the two clips
    // apart: shots come from the original, hits from the replacement.
    fastShoot = &Clip("Pistol_Shoot", 0.25f, true, {{.time = 0.125f, .function = "Hit", .intParameter = 5}});
    overrides = Asset::Make<AnimatorOverrideController>("pistol");
    // No clip is replaced yet; each test sets the override it needs, before or after installing
    // the controller.
    overrides->runtimeAnimatorController = base;
  }
  // This and fastShoot only point at assets kept by the base fixture; the override controller
  // below is the one asset owned here.
  AnimatorController* base = nullptr;
  AnimationClip* fastShoot = nullptr;
  std::unique_ptr<AnimatorOverrideController> overrides;
};

TEST_F(OverrideTest, ReplacementClipPlaysInPlaceOfTheOriginal) {
  // The key is the name of the clip to replace, not the name of the state that plays it.
  overrides->SetOverride("A_Shoot", fastShoot);
  Animator& animator = MakeAnimator(*overrides);
  animator.SetBool("isShooting", true);
  // One second in Shoot, with the replacement's event at 0.125, 0.375, 0.625 and 0.875, gives the
  // four hits.
  Frames(60);
  EXPECT_EQ(animator.GetCurrentClip(), fastShoot);
  EXPECT_EQ(receiver->shots, 0) << "the original clip's events must not fire";
  EXPECT_EQ(receiver->hits.size(), 4u) << "0.25 s loop over the ~1 s in Shoot";
}

TEST_F(OverrideTest, InstallingOnARunningAnimatorKeepsStateAndParameters) {
  Animator& animator = MakeAnimator(*base);
  animator.SetBool("isShooting", true);
  animator.SetFloat("fireRate", 2);
  Frames(1, 0.125f);
  ASSERT_TRUE(animator.IsInState("Shoot"));
  // The new controller wraps the same base, so the current state and the parameters still exist
  // under their names and can be carried over.
  animator.runtimeAnimatorController = overrides.get();
  overrides->SetOverride("A_Shoot", fastShoot);  // the gun sets its clips after installing
  // The override was added after the installation, so this update has to pick it up without a
  // rebind.
  Frames(1, 0.125f);
  EXPECT_TRUE(animator.IsInState("Shoot"));
  EXPECT_FLOAT_EQ(animator.GetFloat("fireRate"), 2);
  EXPECT_TRUE(animator.GetBool("isShooting"));
  EXPECT_EQ(animator.GetCurrentClip(), fastShoot);
}

TEST_F(OverrideTest, OverrideOfAClipTheBaseDoesNotPlayIsReported) {
  // No clip of the layout has this name, so nothing is replaced and Shoot goes on with its own
  // clip.
  overrides->SetOverride("A_Shot", fastShoot);
  Animator& animator = MakeAnimator(*overrides);
  Frames(1);
  EXPECT_TRUE(log.Contains("override controller 'pistol': controller 'gun' plays no clip 'A_Shot'"));
  animator.SetBool("isShooting", true);
  Frames(2);
  EXPECT_EQ(animator.GetCurrentClip()->GetName(), "A_Shoot");
}

TEST_F(AnimatorStateTest, CurvesMoveTheObjectAndItsChildren) {
  AnimationClip& recoil = Clip("A_Recoil", 0.5f, false);
  // Paths start at the object with the animator: "Barrel" is its child of that name and the empty
  // path is the object itself. Several curves may drive the same child, one for each property.
  recoil.curves = {{.path = "Barrel",
                    .property = CurveProperty::Position,
                    .keys = {{.time = 0, .value = {0, 0, 0}}, {.time = 0.5f, .value = {0, 0, -1}}}},
                   {.path = "",
                    .property = CurveProperty::Rotation,
                    .keys = {{.time = 0, .value = {0, 0, 0}}, {.time = 0.5f, .value = {90, 0, 0}}}},
                   {.path = "Barrel",
                    .property = CurveProperty::Scale,
                    .keys = {{.time = 0.25f, .value = {2, 2, 2}}, {.time = 0, .value = {1, 1, 1}}}}};
  AnimatorController& controller = Controller();
  controller.states = {{.name = "Recoil", .clip = &recoil}};
  // Made by hand instead of through MakeAnimator because the curves need a child. The fixture's
  // receiver therefore stays null, which is fine as the clip has no events.
  GameObject* gun = GameObject::Create("gun");
  GameObject* barrel = GameObject::Create("Barrel", gun->GetTransform());
  auto* animator = gun->AddComponent<Animator>();
  animator->runtimeAnimatorController = &controller;

  world->Step(0.125f);
  // 0.125 s is a quarter of the way from 0 to -1.
  EXPECT_NEAR(barrel->GetTransform()->GetLocalPosition().z, -0.25f, 1e-5f);
  // The scale keys span only 0 to 0.25 s, so the same moment is halfway from 1 to 2.
  EXPECT_NEAR(barrel->GetTransform()->GetLocalScale().x, 1.5f, 1e-5f) << "keys given out of order are sorted";
  world->Step(0.125f);
  // Now at 0.25 s, half of the clip and so half of the 90 degrees.
  EXPECT_NEAR(gun->GetTransform()->GetLocalEulerAngles().x, 45.0f, 1e-3f);
  Frames(4, 0.25f);  // past the end: a one-shot clip holds its last pose
  EXPECT_NEAR(barrel->GetTransform()->GetLocalPosition().z, -1.0f, 1e-5f);
  EXPECT_NEAR(gun->GetTransform()->GetLocalEulerAngles().x, 90.0f, 1e-3f);
}

struct ContentErrorCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table may not capture anything; each gets both
  // objects and changes the one it needs.
  void (*spoil)(AnimatorController&, Animator&);
  const char* warning;
};

class ContentErrors : public AnimatorStateTest, public ::testing::WithParamInterface<ContentErrorCase> {};

TEST_P(ContentErrors, AreLoggedAndPlayContinues) {
  AnimatorController& controller = GunLayout();
  // The animator is made from the intact layout and only then spoiled, so each case starts from
  // content that works.
  GetParam().spoil(controller, MakeAnimator(controller));
  // The log is read after these updates, which must also get through the spoiled content without
  // stopping the test.
  Frames(3);
  EXPECT_TRUE(log.Contains(GetParam().warning)) << GetParam().warning;
}

// Object and controller are both named "gun", so the first word of a warning tells which one
// reports. Cases that alter the controller itself call Rebind, so that the animator goes over the
// changed content again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(ContentErrorCase{"unknownParameter",
                                       [](AnimatorController&, Animator& a) { a.SetFloat("fireRat", 2); },
                                       "animator 'gun': SetFloat: no parameter 'fireRat'"},
                      ContentErrorCase{"wrongType",
                                       [](AnimatorController&, Animator& a) { a.SetBool("fireRate", true); },
                                       "animator 'gun': SetBool: parameter 'fireRate' is a float, not a bool"},
                      ContentErrorCase{"unknownState", [](AnimatorController&, Animator& a) { a.Play("Reload"); },
                                       "animator 'gun': Play: no state 'Reload'"},
                      ContentErrorCase{"missingDefault",
                                       [](AnimatorController& c, Animator& a) {
                                         c.defaultState = "Rest";
                                         a.Rebind();
                                       },
                                       "controller 'gun': no default state 'Rest'; starting in 'Idle'"},
                      ContentErrorCase{"stateWithoutClip",
                                       [](AnimatorController& c, Animator& a) {
                                         // Index 2 is Ready, which is not entered without its
                                         // trigger, so the warning has to come from checking the
                                         // content and not from playing the state.
                                         c.states[2].clip = nullptr;
                                         a.Rebind();
                                       },
                                       "controller 'gun': state 'Ready': no clip"},
                      ContentErrorCase{"unknownDestination",
                                       [](AnimatorController& c, Animator& a) {
                                         // The first transition of Idle, the one to Shoot.
                                         // isShooting stays false, so the wrong name must be
                                         // reported although the transition is not taken.
                                         c.states[0].transitions[0].destination = "Shot";
                                         a.Rebind();
                                       },
                                       "controller 'gun': state 'Idle': transition to 'Shot': no such state"},
                      ContentErrorCase{"noController",
                                       [](AnimatorController&, Animator& a) { a.runtimeAnimatorController = nullptr; },
                                       "animator 'gun': no controller"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace Engine::Testing
