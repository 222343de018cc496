// The conveyor belt: what rides it and how fast, boarding it, the machines that take things off into a
// barrel area, the belt's layout, and the sample components.

#include "conveyor/conveyor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conveyor/conveyor_generator.h"
#include "conveyor/conveyor_machine.h"
#include "conveyor/i_transportation_finished_listener.h"
#include "conveyor/sample_components.h"
#include "conveyor/transportable_element.h"
#include "engine/core/asset.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "shooting/barrel_area.h"
#include "shooting/collectable_barrel.h"
#include "tests/support/test_world.h"

namespace {

using Corvale::Conveyor::Conveyor;
using Corvale::Conveyor::ConveyorMachine;
using Corvale::Conveyor::TransportableElement;
using Engine::GameObject;

/// Stands in for a voxel block: it counts its finished calls and goes, as a block does.
class FinishCounter : public Engine::Component, public Corvale::Conveyor::ITransportationFinishedListener {
 public:
  // The count goes up before the object is destroyed. A test that wants to see the object gone
  // should hold it by Engine::Ref, since a raw pointer would dangle.
  void TransportableFinished() override {
    ++finished;
    Engine::Destroy(GetGameObject());
  }
  int finished = 0;
};

// The helpers build a belt, its machines, the items to carry and a parking area out of bare
// objects. MakeBelt has to come before MakeMachine and OnBelt, which both use the `belt` it
// stores. Objects are created dormant and woken once their fields are set, so components start
// with their final settings.
class ConveyorTest : public Engine::Testing::WorldTest {
 protected:
  static constexpr float BELT_X = 4;
  static constexpr float SECOND = 1.0f / 60.0f;

  /// A belt at x = 4 running along +z, its centre line a child, with its own material.
  Conveyor* MakeBelt(float speed) {
    GameObject* root = GameObject::CreateDormant("Belt");
    belt = root->AddComponent<Conveyor>();
    belt->conveyorSpeed = speed;
    GameObject* centre = GameObject::Create("Centre", root->GetTransform());
    // The centre line sits at x = 4 while items start on the road at x = 0, so an item's x tells
    // whether it has boarded.
    centre->GetTransform()->SetPosition({BELT_X, 0.5f, 0});
    belt->conveyorCenterRefTr = centre->GetTransform();
    material = Engine::Asset::Make<Engine::Material>("belt");
    belt->conveyorMat = material.get();
    root->Wake();
    return belt;
  }

  /// A machine on the belt at z, parking in `area` (may be null).
  ConveyorMachine* MakeMachine(float z, BarrelArea* area) {
    GameObject* object = GameObject::CreateDormant("Machine");
    object->GetTransform()->SetParent(belt->GetTransform(), false);
    object->GetTransform()->SetPosition({BELT_X, 0.5f, z});
    object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    auto* machine = object->AddComponent<ConveyorMachine>();
    machine->barrelArea = area;
    object->Wake();
    return machine;
  }

  /// A transportable at z on the road with a trigger; `power` >= 0 makes it a barrel pickup.
  TransportableElement* MakeItem(const std::string& name, float z, int power = -1) {
    GameObject* object = GameObject::CreateDormant(name);
    object->GetTransform()->SetPosition({0, 0.5f, z});
    object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    auto* element = object->AddComponent<TransportableElement>();
    if (power >= 0) {
      auto* pickup = object->AddComponent<CollectableBarrel>();
      pickup->barrelPower = power;
      pickup->maxPower = 100;
    }
    object->Wake();
    return element;
  }

  BarrelArea* MakeArea(int slots) {
    GameObject* root = GameObject::CreateDormant("Area");
    root->GetTransform()->SetPosition({0, 0, 80});
    root->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    auto* area = root->AddComponent<BarrelArea>();
    GameObject* targets = GameObject::Create("Targets", root->GetTransform());
    // Each slot gets a Marker child of its own, so a slot has one child before a barrel is parked
    // in it.
    for (int i = 0; i < slots; ++i)
      GameObject::Create("Marker",
                         GameObject::Create("Slot" + std::to_string(i), targets->GetTransform())->GetTransform());
    area->barrelTargets = targets->GetTransform();
    root->Wake();
    return area;
  }

