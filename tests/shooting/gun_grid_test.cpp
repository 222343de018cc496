// The barrel grid: growing and shrinking in both directions, its centring, power sharing, powers from
// a list, colours by power, barrel creation and the revolver's magazine.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "shooting/revolver.h"
#include "tests/shooting/shooting_fixture.h"

namespace {

using Shooting::Testing::ShootingTest;

// The spacing between neighbouring barrels, handed to the gun data in SetUp. Column c sits at x =
// c * D and row r at y = -r * D, so rows grow downwards from the first barrel.
constexpr float D = 1.5f;

// Holds a single gun under a controller and a power view. The tests change the grid or its powers
// through the gun and compare what has to agree afterwards: the barrel list, the barrels alive in
// the scene and the total power text.
class GunGridTest : public ShootingTest {
 protected:
  void SetUp() override {
    barrelData = &MakeBarrelData(5);
    gunData = &MakeGunData(1, 0, D, BarrelTemplate(*barrelData));
    gun = MakeGun(*gunData, *barrelData);
    controller = MakeController({gun});
    powerView = MakePowerView(*controller);
    Frames(1);  // the controller's first frame puts it into Idle with this gun
  }

  /// Grows the fresh 1 x 1 gun to `rows` x `columns` at once.
  void Shape(int rows, int columns) {
    // Less one, because the gun already has a barrel in each direction. On a gun that has grown
    // before, this would add to its size instead of setting it.
    gun->SetBarrel(true, columns - 1, false);
    gun->SetBarrel(false, rows - 1, false);
  }

  // Counts in the scene, not in the gun's list, so a barrel dropped from the list but never
  // destroyed still shows.
  int LiveBarrels() { return static_cast<int>(Engine::FindObjectsOfType<Barrel>().size()); }

  BarrelData* barrelData = nullptr;
  GunData* gunData = nullptr;
  Gun* gun = nullptr;
  GunController* controller = nullptr;
  TotalPowerView* powerView = nullptr;
};

struct ResizeCase {
  const char* name;
  int rows, columns;
  bool isWidth;
  // Counts columns when isWidth is set and rows otherwise; a negative number takes them away.
  int value;
  int expectedRows, expectedColumns;
};

class GunResize : public GunGridTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(GunResize, KeepsTheGridRectangularCentredAndStartingAtTheInitialBarrel) {
  const ResizeCase& c = GetParam();
  Shape(c.rows, c.columns);
  gun->SetBarrel(c.isWidth, c.value, true);
  Frames(20);  // past the 0.2 s moves

