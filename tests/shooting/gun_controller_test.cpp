// The gun controller's states and what each one tells movement, UI, camera and shooting; experience and
// gun levels with the level bar and pictures; the grid a level starts with.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/save_manager.h"
#include "engine/tween/tweens.h"
#include "tests/shooting/player_fixture.h"
#include "tests/support/live_camera.h"

namespace {

using Shooting::Testing::PlayerTest;

// Drives the controller through SetState and IncreaseTotalExp, then reads the outcome from what
// the player fixture wired to it: the three guns, the level and power views, movement, shooting
// and the cameras. The guns are reached at 0, 100 and 250 experience. Frames moves time on at
// sixty to the second, so tweens are checked by counting frames.
class GunControllerTest : public PlayerTest {
 protected:
  // The controller takes its first gun in its first frame, not while the player is built; without
  // that frame GetCurrentGun would have nothing to give the tests.
  void SetUp() override {
    BuildPlayer();
    Frames(1);  // the first frame: Idle with the first gun
  }

  /// A Playing run with a 2 x 2 grid of powers 7, 8, 9 and 10.
  void StartRunWithFourBarrels() {
    // Playing has to come before the powers: in Idle the gun ignores the list and gives each
    // barrel its base power.
    controller->SetState(GunState::Playing);
    Gun& gun = *controller->GetCurrentGun();
    // True adds columns and false adds rows, so 1 x 1 becomes 1 x 2 and then 2 x 2; the list then
    // fills it row by row, 34 in total.
    gun.SetBarrel(true, 1, false);
    gun.SetBarrel(false, 1, false);
    const std::vector<int> powers{7, 8, 9, 10};
    gun.SetBarrelDamages(&powers);
  }

