// Patrol movers: back and forth for ever from the first frame, or one move to the end marker when the
// trigger is entered by a collider of its layers; stopping; the layout tool that zeroes route parents.

#include "gates/patrol_object.h"

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "gates/patrol_obj_parent_child_pos_fixer.h"
#include "gates/patrol_trigger.h"
#include "tests/support/test_world.h"

namespace {

using CorvalePackages::IncrementalGate::PatrolObject;
using CorvalePackages::IncrementalGate::PatrolObjParentChildPosFixer;
using CorvalePackages::IncrementalGate::PatrolTrigger;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int PLAYER_LAYER = 8;

// Builds routes and counts the events their movers raise. The counters run for the whole test and
// are shared by all its routes, while `trigger` points at the latest one.
class PatrolObjectTest : public Engine::Testing::WorldTest {
 protected:
  /// A route under one parent: markers at x = `beginX` and x = `endX`, the mover at `startX`, and a
  /// trigger for the player's layer wired to StartMovement. Nothing has run a frame yet.
  PatrolObject* MakeRoute(bool loop, bool enabled, float startX, float beginX, float endX) {
    // Dormant until everything is wired. The mover reads its markers, flags and trigger when it
    // starts, and the listeners have to be in place before it can raise its first event, so Wake
    // comes last.
    Engine::GameObject* route = Engine::GameObject::CreateDormant("Route");
    route->GetTransform()->SetPosition({0, 0, 10});
    Engine::GameObject* mover = Engine::GameObject::Create("Mover", route->GetTransform());
    mover->GetTransform()->SetLocalPosition({startX, 0, 0});
    auto* patrol = mover->AddComponent<PatrolObject>();
    patrol->isPatrolLoopEnabled = loop;
    patrol->isMovementEnabled = enabled;
    patrol->patrolObj = mover->GetTransform();
    patrol->patrolBeginTr = Engine::GameObject::Create("Begin", route->GetTransform())->GetTransform();
    patrol->patrolBeginTr->SetLocalPosition({beginX, 0, 0});
    patrol->patrolEndTr = Engine::GameObject::Create("End", route->GetTransform())->GetTransform();
    patrol->patrolEndTr->SetLocalPosition({endX, 0, 0});
    patrol->beginRef = Engine::GameObject::Create("BeginRef", route->GetTransform())->GetTransform();
    patrol->endRef = Engine::GameObject::Create("EndRef", route->GetTransform())->GetTransform();
    Engine::GameObject* triggerObj = Engine::GameObject::Create("Trigger", route->GetTransform());
    triggerObj->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    trigger = triggerObj->AddComponent<PatrolTrigger>();
    // The mask has one bit per layer, so layer 8 is the value 256.
    trigger->triggerLayers = 1 << PLAYER_LAYER;
    trigger->onPatrolColliderTrigger.AddListener(Engine::Delegate<>(patrol, &PatrolObject::StartMovement));
    patrol->patrolTrigger = triggerObj;
    patrol->onMoveStarted.AddListener([this] { ++started; });
    patrol->onMoveLoopStepCompleted.AddListener([this] { ++legs; });
    patrol->onMoveStopped.AddListener([this] { ++stopped; });
    route->Wake();
    return patrol;
  }

  // The tests hand this collider straight to OnTriggerEnter, so no overlap in the physics world is
  // needed, only its layer.
  Engine::Collider* Visitor(int layer) {
    Engine::GameObject* object = Engine::GameObject::Create("Visitor");
    object->SetLayer(layer);
    return object->AddComponent<Engine::SphereCollider>();
  }

  // Measured within the route, so it compares directly with the marker positions given to
  // MakeRoute.
  static float X(const PatrolObject& patrol) { return patrol.patrolObj->GetLocalPosition().x; }

