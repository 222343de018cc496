// Barrel pickups: power from shots, the model per gun, parking in a barrel area, and mounting on the
// gun's barrels.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/shooting/pickup_fixture.h"

namespace {

using Shooting::Testing::CaseName;
using Shooting::Testing::PickupTest;

// Follows a barrel pickup from being shot at on the road, through parking in a barrel area, to
// being mounted on the gun. TakeDamage raises its power, the area puts it into a slot, and the
// gun's CollectBarrel hands its power to a barrel and removes it. The pickup manager, where a test
// has one, switches the models of its pickups when the held gun changes. Spins, jumps and flights
// take time, so tests run frames before checking where things end up, and check immediate effects
// before any frame runs. Each test starts with a player already in play.
class BarrelPickupTest : public PickupTest {
 protected:
  void SetUp() override { BuildPlayingPlayer(); }
};

struct PowerCase {
  std::string name;
  int start;
  int maxPower;
  std::vector<int> hits;
  // Read by the same index as hits, so it needs at least one entry for each hit.
  std::vector<std::string> labels;  ///< after each hit
};

class PickupPowerTest : public BarrelPickupTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PickupPowerTest, ShotsRaiseThePowerUpToTheMaximumAndRecolourTheModel) {
  const PowerCase& c = GetParam();
  CollectableBarrel* pickup = MakePickup(c.start, c.maxPower);
  // The starting label is read only after a frame has run; later labels are read straight after
  // each hit, with no frame in between.
  Frames(1);
  EXPECT_EQ(pickup->barrelPowerText->GetText(), std::to_string(c.start));
  for (size_t i = 0; i < c.hits.size(); ++i) {
    pickup->TakeDamage(c.hits[i]);
    EXPECT_EQ(pickup->barrelPowerText->GetText(), c.labels[i]) << "after hit " << i + 1;
  }
  EXPECT_EQ(pickup->currentBarrel->GetColor(), barrelData->GetBarrelColor(pickup->GetPower()));
}

// In the first case 8 + 4 would be 12 but stops at 10, and another hit changes nothing. In the
// second, 5 + INT_MAX does not fit in an int, so the cap has to hold without forming that sum.
INSTANTIATE_TEST_SUITE_P(Hits, PickupPowerTest,
                         ::testing::Values(PowerCase{"CappedAtTen", 0, 10, {4, 4, 4, 4}, {"4", "8", "10", "10"}},
                                           PowerCase{"AHugeHitStopsAtTheCap", 5, 10, {INT_MAX}, {"10"}}),
                         CaseName());

TEST_F(BarrelPickupTest, ThePickupSpinsAboutTheVerticalAndComesToRestWhenReset) {
  CollectableBarrel* pickup = MakePickup(1, 10);
  Frames(60);  // one second: a quarter turn
  // The angle has no sign, so this checks how far the pickup turned, not which way. A frame is
  // worth 90 / 60 = 1.5 degrees, so the tolerance of 2 allows for one frame more or less.
  EXPECT_NEAR(glm::degrees(glm::angle(pickup->rotatableObject->GetLocalRotation())), 90, 2);
  pickup->ResetRotatableObject();
  Frames(20);
  EXPECT_NEAR(glm::angle(pickup->rotatableObject->GetLocalRotation()), 0, 1e-3f);
  // A reset that only turned the model back would pass the check above; another second shows that
  // the spin does not resume.
  Frames(60);
  EXPECT_NEAR(glm::angle(pickup->rotatableObject->GetLocalRotation()), 0, 1e-3f) << "the spin stays stopped";
}

TEST_F(BarrelPickupTest, TheLabelRisesOnTheBeltAndDropsBack) {
  CollectableBarrel* pickup = MakePickup(1, 10);
  // The starting height of 0.2 is neither of the two heights the call sets, so the test shows that
  // y is set outright to 0.75 or 0, not shifted or restored, while x and z are kept.
  pickup->barrelPowerCanvas->SetLocalPosition({0.3f, 0.2f, -0.4f});
  pickup->SetBarrelPowerCanvasPosition(true);
  EXPECT_EQ(pickup->barrelPowerCanvas->GetLocalPosition(), glm::vec3(0.3f, 0.75f, -0.4f));
  pickup->SetBarrelPowerCanvasPosition(false);
  EXPECT_EQ(pickup->barrelPowerCanvas->GetLocalPosition(), glm::vec3(0.3f, 0, -0.4f));
}