  float Fill() const { return levelView->gunLevelBar->GetFillAmount(); }
  Engine::VirtualCamera* LiveCamera() const { return Engine::Testing::LiveVirtualCamera(); }
};

TEST_F(GunControllerTest, TheFirstFrameSetsUpTheRunOnTheFirstGun) {
  EXPECT_EQ(controller->currentState, GunState::Idle);
  ASSERT_EQ(controller->GetCurrentGun(), guns[0]);
  EXPECT_EQ(controller->GetGunLevel(), 1);
  EXPECT_TRUE(guns[0]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(guns[1]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(guns[2]->GetGameObject()->ActiveSelf());

  EXPECT_FLOAT_EQ(controller->GetComponent<Engine::CapsuleCollider>()->GetHeight(), 3);
  EXPECT_EQ(controller->GetComponent<Engine::CapsuleCollider>()->GetCenter(), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(powerView->GetTransform()->GetLocalPosition(), glm::vec3(0, 2, 0));
  EXPECT_EQ(powerView->totalPowerText->GetText(), "5");

  EXPECT_EQ(levelView->gunLevelText->GetText(), "Level 1");
  EXPECT_FLOAT_EQ(Fill(), 0);
  EXPECT_EQ(levelView->currentGunImage->sprite, guns[0]->GetGunData()->gunSprite);
  EXPECT_EQ(levelView->nextGunImage->sprite, guns[1]->GetGunData()->gunSprite);
  EXPECT_EQ(levelView->nextGunImage->GetColor(), Engine::Color::Black());

  EXPECT_FALSE(movement->IsMovementEnabled());
  EXPECT_EQ(LiveCamera(), startCam);
  EXPECT_EQ(brain->defaultBlend.style, Engine::CameraBlendStyle::Cut);
  EXPECT_EQ(UpgradeEffects(), 0);
  EXPECT_EQ(UpgradeHaptics(), 0);
}

TEST_F(GunControllerTest, PlayingResetsTheShootingValuesThenStartsGunMovementUiAndCamera) {
  // Last run's gates moved both values.
  shooting->UpgradeFireRateByGateValue(7);
  shooting->UpgradeRangeByGateValue(-18);
  // The screens follow the start of a run through the gun's event, so the scene needs its UI manager.
  auto* ui = Engine::GameObject::Create("UI")->AddComponent<Managers::UIManager>();
  controller->SetState(GunState::Playing);

  EXPECT_FLOAT_EQ(shooting->GetFireRate(), INITIAL_FIRE_RATE);
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE);
  Engine::Animator& animator = GunAnimatorOf(*guns[0]);
  EXPECT_TRUE(animator.GetBool("isShooting"));
  // The reset has to come before the gun starts: the other way round, the animator would still
  // hold INITIAL_FIRE_RATE + 7.
  EXPECT_FLOAT_EQ(animator.GetFloat("fireRate"), INITIAL_FIRE_RATE);

  EXPECT_TRUE(movement->IsMovementEnabled());
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), RUN_SPEED);
  EXPECT_EQ(ui->State, Managers::UIState::Playing);
  EXPECT_EQ(LiveCamera(), defaultCam);
  EXPECT_EQ(brain->defaultBlend.style, Engine::CameraBlendStyle::Linear);
  EXPECT_FLOAT_EQ(brain->defaultBlend.time, 1);

  Frames(30);
  EXPECT_NEAR(movement->GetTransform()->GetPosition().z, RUN_SPEED * 0.5f, 0.2f);
}

TEST_F(GunControllerTest, ALevelUpMidRunKeepsShapeAndPowersAndRunsTheBarFullThenToTheNewFill) {
  StartRunWithFourBarrels();
  controller->IncreaseTotalExp(90);
  Frames(10);
  EXPECT_NEAR(Fill(), 0.9f, 1e-5f);
  EXPECT_EQ(controller->GetCurrentGun(), guns[0]);
  EXPECT_EQ(UpgradeEffects(), 0);

  // 90 + 20 = 110 passes 100, and the gun changes inside this call, before another frame runs.
  controller->IncreaseTotalExp(20);
  Gun& second = *guns[1];
  ASSERT_EQ(controller->GetCurrentGun(), &second);
  EXPECT_EQ(controller->GetGunLevel(), 2);
  EXPECT_EQ(levelView->gunLevelText->GetText(), "Level 2");
  EXPECT_TRUE(second.GetGameObject()->ActiveSelf());
  EXPECT_FALSE(guns[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(guns[0]->GetBarrelCount(), 1) << "the old gun is cleared";
  EXPECT_EQ(Powers(second), (std::vector<std::vector<int>>{{7, 8}, {9, 10}}));
  EXPECT_EQ(powerView->totalPowerText->GetText(), "34");
  // Each gun has its own animator, so shooting and the fire rate have to be started again on the
  // new one.
  EXPECT_TRUE(GunAnimatorOf(second).GetBool("isShooting"));
  EXPECT_FLOAT_EQ(GunAnimatorOf(second).GetFloat("fireRate"), INITIAL_FIRE_RATE);
  EXPECT_FLOAT_EQ(controller->GetComponent<Engine::CapsuleCollider>()->GetHeight(), 4);
  EXPECT_EQ(UpgradeHaptics(), 1);
  EXPECT_EQ(UpgradeEffects(), 1);
  EXPECT_EQ(levelView->currentGunImage->sprite, second.GetGunData()->gunSprite);
  EXPECT_EQ(levelView->nextGunImage->sprite, guns[2]->GetGunData()->gunSprite);

  // Up to full within a tenth of a second, straight down to empty (the same step), then up to
  // (110 - 100) / (250 - 100) within the next tenth.
  std::vector<float> fills;
  // Sampled once a frame: both moves are over in about twelve frames, and the end value alone
  // would not show the trip to full.
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    fills.push_back(Fill());
  }
  // Finds the first sample followed by a smaller one, so drop is the last value before the bar
  // empties and drop + 1 the first one after.
  const auto drop = std::adjacent_find(fills.begin(), fills.end(), [](float a, float b) { return b < a; });
  // Stops the test if the bar never fell, since drop would then be the end iterator and must not
  // be read.
  ASSERT_NE(drop, fills.end());
  EXPECT_TRUE(std::is_sorted(fills.begin(), drop + 1));
  EXPECT_GT(*drop, 0.98f);
  // A tenth of a second is six frames, so the peak is the seventh sample at the latest.
  EXPECT_LE(drop - fills.begin(), 6);
  EXPECT_LT(*(drop + 1), 0.02f);
  EXPECT_TRUE(std::is_sorted(drop + 1, fills.end()));
  // The thirteenth sample lies one frame past the two tenths of a second, and 10 / 150 is 1/15.
  EXPECT_NEAR(fills[12], 1.0f / 15.0f, 1e-5f);
  EXPECT_NEAR(fills.back(), 1.0f / 15.0f, 1e-5f);
  EXPECT_FALSE(Engine::Tweens::IsTweening(levelView->gunLevelBar)) << "the bar has come to rest";

  // The new barrels have flown into the old shape's places.
  EXPECT_NEAR(second.GetBarrelList()[1][1]->GetTransform()->GetLocalPosition().x, D, 1e-4f);
  EXPECT_NEAR(second.GetBarrelList()[1][1]->GetTransform()->GetLocalPosition().y, -D, 1e-4f);
}

TEST_F(GunControllerTest, TheLastLevelFillsTheBarInHalfASecondAndShowsTheQuestionMark) {
  controller->SetState(GunState::Playing);
  // 260 passes both 100 and 250, so a single gain can take the run past the second gun to the
  // third.
  controller->IncreaseTotalExp(260);
  EXPECT_EQ(controller->GetCurrentGun(), guns[2]);
  EXPECT_EQ(levelView->gunLevelText->GetText(), "Level 3");
  EXPECT_EQ(levelView->currentGunImage->sprite, guns[2]->GetGunData()->gunSprite);
  EXPECT_EQ(levelView->nextGunImage->sprite, questionMark);
  EXPECT_EQ(levelView->nextGunImage->GetColor(), Engine::Color::White());
  Frames(15);  // a quarter of a second: about halfway
  EXPECT_NEAR(Fill(), 0.5f, 0.05f);
  Frames(16);
  EXPECT_FLOAT_EQ(Fill(), 1);
}

TEST_F(GunControllerTest, TheNextLevelReturnsThePicturesAndTheBarToTheFirstGun) {
  controller->SetState(GunState::Playing);
  controller->IncreaseTotalExp(300);
  Frames(5);
  // Straight back to Idle, as after a lost level: the half-second bar tween is still running.
  controller->SetState(GunState::Idle);
  EXPECT_EQ(controller->GetCurrentGun(), guns[0]);
  EXPECT_EQ(levelView->gunLevelText->GetText(), "Level 1");
  EXPECT_EQ(levelView->currentGunImage->sprite, guns[0]->GetGunData()->gunSprite);
  EXPECT_EQ(levelView->nextGunImage->sprite, guns[1]->GetGunData()->gunSprite);
  EXPECT_EQ(levelView->nextGunImage->GetColor(), Engine::Color::Black());
  // Longer than what is left of the half second: a surviving tween would have brought the bar to 1
  // by now.
  Frames(40);
  EXPECT_FLOAT_EQ(Fill(), 0) << "no bar tween of the last run finishes on top of the reset";
}

TEST_F(GunControllerTest, TakingTheHeldGunAgainMidRunChangesNothing) {
  StartRunWithFourBarrels();
  controller->IncreaseTotalExp(40);
  controller->TakeGun();
  // If the held gun were cleared and set up afresh, the grid would be back at one barrel.
  EXPECT_EQ(Powers(*guns[0]), (std::vector<std::vector<int>>{{7, 8}, {9, 10}}));
  EXPECT_EQ(UpgradeEffects(), 0);
}

TEST_F(GunControllerTest, WonStopsShootingMovementAndEveryTween) {
  controller->SetState(GunState::Playing);
  controller->IncreaseTotalExp(50);  // the bar starts a tween
  // This tween has nothing to do with the gun and is too long to end by itself, so it shows that
  // Won stops more than the bar's own tween.
  Engine::Tween elsewhere = Engine::Tweens::Float(0, 1, 5, [](float) {});
  Frames(2);
  const float runnerZ = movement->GetTransform()->GetPosition().z;
  controller->SetState(GunState::Won);

  EXPECT_EQ(controller->currentState, GunState::Won);
  EXPECT_FALSE(GunAnimatorOf(*guns[0]).GetBool("isShooting"));
  EXPECT_FALSE(controller->GetComponent<Engine::CapsuleCollider>()->IsEnabled());
  EXPECT_FALSE(movement->IsMovementEnabled());
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), 0);
  EXPECT_FALSE(elsewhere.IsActive());
  EXPECT_FALSE(Engine::Tweens::IsTweening(levelView->gunLevelBar));
  Frames(10);
  EXPECT_FLOAT_EQ(movement->GetTransform()->GetPosition().z, runnerZ);
}