  // The belt's list may hold references whose object has been destroyed. These compare unequal to
  // the transform of a living element, so they need no separate check.
  bool OnBelt(TransportableElement* element) const {
    for (const auto& riding : belt->conveyorElements)
      if (riding.Get() == element->GetTransform()) return true;
    return false;
  }

  Conveyor* belt = nullptr;
  std::unique_ptr<Engine::Material> material;
};

// The expected scroll is negative and five times the belt speed: a speed of 10 gives -50, and a
// stopped belt gives 0.
struct SpeedCase {
  std::string name;
  float speed;
  float metresInOneSecond;
  float scroll;
};

class BeltSpeedTest : public ConveyorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BeltSpeedTest, TheBeltCarriesAlongItsCentreLineAndScrollsItsTexture) {
  const SpeedCase& c = GetParam();
  // The belt has to exist before its centre line can be turned. A yaw of 90 degrees swings the
  // line's forward direction from +z to +x.
  MakeBelt(c.speed);
  // Turned to carry along +x, so that the direction comes from the centre line and not the world.
  belt->conveyorCenterRefTr->SetEulerAngles({0, 90, 0});
  GameObject* riding = GameObject::Create("Riding");
  riding->GetTransform()->SetPosition({BELT_X, 0.5f, 10});
  belt->AddElementToConveyor(riding->GetTransform());
  belt->AddElementToConveyor(riding->GetTransform());
  ASSERT_EQ(belt->conveyorElements.size(), 1u) << "no duplicates";
  // Sixty frames make one second of the test world's time, so the distance travelled equals the
  // speed in metres.
  Frames(60);
  // The item moves only along x and keeps its z of 10, which a belt that carried along the world's
  // +z would fail.
  EXPECT_NEAR(riding->GetTransform()->GetPosition().x, BELT_X + c.metresInOneSecond, 1e-3f);
  EXPECT_NEAR(riding->GetTransform()->GetPosition().z, 10, 1e-3f);
  const std::vector<float>* scroll = material->GetFloatArray(Conveyor::MAT_TEXTURE_SPEED_STR);
  ASSERT_NE(scroll, nullptr);
  EXPECT_FLOAT_EQ((*scroll)[0], c.scroll);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BeltSpeedTest,
                         ::testing::Values(SpeedCase{"Default", 10, 10, -50}, SpeedCase{"Stopped", 0, 0, 0}),
                         [](const auto& param) { return param.param.name; });

TEST_F(ConveyorTest, AnElementDestroyedOnTheBeltIsSkippedAndRemovingIsHarmless) {
  MakeBelt(10);
  GameObject* gone = GameObject::Create("Gone");
  GameObject* stays = GameObject::Create("Stays");
  belt->AddElementToConveyor(gone->GetTransform());
  belt->AddElementToConveyor(stays->GetTransform());
  // The object is destroyed without being taken off the belt first, so the belt is left with a
  // dead entry ahead of a living one and must still move the second.
  Engine::Destroy(gone);
  Frames(30);
  // Half a second at 10 a second is 5 units. The same number is expected again after the removal,
  // when another 30 frames must add nothing.
  EXPECT_NEAR(stays->GetTransform()->GetPosition().z, 5, 1e-3f);
  belt->RemoveElementFromConveyor(stays->GetTransform());
  // The second call asks for an element that is no longer on the list, which has to be accepted
  // quietly.
  belt->RemoveElementFromConveyor(stays->GetTransform());
  Frames(30);
  EXPECT_NEAR(stays->GetTransform()->GetPosition().z, 5, 1e-3f);
}

TEST_F(ConveyorTest, TheBeltFindsTheMachinesAmongItsDirectChildren) {
  MakeBelt(10);
  ConveyorMachine* first = MakeMachine(30, nullptr);
  GameObject* holder = GameObject::Create("Holder", belt->GetTransform());
  GameObject* deeper = GameObject::Create("Deeper", holder->GetTransform());
  // This machine is a grandchild of the belt, so a search through the whole hierarchy would return
  // two machines instead of one.
  deeper->AddComponent<ConveyorMachine>();
  Frames(1);
  ASSERT_EQ(belt->GetConveyorMachineList().size(), 1u);
  EXPECT_EQ(belt->GetConveyorMachineList()[0], first);
}

