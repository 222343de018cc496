// The player's contact chain: what enters the player's trigger meets the first case it matches, in the
// order money, conveyor items, barrel areas, bouncers, hexes, the finish.

#include <gtest/gtest.h>

#include <string>

#include "core/keys.h"
#include "runner/i_bounceable.h"
#include "shooting/i_collectable.h"
#include "shooting/i_transportable.h"
#include "tests/shooting/pickup_fixture.h"
#include "tests/support/live_camera.h"

namespace {

using Shooting::Testing::CaseName;
using Shooting::Testing::PickupTest;

// Counts, by kind, how often the fakes below were touched. The fakes on one object share an
// instance, so a contact that reaches two cases shows in two counters.
struct Touches {
  int collected = 0;
  int conveyed = 0;
  int bounced = 0;
};

class FakeCollectable : public Engine::Component, public CorvalePackages::HighScoreLevelEnding::ICollectable {
 public:
  void OnCollected() override { ++touches->collected; }
  // Has to be set before the contact, because OnCollected writes through it without a check; the
  // other two fakes work the same way.
  Touches* touches = nullptr;
};

class FakeTransportable : public Engine::Component, public Corvale::Conveyor::ITransportable {
 public:
  void MoveToConveyor() override { ++touches->conveyed; }
  // The interface asks for it, but these tests look only at the start of the move.
  void OnTransportationFinished() override {}
  Touches* touches = nullptr;
};

class FakeBounceable : public Engine::Component, public IBounceable {
 public:
  void PlayerBounceBack() override { ++touches->bounced; }
  Touches* touches = nullptr;
};

struct ContactCase {
  std::string name;
  // More than one flag may be set on an object, which is what puts the order of the chain to the
  // test.
  bool collectable, transportable, area, bounceable, finish;
  /// Which case ran: "collect", "convey", "area", "bounce", "finish" or "" for none.
  std::string expected;
};

class PlayerContactsTest : public PickupTest, public ::testing::WithParamInterface<ContactCase> {
 protected:
  void SetUp() override {
    BuildPlayingPlayer();
    levelEndCam = Engine::GameObject::Create("LevelEndCam")->AddComponent<Engine::VirtualCamera>();
    handler->allVistrelCameras.push_back({"levelEndCam", levelEndCam});
    // Off until a transition picks it, as the handler leaves every listed camera but the live one.
    levelEndCam->GetGameObject()->SetActive(false);
  }
  Engine::VirtualCamera* levelEndCam = nullptr;
};

TEST_P(PlayerContactsTest, EachObjectGetsOnlyTheFirstCaseItMatches) {
  const ContactCase& c = GetParam();
  Touches touches;
  // Dormant until its components, tag and slot are in place, so nothing wakes half built.
  Engine::GameObject* object = Engine::GameObject::CreateDormant("Touched");
  auto* collider = object->AddComponent<Engine::BoxCollider>();
  collider->SetIsTrigger(true);
  if (c.collectable) object->AddComponent<FakeCollectable>()->touches = &touches;
  if (c.transportable) object->AddComponent<FakeTransportable>()->touches = &touches;
  if (c.bounceable) object->AddComponent<FakeBounceable>()->touches = &touches;
  BarrelArea* area = nullptr;
  if (c.area) {
    area = object->AddComponent<BarrelArea>();
    Engine::GameObject* targets = Engine::GameObject::Create("Targets", object->GetTransform());
    Engine::GameObject::Create("Marker", Engine::GameObject::Create("Slot", targets->GetTransform())->GetTransform());
    area->barrelTargets = targets->GetTransform();
  }
  if (c.finish) object->SetTag(Keys::TAG_FINISH);
  object->Wake();
  Frames(1);
  // The pickup has power 9, so collecting the area leaves a trace in the gun's total as well.
  if (area) area->AddCollectableBarrelToBarrelArea(MakePickup(9, 10)->GetGameObject());

  // Called directly, so the contact happens here and not when physics next finds an overlap.
  controller->OnTriggerEnter(collider);
  // An area switches its collider off when it is collected, and that is the sign read here.
  const bool areaCollected = area && !collider->IsEnabled();
  const bool finished = Engine::Testing::LiveVirtualCamera() == levelEndCam;
  std::string ran;
  // Joins the cases that ran with a plus: if the chain went on after the conveyor item, the result
  // would read convey+area and name both.
  const auto note = [&ran](bool happened, const char* what) {
    if (happened) ran += ran.empty() ? what : std::string("+") + what;
  };
  note(touches.collected > 0, "collect");
  note(touches.conveyed > 0, "convey");
  note(areaCollected, "area");
  note(touches.bounced > 0, "bounce");
  note(finished, "finish");
  EXPECT_EQ(ran, c.expected);
  if (areaCollected) {
    // It is 9 and not 5 + 9 = 14: the mounted pickup takes the place of the base barrel.
    EXPECT_EQ(controller->GetCurrentGun()->GetTotalPower(), 9) << "the parked pickup is mounted";
  }
}

// The paired cases put two rivals on one object and expect the earlier one; the cases standing
// alone show that a later one is still reached when nothing comes before it.
INSTANTIATE_TEST_SUITE_P(
    Chain, PlayerContactsTest,
    ::testing::Values(ContactCase{"MoneyBeforeAnArea", true, false, true, false, false, "collect"},
                      ContactCase{"MoneyBeforeAConveyorItem", true, true, false, false, false, "collect"},
                      ContactCase{"AConveyorItemBeforeAnArea", false, true, true, false, false, "convey"},
                      ContactCase{"AConveyorItemBeforeABouncer", false, true, false, true, false, "convey"},
                      ContactCase{"AnAreaBeforeABouncer", false, false, true, true, false, "area"},
                      ContactCase{"AnAreaAlone", false, false, true, false, false, "area"},
                      ContactCase{"ABouncerBeforeTheFinish", false, false, false, true, true, "bounce"},
                      ContactCase{"TheFinishAlone", false, false, false, false, true, "finish"},
                      ContactCase{"AnythingElse", false, false, false, false, false, ""}),
    CaseName());

TEST_F(PlayerContactsTest, AnAreaIsCollectedOnceThoughThePlayerPassesItAgain) {
  BarrelArea* area = MakeArea(2);
  area->GetTransform()->SetPosition({0, 0, 20});
  Frames(1);
  area->AddCollectableBarrelToBarrelArea(MakePickup(20, 20)->GetGameObject());
  Frames(40);
  Engine::Transform* player = controller->GetTransform();
  // Moves the player into the area, so this time the contact comes from physics and not from a
  // direct call.
  player->SetPosition({0, 0, 20});
  Frames(40);
  EXPECT_EQ(controller->GetCurrentGun()->GetTotalPower(), 20);

  // The player has to leave first, since a trigger reports an entry only when the overlap begins
  // anew.
  player->SetPosition({0, 0, -20});
  Frames(5);
  // 40 is more than the 20 already mounted, so a second collection would show in the total.
  area->AddCollectableBarrelToBarrelArea(MakePickup(40, 40)->GetGameObject());
  Frames(40);
  player->SetPosition({0, 0, 20});
  Frames(40);
  EXPECT_EQ(controller->GetCurrentGun()->GetTotalPower(), 20) << "the area's trigger is off after the first time";
}

}  // namespace