  PatrolTrigger* trigger = nullptr;
  int started = 0, legs = 0, stopped = 0;
};

TEST_F(PatrolObjectTest, ALoopMoverGoesToTheBeginMarkerFirstThenBackAndForthAtItsSpeed) {
  PatrolObject* patrol = MakeRoute(true, true, 1.5f, 0, 3);
  Frames(1);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(patrol->patrolTrigger->ActiveSelf()) << "a loop needs no trigger";
  EXPECT_FALSE(patrol->beginRef->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(patrol->endRef->GetGameObject()->ActiveSelf());
  Frames(15);  // 1.5 units at 6 per second: at the begin marker
  // The mover covers 6 / 60 = 0.1 units a frame, so the tolerance allows for being about one frame
  // off. The later checks allow a little more, as each turn can add to the offset.
  EXPECT_NEAR(X(*patrol), 0, 0.11f);
  Frames(15);  // a quarter of a 3-unit leg (0.5 s) toward the end
  // 15 frames at 0.1 units are 1.5 of the 3 units, half the leg.
  EXPECT_NEAR(X(*patrol), 1.5f, 0.25f);
  Frames(15);
  EXPECT_NEAR(X(*patrol), 3, 0.25f);
  // The approach to the begin marker counts as a leg of its own, and the run to the end marker is
  // the second.
  EXPECT_EQ(legs, 2);
  Frames(30);
  EXPECT_NEAR(X(*patrol), 0, 0.25f);
  EXPECT_EQ(legs, 3);
  EXPECT_EQ(started, 1) << "raised once per mover";
}

TEST_F(PatrolObjectTest, ALoopMoverStandingOnTheBeginMarkerWaitsOutAZeroLeg) {
  PatrolObject* patrol = MakeRoute(true, true, 0, 0, 3);
  // The first leg has no length, so its duration is zero. It must still complete and hand over to
  // the next one; the mover is then about 1.5 units along, and the bounds leave 0.6 on either
  // side.
  Frames(16);  // 0.25 s: half of the first real leg
  EXPECT_GT(X(*patrol), 0.9f);
  EXPECT_LT(X(*patrol), 2.1f);
  EXPECT_GE(legs, 1);
}

TEST_F(PatrolObjectTest, KillingThePatrolStopsItWhereItIs) {
  PatrolObject* patrol = MakeRoute(true, true, 0, 0, 3);
  Frames(10);
  patrol->KillPatrolAnims();
  // Read straight after the kill, with no frame between, so even one more step of the tween would
  // show.
  const float at = X(*patrol);
  Frames(30);
  EXPECT_FLOAT_EQ(X(*patrol), at);
}

TEST_F(PatrolObjectTest, AOneShotMoverWaitsForItsTriggerAndMovesOnceFromWhereItStands) {
  PatrolObject* patrol = MakeRoute(false, true, 1, -5, 3);
  Frames(1);
  // Never set by the test: the mover switches it on itself when it is not looping. This is why the
  // begin marker at -5 is pulled to 1, and the move covers the 2 units from 1 to 3 instead of 8.
  EXPECT_TRUE(patrol->beginPatrolFromSelfPos);
  EXPECT_TRUE(patrol->patrolTrigger->ActiveSelf());
  EXPECT_FLOAT_EQ(patrol->patrolBeginTr->GetLocalPosition().x, 1) << "the begin marker moves to the mover";
  Frames(30);
  EXPECT_FLOAT_EQ(X(*patrol), 1);

  trigger->OnTriggerEnter(Visitor(0));
  Frames(5);
  EXPECT_FLOAT_EQ(X(*patrol), 1) << "a collider of another layer does nothing";

  trigger->OnTriggerEnter(Visitor(PLAYER_LAYER));
  // The trigger turns off its collider and its object disappears, so a second visitor cannot start
  // the move again.
  EXPECT_FALSE(trigger->GetComponent<Engine::Collider>()->IsEnabled());
  EXPECT_FALSE(patrol->patrolTrigger->ActiveSelf());
  // The move takes a third of a second, 20 frames, which leaves five to spare.
  Frames(25);  // 2 units at 6 per second
  EXPECT_NEAR(X(*patrol), 3, 1e-4f);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(stopped, 1);
  // Only a loop reports legs; a single move reports its end through the stop event.
  EXPECT_EQ(legs, 0);

  patrol->StartMovement();  // already there: a zero move that ends again
  Frames(2);
  EXPECT_NEAR(X(*patrol), 3, 1e-4f);
  EXPECT_EQ(stopped, 2);
  // The second StartMovement ends with another stop but raises no second start, since the start is
  // raised once per mover.
  EXPECT_EQ(started, 1);
}

TEST_F(PatrolObjectTest, ADisabledMoverNeverMovesAndHidesItsTrigger) {
  for (bool loop : {true, false}) {
    PatrolObject* patrol = MakeRoute(loop, false, 1, 0, 3);
    Frames(1);
    EXPECT_FALSE(patrol->patrolTrigger->ActiveSelf());
    // Called directly, past the trigger, to show that the flag itself blocks the move and not just
    // the hidden trigger. Both modes are tried, and the count of starts below covers the two
    // routes together.
    patrol->StartMovement();
    Frames(30);
    EXPECT_FLOAT_EQ(X(*patrol), 1);
  }
  EXPECT_EQ(started, 0);
}

TEST(PatrolTriggerLayers, TheLayerIsTakenModuloThirtyTwo) {
  EXPECT_TRUE(PatrolTrigger::IsLayerMaskContainsLayer(1 << 8, 8));
  // 40 modulo 32 is 8, so layer 40 matches the bit of layer 8.
  EXPECT_TRUE(PatrolTrigger::IsLayerMaskContainsLayer(1 << 8, 40));
  EXPECT_FALSE(PatrolTrigger::IsLayerMaskContainsLayer(1 << 8, 7));
  // Layer 31 is the sign bit, so the mask is a negative number. The comparison must not expect a
  // positive result from the masking, or this layer would never match.
  EXPECT_TRUE(PatrolTrigger::IsLayerMaskContainsLayer(static_cast<int32_t>(0x80000000u), 31));
}

TEST_F(PatrolObjectTest, TheLayoutToolZeroesRouteParentsAndKeepsTheWorldLayout) {
  Engine::GameObject* level = Engine::GameObject::Create("Level");
  auto* fixer = level->AddComponent<PatrolObjParentChildPosFixer>();
  Engine::GameObject* route = Engine::GameObject::Create("Route", level->GetTransform());
  route->GetTransform()->SetLocalPosition({2.5f, 1, 7});
  Engine::GameObject* mover = Engine::GameObject::Create("Mover", route->GetTransform());
  mover->GetTransform()->SetLocalPosition({1, 0, 0});
  auto* patrol = mover->AddComponent<PatrolObject>();
  patrol->patrolBeginTr = Engine::GameObject::Create("Begin", route->GetTransform())->GetTransform();
  patrol->patrolEndTr = Engine::GameObject::Create("End", route->GetTransform())->GetTransform();
  patrol->patrolBeginTr->SetLocalPosition({-1, 0, 0});
  patrol->patrolEndTr->SetLocalPosition({3, 0, 2});
  // World positions are noted first because the tool changes the local ones: moving the route's x
  // from 2.5 to 0 has to be made up by adding 2.5 to each child.
  const glm::vec3 moverWorld = mover->GetTransform()->GetPosition();
  const glm::vec3 endWorld = patrol->patrolEndTr->GetPosition();

  fixer->FixEmAll();
  // Only x is zeroed; the route keeps its height and its distance along the level.
  EXPECT_EQ(route->GetTransform()->GetLocalPosition(), glm::vec3(0, 1, 7));
  EXPECT_EQ(mover->GetTransform()->GetPosition(), moverWorld);
  EXPECT_EQ(patrol->patrolEndTr->GetPosition(), endWorld);
  // -1 + 2.5 = 1.5: the marker took over the parent's offset and so stays where it was in the
  // world.
  EXPECT_FLOAT_EQ(patrol->patrolBeginTr->GetLocalPosition().x, 1.5f);
  ASSERT_EQ(fixer->patrolObjectTrList.size(), 1u);
  fixer->FixEmAll();  // listed once, and a zeroed parent stays put
  EXPECT_EQ(fixer->patrolObjectTrList.size(), 1u);
  EXPECT_EQ(mover->GetTransform()->GetPosition(), moverWorld);
}

}  // namespace