TEST_F(ConveyorTest, BoardingJumpsOnceOntoTheCentreLineAheadWithTheColliderOffInTheAir) {
  // A belt at speed 0 keeps the element where it lands, so the landing point can be compared
  // exactly.
  MakeBelt(0);
  TransportableElement* item = MakeItem("Block", 20);
  item->jumpDuration = 0.5f;
  int started = 0;
  item->onTransportationStart.AddListener([&started] { ++started; });
  item->MoveToConveyor();
  // The second call comes while the first jump is under way and must neither restart it nor raise
  // the start event again.
  item->MoveToConveyor();
  EXPECT_TRUE(item->IsTransportationStarted());
  EXPECT_FALSE(item->GetComponent<Engine::BoxCollider>()->IsEnabled());
  // Fifteen frames are the middle of the half-second jump. The 20 that follow take it to 35
  // frames, past the 30 it needs.
  Frames(15);
  EXPECT_GT(item->GetTransform()->GetPosition().y, 0.5f) << "in the air";
  EXPECT_FALSE(OnBelt(item));
  Frames(20);
  EXPECT_EQ(item->GetTransform()->GetPosition(), glm::vec3(BELT_X, 0.5f, 25));
  EXPECT_TRUE(item->GetComponent<Engine::BoxCollider>()->IsEnabled());
  EXPECT_TRUE(OnBelt(item));
  EXPECT_EQ(started, 1) << "one jump";
}

TEST_F(ConveyorTest, ACustomRotationTurnsTheObjectDuringTheJump) {
  MakeBelt(0);
  TransportableElement* item = MakeItem("Block", 20);
  item->useSelfRotOnConveyor = false;
  item->customRotOnConveyor = {0, 90, 0};
  item->MoveToConveyor();
  // The jump lasts a second by default, so 65 frames see it finished, and the yaw of 90 degrees
  // then has the object facing +x.
  Frames(65);
  const glm::vec3 forward = item->GetTransform()->GetForward();
  EXPECT_NEAR(forward.x, 1, 1e-3f);
  EXPECT_NEAR(forward.z, 0, 1e-3f);
}

TEST_F(ConveyorTest, APickupWithoutPowerNeverBoardsButOneWithPowerDoesWhenTheGunDrawsLevel) {
  MakeBelt(0);
  TransportableElement* empty = MakeItem("Empty", 5, 0);
  // Both barrels stand at z = 5 and differ only in power, so the power alone decides which one
  // boards.
  TransportableElement* charged = MakeItem("Charged", 5, 3);
  GameObject* gun = GameObject::CreateDormant("Player");
  gun->AddComponent<GunController>();
  gun->GetTransform()->SetPosition({0, 0, 4});
  // The controller's own first frame needs the whole player; only its position matters here.
  gun->GetComponent<GunController>()->SetEnabled(false);
  gun->Wake();
  Frames(2);
  EXPECT_FALSE(charged->IsTransportationStarted()) << "the gun is still behind it";
  // The gun is now exactly level with the barrels, which is enough; it need not have passed them.
  gun->GetTransform()->SetPosition({0, 0, 5});
  Frames(2);
  EXPECT_TRUE(charged->IsTransportationStarted());
  EXPECT_FALSE(empty->IsTransportationStarted());
  // A direct call is refused as well, so the power check covers both ways of boarding and not just
  // the gun's approach.
  empty->MoveToConveyor();
  EXPECT_FALSE(empty->IsTransportationStarted());
}