  ASSERT_EQ(gun->GetRowCount(), c.expectedRows);
  ASSERT_EQ(gun->GetColumnCount(), c.expectedColumns);
  EXPECT_EQ(gun->GetBarrelCount(), c.expectedRows * c.expectedColumns);
  EXPECT_EQ(gun->GetBarrelList()[0][0], gun->initialBarrel);
  EXPECT_EQ(LiveBarrels(), c.expectedRows * c.expectedColumns);
  for (int r = 0; r < c.expectedRows; ++r) {
    ASSERT_EQ(static_cast<int>(gun->GetBarrelList()[r].size()), c.expectedColumns) << "row " << r;
    for (int col = 0; col < c.expectedColumns; ++col) {
      const glm::vec3 at = gun->GetBarrelList()[r][col]->GetTransform()->GetLocalPosition();
      EXPECT_NEAR(at.x, col * D, 1e-4f) << r << "," << col;
      EXPECT_NEAR(at.y, -r * D, 1e-4f) << r << "," << col;
    }
  }
  const glm::vec3 centre = gun->barrels->GetLocalPosition();
  // The grid is moved back by half its width: three columns span 2 * D, so it sits at -D and the
  // middle column lands on 0. For rows the sign turns, since they go down.
  EXPECT_NEAR(centre.x, -(c.expectedColumns - 1) * 0.5f * D, 1e-4f);
  EXPECT_NEAR(centre.y, (c.expectedRows - 1) * 0.5f * D, 1e-4f);
}

// When a direction is already at one, taking away from it cuts the other down to one as well: 3 x
// 1 less a column is 1 x 1, never an empty grid. The last case asks for five columns off three and
// ends the same way.
INSTANTIATE_TEST_SUITE_P(Grid, GunResize,
                         ::testing::Values(ResizeCase{"OneByOneGainsTwoColumns", 1, 1, true, 2, 1, 3},
                                           ResizeCase{"ThreeByTwoLosesItsBottomRow", 3, 2, false, -1, 2, 2},
                                           ResizeCase{"ThreeByOneLosingAColumnLosesItsRows", 3, 1, true, -1, 1, 1},
                                           ResizeCase{"OneByFourLosingARowLosesItsColumns", 1, 4, false, -1, 1, 1},
                                           ResizeCase{"TwoByTwoGainsTwoRows", 2, 2, false, 2, 4, 2},
                                           ResizeCase{"RemovingMoreThanThereIsStopsAtOneByOne", 2, 3, true, -5, 1, 1}),
                         Shooting::Testing::CaseName());

TEST_F(GunGridTest, OneByOneGainingTwoColumnsSitsAtZeroDAndTwoDWithTheGridAtMinusD) {
  gun->SetBarrel(true, 2, false);
  const auto& row = gun->GetBarrelList()[0];
  ASSERT_EQ(row.size(), 3u);
  EXPECT_FLOAT_EQ(row[0]->GetTransform()->GetLocalPosition().x, 0);
  EXPECT_FLOAT_EQ(row[1]->GetTransform()->GetLocalPosition().x, D);
  EXPECT_FLOAT_EQ(row[2]->GetTransform()->GetLocalPosition().x, 2 * D);
  EXPECT_FLOAT_EQ(gun->barrels->GetLocalPosition().x, -D);
}

TEST_F(GunGridTest, AnimatedChangesMoveTheGridOverATwoTenthsSecond) {
  Shape(3, 2);
  EXPECT_FLOAT_EQ(gun->barrels->GetLocalPosition().y, D);
  // Three rows are centred at D and two at 0.5 * D, so half the way is 0.75 * D.
  gun->SetBarrel(false, -1, true);
  Frames(6);  // 0.1 s: halfway, linearly
  EXPECT_NEAR(gun->barrels->GetLocalPosition().y, 0.75f * D, 0.05f * D);
  Frames(7);
  EXPECT_FLOAT_EQ(gun->barrels->GetLocalPosition().y, 0.5f * D);

  // A new barrel starts where the holder is and flies to its place.
  gun->SetBarrel(true, 1, true);
  Barrel* added = gun->GetBarrelList()[1][2].Get();
  // Read before a frame runs, while the barrel has not begun to move. It is a world position, to
  // match the holder's, whereas the target below is local to the grid.
  const glm::vec3 start = added->GetTransform()->GetPosition();
  EXPECT_NEAR(glm::length(start - gun->barrelsHolder->GetPosition()), 0, 1e-4f);
  Frames(13);
  EXPECT_NEAR(added->GetTransform()->GetLocalPosition().x, 2 * D, 1e-4f);
  EXPECT_NEAR(added->GetTransform()->GetLocalPosition().y, -D, 1e-4f);
}

TEST_F(GunGridTest, RemovedBarrelsAreDestroyedAtTheEndOfTheFrame) {
  Shape(2, 3);
  // A Ref turns false once its object is destroyed, which a plain pointer could not tell.
  Engine::Ref<Barrel> corner = gun->GetBarrelList()[1][2];
  gun->SetBarrel(true, -1, false);
  EXPECT_TRUE(corner) << "still there until the frame ends";
  Frames(1);
  EXPECT_FALSE(corner);
  EXPECT_EQ(LiveBarrels(), 4);
}

TEST_F(GunGridTest, EachStepRefreshesTheTotalPowerButAZeroStepDoesNothing) {
  Shape(1, 2);
  Frames(15);
  // A refresh would write a number over this text, so it shows even when the total itself has not
  // changed.
  powerView->totalPowerText->SetText("unchanged");
  const glm::vec3 before = gun->barrels->GetLocalPosition();
  gun->SetBarrel(true, 0, true);
  gun->SetBarrel(false, 0, false);
  EXPECT_EQ(powerView->totalPowerText->GetText(), "unchanged");
  EXPECT_EQ(gun->barrels->GetLocalPosition(), before);

  gun->SetBarrel(true, 1, false);
  EXPECT_EQ(powerView->totalPowerText->GetText(), "15");
}

TEST_F(GunGridTest, ClearAllBarrelsLeavesOnlyTheInitialBarrel) {
  Shape(3, 3);
  gun->ClearAllBarrels();
  ASSERT_EQ(gun->GetRowCount(), 1);
  ASSERT_EQ(gun->GetColumnCount(), 1);
  EXPECT_EQ(gun->GetBarrelList()[0][0], gun->initialBarrel);
  EXPECT_EQ(gun->barrels->GetLocalPosition(), glm::vec3(0.0f));
  // The eight others go only when the frame ends, so counting earlier would still find them.
  Frames(1);
  EXPECT_EQ(LiveBarrels(), 1);
}

struct ShareCase {
  const char* name;
  int rows, columns, value, expectedEach;
};

class PowerShare : public GunGridTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(PowerShare, SplitsByTruncatingDivisionAndRecolours) {
  const ShareCase& c = GetParam();
  Shape(c.rows, c.columns);
  gun->IncreaseBarrelsPower(c.value);
  for (const auto& row : gun->GetBarrelList()) {
    for (const auto& barrel : row) {
      EXPECT_EQ(barrel->GetPower(), 5 + c.expectedEach);
      EXPECT_EQ(barrel->GetColor(), barrelData->GetBarrelColor(5 + c.expectedEach));
    }
  }
  // The total is the sum of the barrels, so the remainder is lost: 7 over four barrels gives 4 x 6
  // = 24, not 27.
  EXPECT_EQ(powerView->totalPowerText->GetText(), std::to_string(c.rows * c.columns * (5 + c.expectedEach)));
}

// The division truncates towards zero: -7 over four takes 1 from each barrel, not 2, and 5 over
// six leaves them alone. 20 over two lifts each barrel from 5 to 15, out of red.
INSTANTIATE_TEST_SUITE_P(Grid, PowerShare,
                         ::testing::Values(ShareCase{"FiveOverSixAddsNothing", 2, 3, 5, 0},
                                           ShareCase{"SevenOverFourAddsOne", 2, 2, 7, 1},
                                           ShareCase{"MinusSevenOverFourTakesOne", 2, 2, -7, -1},
                                           ShareCase{"ThreeOverFourAddsNothing", 1, 4, 3, 0},
                                           ShareCase{"TwentyOverTwoCrossesAColourStep", 1, 2, 20, 10}),
                         Shooting::Testing::CaseName());

TEST_F(GunGridTest, DamagesFromAListWhilePlayingFillTheRestWithZero) {
  Shape(2, 2);
  controller->currentState = GunState::Playing;
  const std::vector<int> shortList{12, 3, 60};
  gun->SetBarrelDamages(&shortList);
  EXPECT_EQ(Powers(*gun), (std::vector<std::vector<int>>{{12, 3}, {60, 0}}));
  EXPECT_EQ(gun->GetBarrelList()[0][0]->GetColor(), GREEN);
  EXPECT_EQ(gun->GetBarrelList()[1][0]->GetColor(), BLUE);
  EXPECT_EQ(gun->GetBarrelList()[1][1]->GetColor(), RED) << "below every step: the first colour";
  EXPECT_EQ(gun->GetBarrelDamageList(), (std::vector<int>{12, 3, 60, 0}));
  EXPECT_EQ(gun->GetTotalPower(), 75);

  // A null list counts as an empty one, so all four barrels go to 0 rather than keeping their
  // powers.
  gun->SetBarrelDamages(nullptr);
  EXPECT_EQ(gun->GetBarrelDamageList(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(GunGridTest, DamagesWhileIdleAreTheBasePowerWhateverTheList) {
  Shape(1, 3);
  controller->currentState = GunState::Idle;
  const std::vector<int> list{40, 41, 42};
  // The list is long enough, yet in Idle each barrel gets 5 from the barrel data, and the colour
  // follows that 5, not the 42.
  gun->SetBarrelDamages(&list);
  EXPECT_EQ(gun->GetBarrelDamageList(), (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(gun->GetBarrelList()[0][2]->GetColor(), RED);
}

TEST_F(GunGridTest, BarrelsTakeTheBasePowerOnCreationUnlessCollectable) {
  Shape(1, 2);
  EXPECT_EQ(gun->GetBarrelList()[0][1]->GetPower(), 5);

  // Dormant, so that isCollectable and power are set before the barrel wakes. A barrel that is not
  // collectable takes the base power then, and the 55 would be lost.
  Engine::GameObject* pickupModel = Engine::GameObject::CreateDormant("PickupBarrel");
  Barrel* collectable = AddBarrel(pickupModel, *barrelData);
  collectable->isCollectable = true;
  collectable->power = 55;
  pickupModel->Wake();
  EXPECT_EQ(collectable->GetPower(), 55);
  EXPECT_EQ(collectable->GetColor(), BLUE);
}

TEST_F(GunGridTest, SetPowerDoesNotRecolourButIncreasePowerDoes) {
  controller->currentState = GunState::Playing;
  Barrel& barrel = *gun->initialBarrel;
  barrel.SetPower(20);
  EXPECT_EQ(barrel.GetPower(), 20);
  EXPECT_EQ(barrel.GetColor(), RED);
  // 20 + 30 = 50 lands exactly on the step for blue, and this call also makes up for the colour
  // SetPower left behind.
  barrel.IncreasePower(30);
  EXPECT_EQ(barrel.GetPower(), 50);
  EXPECT_EQ(barrel.GetColor(), BLUE);
}

struct ColorCase {
  int power;
  Engine::Color expected;
};

TEST(BarrelColorTest, TakesTheHighestStepAtOrBelowThePowerAndTheFirstBelowAll) {
  auto data = Engine::Asset::Make<BarrelData>();
  const Engine::Color first{1, 0, 0, 1}, second{0, 1, 0, 1}, third{0, 0, 1, 1};
  data->barrelProperties = {{1, first}, {10, second}, {50, third}};
  // 9 and 10, like 49 and 50, lie on either side of a step; 0 and -3 lie below the first step and
  // still get its colour.
  for (const ColorCase& c :
       {ColorCase{0, first}, ColorCase{1, first}, ColorCase{9, first}, ColorCase{10, second}, ColorCase{49, second},
        ColorCase{50, third}, ColorCase{5000, third}, ColorCase{-3, first}}) {
    EXPECT_EQ(data->GetBarrelColor(c.power), c.expected) << "power " << c.power;
  }
}

TEST(BarrelColorTest, AnEmptyTableWarnsAndStaysWhite) {
  Engine::LogCapture log;
  auto data = Engine::Asset::Make<BarrelData>("empty");
  EXPECT_EQ(data->GetBarrelColor(3), Engine::Color::White());
  EXPECT_TRUE(log.Contains("BarrelData 'empty': barrelProperties is empty"));
}

TEST_F(GunGridTest, ARevolverTurnsItsMagazineOneChamberPerShot) {
  GunData& revolverData = MakeGunData(2, 0, D, BarrelTemplate(*barrelData));
  auto* revolver = MakeGun<Revolver>(revolverData, *barrelData, "Revolver");
  revolver->magazine = Engine::GameObject::Create("Magazine", revolver->GetTransform())->GetTransform();
  // Eight chambers make one shot a turn of 360 / 8 = 45 degrees.
  revolver->bulletCount = 8;
  // Three turns asked for within one frame have to add up to 135. If each started from the angle
  // reached so far, the earlier ones would be lost.
  for (int shot = 0; shot < 3; ++shot) revolver->RotateMagazine();
  Frames(8);
  EXPECT_NEAR(revolver->magazine->GetLocalEulerAngles().z, 135, 0.01f);
  // Six more shots make 135 + 270 = 405 degrees, which reads back as 45.
  for (int shot = 0; shot < 6; ++shot) revolver->RotateMagazine();
  Frames(8);
  EXPECT_NEAR(revolver->magazine->GetLocalEulerAngles().z, 45, 0.01f) << "on past a full turn";
}

}  // namespace