TEST_F(BarrelPickupTest, EachGunHasItsModelAndAGunWithoutOneShowsNoneWithAWarning) {
  CollectableBarrel* pickup = MakePickup(12, 20, 2);
  pickup->SetCurrentBarrel(1);
  EXPECT_FALSE(pickup->barrels[0]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(pickup->barrels[1]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(pickup->currentBarrel, pickup->barrels[1]);
  EXPECT_EQ(pickup->barrels[1]->GetColor(), barrelData->GetBarrelColor(12));

  // The index counts from 0 and the warning from 1, so index 2 is reported as gun 3. Both models
  // are hidden, yet currentBarrel keeps the last one, and the shot below still raises the power
  // from 12 to 13.
  pickup->SetCurrentBarrel(2);
  EXPECT_FALSE(pickup->barrels[0]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(pickup->barrels[1]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(pickup->currentBarrel, pickup->barrels[1]);
  EXPECT_TRUE(log.Contains("CollectableBarrel 'Pickup': no barrel model for gun 3"));
  pickup->TakeDamage(1);  // still works on the road
  EXPECT_EQ(pickup->GetPower(), 13);
}

TEST_F(BarrelPickupTest, TheManagerListsOnePickupPerFixtureAndSwitchesThemWithTheHeldGun) {
  // The manager stays dormant until the fixtures and pickups are in place, so it finds them when
  // it wakes.
  Engine::GameObject* managerObject = Engine::GameObject::CreateDormant("Pickups");
  auto* manager = managerObject->AddComponent<BarrelSpawnerManager>();
  std::vector<CollectableBarrel*> pickups;
  for (int i = 0; i < 2; ++i) {
    Engine::GameObject* fixture =
        Engine::GameObject::Create("Fixture" + std::to_string(i), managerObject->GetTransform());
    Engine::GameObject* stand = Engine::GameObject::Create("Stand", fixture->GetTransform());
    // The pickup sits two levels below its fixture, so finding it takes a search deeper than the
    // fixture's direct children.
    pickups.push_back(MakePickup(3, 10, 3, stand->GetTransform()));
  }
  // A pickup that is not under one of the manager's fixtures is not the manager's.
  CollectableBarrel* stray = MakePickup(3, 10, 3, nullptr, "Stray");
  managerObject->Wake();
  ASSERT_EQ(manager->GetCollectableBarrelList().size(), 2u);
  for (CollectableBarrel* pickup : pickups) EXPECT_EQ(pickup->currentBarrel, pickup->barrels[0]);

  controller->IncreaseTotalExp(100);  // the second gun
  for (CollectableBarrel* pickup : pickups) {
    EXPECT_EQ(pickup->currentBarrel, pickup->barrels[1]);
    EXPECT_FALSE(pickup->barrels[0]->GetGameObject()->ActiveSelf());
  }
  // The stray has a model for the second gun too, so keeping its old one shows that the switch
  // goes through the manager's list and not to every pickup in the scene.
  EXPECT_NE(stray->currentBarrel, stray->barrels[1]);
}

TEST_F(BarrelPickupTest, AFullAreaThrowsOutTheOldestPickupAndReusesItsSlotInTurn) {
  BarrelArea* area = MakeArea(3);
  Frames(1);
  // A Ref tests false once its object is destroyed, which lets the test ask about pickups that
  // were thrown out. A plain pointer would dangle.
  std::vector<Engine::Ref<CollectableBarrel>> pickups;
  for (int i = 0; i < 5; ++i) {
    // Power equals the pickup's number, so the list of powers at the end tells which pickups are
    // left and in what order.
    pickups.push_back(MakePickup(i + 1, 10, 1, nullptr, "Pickup" + std::to_string(i + 1)));
    area->AddCollectableBarrelToBarrelArea(pickups.back()->GetGameObject());
    Frames(40);  // the jump into the slot is over
  }
  const auto slot = [&](int i) { return area->barrelTargets->GetChild(i); };
  EXPECT_FALSE(pickups[0]) << "the fourth threw out the first";
  EXPECT_FALSE(pickups[1]) << "the fifth threw out the second";
  // Pickups 1 to 3 fill slots 0 to 2. The fourth then takes slot 0 from the first, and the fifth
  // takes slot 1 from the second, so slot 2 still holds the third.
  EXPECT_EQ(pickups[3]->GetTransform()->GetParent(), slot(0));
  EXPECT_EQ(pickups[4]->GetTransform()->GetParent(), slot(1));
  EXPECT_EQ(pickups[2]->GetTransform()->GetParent(), slot(2));
  EXPECT_EQ(pickups[4]->GetTransform()->GetLocalPosition(), glm::vec3(0.0f));
  pickups.push_back(MakePickup(6, 10, 1, nullptr, "Pickup6"));
  area->AddCollectableBarrelToBarrelArea(pickups.back()->GetGameObject());
  Frames(40);
  EXPECT_FALSE(pickups[2]) << "the sixth threw out the third";
  EXPECT_EQ(pickups[5]->GetTransform()->GetParent(), slot(2)) << "and took its slot, the next in turn";
  std::vector<int> parked;
  for (const auto& pickup : area->GetCollectableBarrelList()) parked.push_back(pickup->GetPower());
  EXPECT_EQ(parked, (std::vector<int>{4, 5, 6})) << "oldest first";
}

TEST_F(BarrelPickupTest, ASlotWithoutExactlyOneMarkerIsLeftOutWithAWarning) {
  BarrelArea* area = MakeArea(1);
  // The faulty slots are added before the first frame, in which the area checks its slots and
  // gives the warnings.
  Engine::GameObject::Create("Bare", area->barrelTargets.Get());
  Engine::GameObject* crowded = Engine::GameObject::Create("Crowded", area->barrelTargets.Get());
  Engine::GameObject::Create("Marker", crowded->GetTransform());
  Engine::GameObject::Create("Marker", crowded->GetTransform());
  Frames(1);
  EXPECT_TRUE(log.Contains("BarrelArea 'BarrelArea': slot 'Bare' needs exactly one marker child (it has 0)"));
  EXPECT_TRUE(log.Contains("BarrelArea 'BarrelArea': slot 'Crowded' needs exactly one marker child (it has 2)"));
  Engine::Ref<CollectableBarrel> first = MakePickup(4, 10);
  area->AddCollectableBarrelToBarrelArea(first->GetGameObject());
  // With one usable slot, the second pickup has to push out the first. Had either faulty slot been
  // counted, the second would have gone there and the first would have stayed.
  CollectableBarrel* second = MakePickup(5, 10);
  area->AddCollectableBarrelToBarrelArea(second->GetGameObject());
  Frames(1);
  EXPECT_EQ(second->GetTransform()->GetParent()->GetGameObject()->GetName(), "Slot0");
  EXPECT_FALSE(first) << "the one good slot is reused";
}

TEST_F(BarrelPickupTest, AnAreaWithoutSlotsWarnsAndParksNothing) {
  BarrelArea* area = MakeArea(0);
  Frames(1);
  CollectableBarrel* pickup = MakePickup(4, 10);
  area->AddCollectableBarrelToBarrelArea(pickup->GetGameObject());
  // The pickup must not be listed either, or a later collection would count one that was never
  // parked.
  EXPECT_TRUE(area->GetCollectableBarrelList().empty());
  EXPECT_TRUE(log.Contains("BarrelArea 'BarrelArea': no slot to park 'Pickup' in"));
}

struct MountCase {
  std::string name;
  std::vector<int> pickups;
  std::vector<int> barrels;
  std::vector<int> expected;
};

class MountTest : public BarrelPickupTest, public ::testing::WithParamInterface<MountCase> {};

TEST_P(MountTest, EachPickupReplacesTheWeakestBarrelBelowItElseTheLowest) {
  const MountCase& c = GetParam();
  // The pickups are worked through in order, each seeing the row the last one left. With 8 and 6
  // on {5, 3, 7}, 8 replaces the 3 to give {5, 8, 7}, then 6 replaces the 5 to give {6, 8, 7}.
  SetRow(c.barrels);
  std::vector<Engine::Ref<CollectableBarrel>> parked;
  for (int power : c.pickups) parked.emplace_back(MakePickup(power, 100));
  controller->GetCurrentGun()->CollectBarrel(parked);
  // No frame runs before this, so the damage list has to change within the call, not when the
  // pickups land.
  EXPECT_EQ(controller->GetCurrentGun()->GetBarrelDamageList(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Grids, MountTest,
                         ::testing::Values(MountCase{"TwoPickupsTakeTheWeakestInTurn", {8, 6}, {5, 3, 7}, {6, 8, 7}},
                                           MountCase{"AWeakerPickupLowersTheFirstLowest", {2}, {4, 4}, {2, 4}},
                                           MountCase{"NoWeakerBarrelDropsTheOnlyOne", {5}, {12}, {5}},
                                           MountCase{"EqualGapsGoToTheFirstInRowOrder", {9}, {3, 3}, {9, 3}}),
                         CaseName());

TEST_F(BarrelPickupTest, AMountedPickupFliesOntoItsBarrelColoursItAndGoesWithItsFixture) {
  Engine::GameObject* managerObject = Engine::GameObject::CreateDormant("Pickups");
  auto* manager = managerObject->AddComponent<BarrelSpawnerManager>();
  Engine::GameObject* fixture = Engine::GameObject::Create("Fixture", managerObject->GetTransform());
  const Engine::Ref<Engine::GameObject> fixtureRef(fixture);
  Engine::Ref<CollectableBarrel> pickup = MakePickup(30, 40, 3, fixture->GetTransform());
  // This link ties the fixture's life to the pickup's: mounting the pickup also destroys the
  // fixture, although by then the pickup has been moved out of it.
  pickup->barrelSpawner = fixture;
  managerObject->Wake();
  BarrelArea* area = MakeArea(1);
  Frames(1);
  area->AddCollectableBarrelToBarrelArea(pickup->GetGameObject());
  // Lets the jump into the slot finish, so that the flight to the gun starts from a parked pickup.
  Frames(40);

  Barrel* barrel = controller->GetCurrentGun()->GetBarrelList()[0][0].Get();
  const Engine::Color before = barrel->GetColor();
  // The checks up to the next frame step cover what the call does by itself: power, label,
  // colliders and parent change now, while the colour waits for the landing.
  controller->GetCurrentGun()->CollectBarrel(area->GetCollectableBarrelList());
  EXPECT_FALSE(area->GetComponent<Engine::BoxCollider>()->IsEnabled()) << "an area is collected once";
  EXPECT_EQ(barrel->GetPower(), 30) << "the power at once";
  EXPECT_EQ(powerView->totalPowerText->GetText(), "30");
  EXPECT_EQ(barrel->GetColor(), before) << "the colour when it lands";
  EXPECT_FALSE(pickup->barrelPowerCanvas->GetGameObject()->ActiveSelf());
  // As a child of the barrel, the pickup is carried along if the gun moves during the flight.
  EXPECT_EQ(pickup->GetTransform()->GetParent(), barrel->GetTransform());
  EXPECT_FALSE(pickup->GetComponent<Engine::BoxCollider>()->IsEnabled()) << "it takes no more shots";
  EXPECT_EQ(haptics->OneShots().back(), Engine::HapticType::Success);

  // Outlasts the flight. On landing the pickup and its fixture are gone, the manager no longer
  // lists the pickup, and the barrel has its new colour and one effect.
  Frames(35);
  EXPECT_FALSE(pickup);
  EXPECT_FALSE(fixtureRef);
  EXPECT_TRUE(manager->GetCollectableBarrelList().empty());
  EXPECT_EQ(barrel->GetColor(), barrelData->GetBarrelColor(30));
  EXPECT_EQ(BarrelUpEffects(), 1);
}

TEST_F(BarrelPickupTest, AMountWorksInASceneWithoutAPickupManager) {
  Engine::Ref<CollectableBarrel> pickup = MakePickup(20, 40);
  // Mounting drops a pickup from the manager's list when there is one. Here there is none, and
  // looking for it must neither fail nor create one.
  controller->GetCurrentGun()->CollectBarrel({pickup});
  Frames(35);
  EXPECT_FALSE(pickup);
  EXPECT_EQ(Engine::FindObjectOfType<BarrelSpawnerManager>(), nullptr) << "none was made on the way";
  EXPECT_EQ(controller->GetCurrentGun()->GetTotalPower(), 20);
}

}  // namespace