TEST_F(ConveyorTest, WithoutABeltAnElementWarnsOnceAndStaysWhereItIs) {
  // The item has power, so it is the absence of a belt that keeps it from boarding.
  TransportableElement* item = MakeItem("Lonely", 5, 3);
  item->MoveToConveyor();
  item->MoveToConveyor();
  Frames(60);
  EXPECT_FALSE(item->IsTransportationStarted());
  EXPECT_EQ(item->GetTransform()->GetPosition(), glm::vec3(0, 0.5f, 5));
  int warnings = 0;
  for (const Engine::LogEntry& entry : log.Entries())
    warnings += entry.message.find("TransportableElement 'Lonely': there is no conveyor belt") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // Looking for the belt must not create one as a side effect, or later callers would find a belt
  // with nothing set up.
  EXPECT_FALSE(Conveyor::IsPresent()) << "asking made no belt";
}

TEST_F(ConveyorTest, ABeltWithoutACentreLineSaysSoAndCarriesNothing) {
  GameObject* root = GameObject::CreateDormant("Belt");
  root->AddComponent<Conveyor>();
  root->Wake();
  TransportableElement* item = MakeItem("Block", 5);
  // A frame passes before boarding is tried, so the item has been through its own start and the
  // refusal comes from the belt having no centre line.
  Frames(1);
  item->MoveToConveyor();
  EXPECT_TRUE(log.Contains("Conveyor 'Belt': no conveyorCenterRefTr is set"));
  EXPECT_FALSE(item->IsTransportationStarted());
}

TEST_F(ConveyorTest, TheBeltCarriesAPickupAndABlockToOneMachineWhichParksOnlyThePickup) {
  MakeBelt(10);
  BarrelArea* area = MakeArea(2);
  ConveyorMachine* machine = MakeMachine(40, area);
  std::vector<std::string> taken;
  machine->onTransportableElementTriggered.Add([&taken](GameObject* object) { taken.push_back(object->GetName()); });
  TransportableElement* pickup = MakeItem("Pickup", 10, 6);
  // Boarding moves each element 5 units on, so the block lands at 19 and the pickup at 15. Both
  // jumps take equally long, so the block reaches the machine at 40 first.
  TransportableElement* block = MakeItem("Block", 14);
  auto* counter = block->GetGameObject()->AddComponent<FinishCounter>();
  int pickupFinished = 0;
  pickup->onTransportationFinished.AddListener([&pickupFinished] { ++pickupFinished; });
  Frames(1);
  // The block destroys itself when it is finished. The reference turns false at that point, while
  // `counter` would be left dangling and must not be used afterwards.
  const Engine::Ref<FinishCounter> blockCounter(counter);
  pickup->MoveToConveyor();
  block->MoveToConveyor();
  Frames(240);  // a second's jump, then 25 units of belt at 10 a second, with time to spare

  EXPECT_EQ(taken, (std::vector<std::string>{"Block", "Pickup"})) << "the block boarded further ahead";
  EXPECT_EQ(pickupFinished, 1);
  EXPECT_FALSE(blockCounter) << "the block went with its finished event";
  // The block may leave a dead entry in the belt's list, so either an empty list or a dead first
  // entry is accepted.
  EXPECT_TRUE(belt->conveyorElements.empty() || !belt->conveyorElements[0]);
  EXPECT_EQ(pickup->GetTransform()->GetParent(), area->barrelTargets->GetChild(0));
  const auto& parked = area->GetCollectableBarrelList();
  ASSERT_EQ(parked.size(), 1u) << "only the pickup is parked";
  EXPECT_EQ(parked[0]->GetGameObject(), pickup->GetGameObject());
  // The pickup is by now a child of the slot, so a local position of zero means it rests exactly
  // on it.
  EXPECT_EQ(pickup->GetTransform()->GetLocalPosition(), glm::vec3(0.0f)) << "the jump into the slot is over";
}

