// Fast movers against thin triggers: every way of moving, many movers among many triggers (the
// broadphase supplies the candidates), the colliders of compound parts, turning movers and teleports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

constexpr float SPEED = 60.0f;  // 1.2 units per step against walls 0.2 deep

/// Every collider that entered this object's triggers or colliders, in order.
class EnterLog : public Component {
 public:
  std::vector<Collider*> others;
  void OnTriggerEnter(Collider* other) override { others.push_back(other); }
};

enum class Shot { MovedByCode, MovedByCodeNoBody, MovedByCodeThenSynced, Impulse, SolidByImpulse, PushedFromRest };

struct FastCase {
  const char* name;
  Shot shot;
  float wallZ = 10.5f;
  int shotLayer = 0, wallLayer = 0;
  int enters = 1;
};

class FastProjectile : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastProjectile, MeetsAThinWallItCrossesBetweenSteps) {
  const FastCase& c = GetParam();
  const bool solid = c.shot == Shot::SolidByImpulse;
  const bool byCode =
      c.shot == Shot::MovedByCode || c.shot == Shot::MovedByCodeNoBody || c.shot == Shot::MovedByCodeThenSynced;
  GameObject* wall = Object("wall", {0, 0, c.wallZ}, c.wallLayer);
  Box(wall, {4, 4, 0.2f}, !solid);
  ContactRecorder* wallLog = Record(wall);
  GameObject* shot = Object("shot", {0, 0, 0}, c.shotLayer);
  Sphere(shot, 0.05f, !solid);
  if (c.shot == Shot::MovedByCode || c.shot == Shot::MovedByCodeThenSynced) Body(shot, true);
  if (!byCode) {
    Rigidbody* body = Body(shot, false, false);
    if (c.shot == Shot::PushedFromRest)
      // All its speed comes during the first step, which Bullet's prediction from rest knows nothing of.
      body->AddForce({0, 0, SPEED / STEP}, ForceMode::Acceleration);
    else
      body->AddForce({0, 0, SPEED * body->GetMass()}, ForceMode::Impulse);
  }
  for (int i = 1; i <= 20; ++i) {
    if (byCode) {
      shot->GetTransform()->SetPosition({0, 0, SPEED * STEP * static_cast<float>(i)});
      if (c.shot == Shot::MovedByCodeThenSynced) PhysicsWorld::Current().SyncTransforms();
    }
    Steps(1);
  }
  EXPECT_EQ(wallLog->enters, c.enters);
  if (solid) {
    EXPECT_LT(shot->GetTransform()->GetPosition().z, c.wallZ) << "a solid shot must not tunnel through";
  } else {
    EXPECT_EQ(wallLog->exits, c.enters);
    EXPECT_GT(shot->GetTransform()->GetPosition().z, 20.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, FastProjectile,
    ::testing::Values(FastCase{"MovedByCode", Shot::MovedByCode},
                      FastCase{"MovedByCodeNoBody", Shot::MovedByCodeNoBody},
                      // Synced early (as before a raycast), the move is still swept whole at the step.
                      FastCase{"MovedByCodeThenSynced", Shot::MovedByCodeThenSynced},
                      FastCase{"TriggerByImpulse", Shot::Impulse}, FastCase{"SolidByImpulse", Shot::SolidByImpulse},
                      // From z = 0 to 1.2 in the first step, through a wall at 0.5 .. 0.7.
                      FastCase{"TriggerPushedFromRest", Shot::PushedFromRest, 0.6f},
                      // Projectile (12) never meets IgnoreProjectile (11), also not along the way.
                      FastCase{"LayerThatMayNotMeet", Shot::MovedByCode, 10.5f, 12, 11, 0},
                      FastCase{"LayerThatMayNotMeetPushedFromRest", Shot::PushedFromRest, 0.6f, 12, 11, 0}),
    CaseName());

TEST_F(PhysicsTest, ManyShotsAmongManyGatesEnterExactlyTheGatesOnTheirPaths) {
  // Gates 4 wide and 0.2 deep every 8 units along z, in lanes at x = -6, 0 and 6: x = +-3 is open road.
  constexpr int ROWS = 12, SHOTS = 60, STEPS = 40;
  constexpr float LANES[] = {-6.0f, 0.0f, 6.0f};
  constexpr float OFFSETS[] = {-1.5f, 3.0f, 0.4f, -3.0f, 1.9f};  // from the centre lane; +-3 is between lanes
  constexpr float STEP_LENGTHS[] = {0.9f, 1.2f, 1.5f, 2.1f, 3.3f};
  Layers::SetCollide(12, 12, false);
  std::vector<ContactRecorder*> gates;
  for (int row = 1; row <= ROWS; ++row)
    for (float lane : LANES) {
      GameObject* gate = Object("gate", {lane, 0, 8.0f * static_cast<float>(row)});
      Box(gate, {4, 2, 0.2f}, true);
      gates.push_back(Record(gate));
    }
  struct Flight {
    GameObject* shot;
    float stepLength;
    int expected;
  };
  std::vector<Flight> flights;
  for (int i = 0; i < SHOTS; ++i) {
    const float radius = i % 2 ? 0.05f : 0.1f;
    const glm::vec3 start{OFFSETS[i % 5] + LANES[(i / 5) % 3], 0.3f * static_cast<float>(i % 4) - 0.45f,
                          0.3f + 0.05f * static_cast<float>(i)};
    const float length = STEP_LENGTHS[(i / 3) % 5];
    GameObject* shot = Object("shot", start, 12);
    Sphere(shot, radius, true);
    const bool byVelocity = i % 3 == 0;
    Rigidbody* body = Body(shot, !byVelocity, false);
    if (byVelocity) body->SetVelocity({0, 0, length / STEP});
    Record(shot);
    // Touching a gate means coming within radius + contact offset of its box.
    const float reach = radius + PhysicsWorld::Current().GetSettings().contactOffset;
    const float end = start.z + length * STEPS;
    const float lateral = std::abs(start.x - std::round(start.x / 6.0f) * 6.0f);
    ASSERT_GT(std::abs(lateral - (2.0f + reach)), 0.05f) << "shot " << i << " grazes a gate's side";
    int expected = 0;
    for (int row = 1; row <= ROWS && lateral < 2.0f + reach; ++row) {
      const float near = 8.0f * static_cast<float>(row) - 0.1f - reach;
      ASSERT_GT(std::abs(end - near), 0.05f) << "shot " << i << " stops at a gate's face";
      if (end > near) ++expected;
    }
    flights.push_back({shot, length, expected});
  }
  int queries = 0;
  for (int step = 1; step <= STEPS; ++step) {
    for (const Flight& flight : flights)
      if (flight.shot->GetComponent<Rigidbody>()->IsKinematic())
        flight.shot->GetTransform()->Translate({0, 0, flight.stepLength}, Space::World);
    Steps(1);
    queries += PhysicsWorld::Current().GetLastStepStats().sweepQueries;
  }
  int gateEnters = 0, shotEnters = 0;
  for (const ContactRecorder* gate : gates) gateEnters += gate->enters;
  for (size_t i = 0; i < flights.size(); ++i) {
    const int enters = flights[i].shot->GetComponent<ContactRecorder>()->enters;
    EXPECT_EQ(enters, flights[i].expected) << "shot " << i;
    shotEnters += enters;
  }
  EXPECT_EQ(gateEnters, shotEnters);
  EXPECT_GT(shotEnters, SHOTS) << "most shots fly through several gates";
  EXPECT_EQ(queries, 0) << "steady flights stay inside the bounds Bullet was given: no sweep needs its own query";
}

TEST_F(PhysicsTest, SweepsTellTheCollidersOfCompoundPartsApart) {
  // A mover with two spheres side by side: a narrow gate on the left, then one object with two thin
  // boxes close enough together to be crossed in one step.
  GameObject* mover = Object("mover", {0, 0, 0});
  SphereCollider* left = Sphere(mover, 0.05f, true);
  left->SetCenter({-1, 0, 0});
  SphereCollider* right = Sphere(mover, 0.05f, true);
  right->SetCenter({1, 0, 0});
  Body(mover, true);
  auto* moverLog = mover->AddComponent<EnterLog>();
  GameObject* narrow = Object("narrow", {-1, 0, 5.5f});
  BoxCollider* narrowBox = Box(narrow, {1, 1, 0.2f}, true);
  auto* narrowLog = narrow->AddComponent<EnterLog>();
  GameObject* pair = Object("pair", {0, 0, 10});
  BoxCollider* first = Box(pair, {4, 1, 0.1f}, true);
  BoxCollider* second = Box(pair, {4, 1, 0.1f}, true);
  second->SetCenter({0, 0, 0.5f});
  auto* pairLog = pair->AddComponent<EnterLog>();
  for (int i = 1; i <= 12; ++i) {
    mover->GetTransform()->SetPosition({0, 0, SPEED * STEP * static_cast<float>(i)});
    Steps(1);
  }
  EXPECT_EQ(narrowLog->others, std::vector<Collider*>{left});
  std::vector<Collider*> pairOthers = pairLog->others, moverOthers = moverLog->others;
  std::sort(pairOthers.begin(), pairOthers.end());
  std::sort(moverOthers.begin(), moverOthers.end());
  std::vector<Collider*> expectedPair{left, left, right, right};
  std::vector<Collider*> expectedMover{narrowBox, first, first, second, second};
  std::sort(expectedPair.begin(), expectedPair.end());
  std::sort(expectedMover.begin(), expectedMover.end());
  EXPECT_EQ(pairOthers, expectedPair);
  EXPECT_EQ(moverOthers, expectedMover);
}

class TurningBar : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TurningBar, SweepsWhatItPassesMidTurn) {
  // A bar 4 long turns from -45 to +45 degrees about y while it moves 0.2 along z: at the start and the
  // end its tips are at x = 1.42, half way through the turn they reach x = 2, past the target at 1.8.
  GameObject* bar = Object("bar", {0, 0, 0});
  bar->GetTransform()->SetEulerAngles({0, -45, 0});
  Box(bar, {4, 0.1f, 0.1f}, GetParam());
  Body(bar, true);
  GameObject* target = Object("target", {1.8f, 0, 0.1f});
  Sphere(target, 0.1f, true);
  ContactRecorder* targetLog = Record(target);
  Steps(1);
  bar->GetTransform()->SetPosition({0, 0, 0.2f});
  bar->GetTransform()->SetEulerAngles({0, 45, 0});
  Steps(2);
  EXPECT_EQ(targetLog->enters, 1);
  EXPECT_EQ(targetLog->exits, 1);
}

INSTANTIATE_TEST_SUITE_P(Bars, TurningBar, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Trigger" : "Solid"; });

// Two fast movers in one step: whether they meet depends on where both are at the same moment, so
// each is swept in its motion relative to the other.
struct CrossingCase {
  const char* name;
  glm::vec3 fromA, toA, fromB, toB;
  int enters;
  /// Their motion relative to each other keeps them apart so plainly that Bullet never pairs them.
  bool neverPaired = false;
};

class CrossingMovers : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingMovers, MeetOnlyWhereTheirPathsDoAtTheSameTime) {
  const CrossingCase& c = GetParam();
  GameObject* a = Object("a", c.fromA);
  Sphere(a, 0.25f, true);
  Body(a, true);
  ContactRecorder* aLog = Record(a);
  GameObject* b = Object("b", c.fromB);
  Sphere(b, 0.25f, true);
  Body(b, true);
  Steps(1);
  ASSERT_EQ(aLog->enters, 0) << "they start apart";
  a->GetTransform()->SetPosition(c.toA);
  b->GetTransform()->SetPosition(c.toB);
  Steps(1);
  if (c.neverPaired) {
    EXPECT_EQ(PhysicsWorld::Current().GetLastStepStats().broadphasePairs, 0);
  }
  Steps(2);
  EXPECT_EQ(aLog->enters, c.enters);
  EXPECT_EQ(aLog->exits, c.enters);
  EXPECT_EQ(aLog->stays, 0) << "apart again at the end of the step";
}

INSTANTIATE_TEST_SUITE_P(Paths, CrossingMovers,
                         ::testing::Values(
                             // Head-on through each other: each ends where the other's path began.
                             CrossingCase{"HeadOn", {0, 0, -2}, {0, 0, 2}, {0, 0, 2}, {0, 0, -2}, 1},
                             // In one lane, the one behind faster but never catching up: the front one's path runs
                             // through where the chaser ends.
                             CrossingCase{"Chasing", {0, 0, -2}, {0, 0, 1}, {0, 0, 0}, {0, 0, 4}, 0, true},
                             // The one behind passes through the other within the step.
                             CrossingCase{"Overtaking", {0, 0, -2}, {0, 0, 2.5f}, {0, 0, 0}, {0, 0, 1}, 1},
                             // One behind the other at one speed, as shots in a stream: each one's bounds over
                             // the step take in the other's, but seen from either the other stands still.
                             CrossingCase{
                                 "OneBehindTheOtherAtOneSpeed", {0, 0, -2}, {0, 0, 2}, {0, 0, -1}, {0, 0, 3}, 0, true},
                             // Across each other's paths, one at the crossing before the other: never closer than 0.89,
                             // though one passes right through where the other ends.
                             CrossingCase{"CrossingAtDifferentTimes", {-2, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0, 0, 0}, 0},
                             // The same crossing at the same time.
                             CrossingCase{"CrossingTogether", {-2, 0, 0}, {2, 0, 0}, {0, 0, -2}, {0, 0, 2}, 1}),
                         CaseName());

TEST_F(PhysicsTest, TeleportIsNotSweptThroughWhatLiesBetween) {
  GameObject* wall = Object("wall", {0, 0, 50});
  Box(wall, {4, 4, 0.2f}, true);
  ContactRecorder* wallLog = Record(wall);
  GameObject* runner = Object("runner", {0, 0, 100});
  Sphere(runner, 0.5f, true);
  Body(runner, true);
  Steps(1);
  runner->GetTransform()->SetPosition({0, 0, 0});  // back to the start of the road
  Steps(2);
  EXPECT_EQ(wallLog->enters, 0);
}

}  // namespace
}  // namespace Engine::Testing