TEST_F(GunControllerTest, IdleResetsTheRunToTheOriginWithTheFirstGun) {
  controller->SetState(GunState::Playing);
  controller->IncreaseTotalExp(120);
  Frames(30);
  controller->SetState(GunState::Won);
  // Both are moved off the origin, each to a different place, so the zeros below can come only
  // from the reset.
  movement->GetTransform()->SetPosition({1, 0, 40});
  controller->GetTransform()->SetPosition({2, 0, 41});
  Engine::Transform* model = guns[0]->GetTransform()->GetChild(0);
  // The first gun's model is left pushed back and tilted while the second gun is the one held;
  // Idle has to straighten it when it takes the first gun again.
  model->SetLocalPosition({0, 0, -0.3f});
  model->SetLocalEulerAngles({10, 0, 0});

  controller->SetState(GunState::Idle);
  EXPECT_FLOAT_EQ(controller->GetTotalExp(), 0);
  EXPECT_EQ(controller->GetCurrentGun(), guns[0]);
  EXPECT_EQ(controller->GetGunLevel(), 1);
  EXPECT_EQ(movement->GetTransform()->GetPosition(), glm::vec3(0.0f));
  EXPECT_EQ(controller->GetTransform()->GetPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(controller->GetComponent<Engine::CapsuleCollider>()->IsEnabled());
  EXPECT_FALSE(movement->IsMovementEnabled());
  // Won left the speed at 0. Idle restores it but keeps movement off, so the runner stands still
  // until Playing.
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), RUN_SPEED);
  EXPECT_EQ(LiveCamera(), startCam);
  EXPECT_EQ(brain->defaultBlend.style, Engine::CameraBlendStyle::Cut);
  EXPECT_EQ(model->GetLocalPosition(), glm::vec3(0.0f));
  // The glm constructor takes w first, so this is the identity rotation.
  EXPECT_EQ(model->GetLocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(Fill(), 0);
  EXPECT_EQ(powerView->totalPowerText->GetText(), "5");
}