TEST_F(ConveyorTest, AMachineWithoutAnAreaStillTakesObjectsOffTheBelt) {
  MakeBelt(10);
  MakeMachine(30, nullptr);
  TransportableElement* pickup = MakeItem("Pickup", 10, 6);
  Frames(1);
  EXPECT_TRUE(log.Contains("ConveyorMachine 'Machine': no barrelArea is set"));
  pickup->MoveToConveyor();
  // Three seconds cover the one-second jump to z = 15 and the 15 units from there to the machine,
  // which take 1.5 s.
  Frames(180);
  EXPECT_FALSE(OnBelt(pickup));
  // The stopping place depends on where the colliders first touch, so it is measured and not
  // computed. What counts is that another 30 frames do not change it.
  const float stoppedAt = pickup->GetTransform()->GetPosition().z;
  Frames(30);
  EXPECT_FLOAT_EQ(pickup->GetTransform()->GetPosition().z, stoppedAt);
}

TEST_F(ConveyorTest, TheBeltIsLaidByTheRoadRuleWithItsOwnEndOffset) {
  GameObject* part = GameObject::CreateTemplate("BeltPart");
  GameObject* root = GameObject::CreateDormant("BeltLayout");
  auto* generator = root->AddComponent<Corvale::Conveyor::ConveyorGenerator>();
  GameObject* start = GameObject::Create("StartPoint", root->GetTransform());
  start->GetTransform()->SetLocalPosition({BELT_X, 0, 10});
  // The end object is not a child of the layout, so the generator has to place it in the world
  // through its reference.
  GameObject* end = GameObject::Create("BeltEnd");
  generator->generateOnStart = true;
  generator->roadPrefab = part;
  generator->roadStartPointTr = start->GetTransform();
  generator->roadCount = 3;
  generator->dstBetweenRoadParts = 20;
  generator->endObjTr = end->GetTransform();
  generator->endObjOffSet = 5;
  root->Wake();
  std::vector<float> z;
  // The start point is also a child of the layout, so the parts are picked out by the name of
  // their template.
  for (Engine::Transform* child : root->GetTransform()->Children())
    if (child->GetGameObject()->GetName() == "BeltPart") z.push_back(child->GetLocalPosition().z);
  EXPECT_EQ(z, (std::vector<float>{10, 30, 50}));
  // The last part is at 10 + 2 * 20 = 50, and the end offset of 5 brings the end object to 55. Its
  // x comes from the start point.
  EXPECT_EQ(end->GetTransform()->GetPosition(), glm::vec3(BELT_X, 0, 55));
}

TEST_F(ConveyorTest, TheSampleComponentsLogTakenObjectsRemoveFinishedOnesAndBoardWhatTheWalkerBumps) {
  MakeBelt(10);
  ConveyorMachine* machine = MakeMachine(40, nullptr);
  GameObject* logger = GameObject::CreateDormant("Logger");
  logger->AddComponent<Corvale::Conveyor::ConveyorMachineTest>()->connectedMachine = machine;
  logger->Wake();
  TransportableElement* item = MakeItem("Crate", 8);
  auto* remover = item->GetGameObject()->AddComponent<Corvale::Conveyor::TransportableTest>();
  // This adds a listener as an entry naming a component and its method, in place of a lambda, so
  // the method has to be found by that name when the event is raised.
  item->onTransportationFinished.calls.push_back({remover, "OnTransportationFinished", {}});
  const Engine::Ref<TransportableElement> itemRef(item);

  GameObject* walker = GameObject::CreateDormant("Walker");
  auto* body = walker->AddComponent<Engine::BoxCollider>();
  body->SetIsTrigger(true);
  walker->AddComponent<Corvale::Conveyor::DummyCharacter>();
  walker->Wake();
  Frames(60);
  EXPECT_NEAR(walker->GetTransform()->GetPosition().z, 7, 0.2f) << "it walks at 7 a second";
  // Four more seconds cover the crate's one-second jump from 8 to 13 and the 27 units to the
  // machine at 40, which take about 2.7 s.
  Frames(240);
  EXPECT_TRUE(log.Contains("Transportable element 'Crate' has been proceed"));
  EXPECT_FALSE(itemRef) << "the finished event removed it";

  logger->SetActive(false);
  TransportableElement* second = MakeItem("Second", 38);
  second->MoveToConveyor();
  Frames(120);
  EXPECT_FALSE(log.Contains("Transportable element 'Second'")) << "a disabled logger has let go of its machine";
}

}  // namespace