TEST_F(GunControllerTest, TestModeKeepsTheExperienceAndTheGunAcrossIdle) {
  controller->testMode = true;
  controller->SetState(GunState::Playing);
  controller->IncreaseTotalExp(120);
  // Without testMode this would go back to 0 experience and the first gun; with it the 120 stays,
  // and so does the second gun.
  controller->SetState(GunState::Idle);
  EXPECT_FLOAT_EQ(controller->GetTotalExp(), 120);
  EXPECT_EQ(controller->GetCurrentGun(), guns[1]);
  EXPECT_EQ(controller->GetGunLevel(), 2);
}

TEST_F(GunControllerTest, FailOnlyRecordsTheState) {
  controller->SetState(GunState::Playing);
  controller->SetState(GunState::Fail);
  EXPECT_EQ(controller->currentState, GunState::Fail);
  // Unlike Won, Fail leaves the runner moving and the gun shooting, so setting it is not enough to
  // stop a run.
  EXPECT_TRUE(movement->IsMovementEnabled());
  EXPECT_TRUE(GunAnimatorOf(*guns[0]).GetBool("isShooting"));
}

TEST_F(GunControllerTest, BarrelDamagesForTheStartGiveEveryBarrelItsBasePower) {
  controller->SetState(GunState::Playing);
  controller->GetCurrentGun()->SetBarrel(true, 2, false);
  // 30 over three barrels is 10 each, so every barrel stands at 15 and the total at 45 before the
  // base powers return.
  controller->GetCurrentGun()->IncreaseBarrelsPower(30);
  controller->SetState(GunState::Won);
  // Written directly: SetState(Idle) would run the whole reset and hide what the next call does by
  // itself.
  controller->currentState = GunState::Idle;
  controller->SetBarrelDamagesForStartGame();
  EXPECT_EQ(controller->GetCurrentGun()->GetBarrelDamageList(), (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(powerView->totalPowerText->GetText(), "15");
}

TEST_F(GunControllerTest, TheGateFireRateReachesTheHeldGunsAnimatorAtOnce) {
  controller->SetState(GunState::Playing);
  shooting->UpgradeFireRateByGateValue(1.5f);
  EXPECT_FLOAT_EQ(GunAnimatorOf(*guns[0]).GetFloat("fireRate"), INITIAL_FIRE_RATE + 1.5f);
  shooting->UpgradeFireRateByGateValue(-3);
  EXPECT_FLOAT_EQ(shooting->GetFireRate(), INITIAL_FIRE_RATE - 1.5f) << "no lower bound";
  shooting->UpgradeRangeByGateValue(-20);
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE - 20);
  // Playing set again from Playing is not ignored as a repeat; it runs the reset again.
  controller->SetState(GunState::Playing);
  EXPECT_FLOAT_EQ(shooting->GetFireRate(), INITIAL_FIRE_RATE) << "every run starts from the start values";
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE);
}

// Has no SetUp of its own, so each test can change saved values or gun data before the first frame
// uses them.
class CapacityTest : public PlayerTest {};

TEST_F(CapacityTest, BoughtCapacityShapesTheGridAtSetUpWithoutAnimationOrFeedback) {
  // Saved before the player is built. Two extra columns and one extra row turn 1 x 1 into two rows
  // of three.
  Corvale::SaveManager::SaveManager::SaveValue<int>("widthCapacity", 2);
  Corvale::SaveManager::SaveManager::SaveValue<int>("heightCapacity", 1);
  BuildPlayer();
  Frames(1);
  Gun& gun = *controller->GetCurrentGun();
  ASSERT_EQ(gun.GetRowCount(), 2);
  ASSERT_EQ(gun.GetColumnCount(), 3);
  EXPECT_EQ(gun.GetBarrelList()[1][2]->GetTransform()->GetLocalPosition(), glm::vec3(2 * D, -D, 0));
  EXPECT_EQ(gun.barrels->GetLocalPosition(), glm::vec3(-D, 0.5f * D, 0));
  // Six barrels at 5 each. The parentheses matter: braces would make a list holding 6 and 5.
  EXPECT_EQ(gun.GetBarrelDamageList(), std::vector<int>(6, 5));
  EXPECT_EQ(powerView->totalPowerText->GetText(), "30");
  EXPECT_EQ(UpgradeEffects(), 0);
  EXPECT_EQ(UpgradeHaptics(), 0);
}

TEST_F(CapacityTest, AGunListThatNoExperienceReachesWarnsAndHoldsNothing) {
  BuildPlayer();
  // Raises the first gun's 0 to 10, so a start at 0 experience reaches no gun. It has to happen
  // before the first frame, which makes the choice.
  for (Gun* gun : guns) gun->GetGunData()->targetExp += 10;
  Frames(1);
  EXPECT_EQ(controller->GetCurrentGun(), nullptr);
  EXPECT_TRUE(log.Contains("GunController: no gun of gunList has a targetExp of 0 or less"));
  for (Gun* gun : guns) EXPECT_FALSE(gun->GetGameObject()->ActiveSelf());
}

}  // namespace
