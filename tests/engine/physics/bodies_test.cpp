// Bodies under Bullet: settling stacks with frozen axes, explosions, solid contacts, body settings.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

// Movement along y is all that is left free, so a block held this way can drop straight down but
// cannot drift or tip.
constexpr auto VOXEL_HOLD = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                            RigidbodyConstraints::FreezeRotation;

/// Frees a block the way a voxel wall does: the block falls, then whatever sits above it is freed too.
void FreeUpwards(Rigidbody* block) {
  block->SetIsKinematic(false);
  RaycastHit hit;
  const glm::vec3 from = block->GetPosition();
  // The ray starts at the centre of the block just freed and must pass out of it to find the next.
  // The climb ends where nothing is hit, where the hit has no body, or at a body that is already
  // dynamic.
  if (PhysicsWorld::Current().Raycast(from, {0, 1, 0}, hit, 2000.0f))
    if (Rigidbody* above = hit.rigidbody; above && above->IsKinematic()) FreeUpwards(above);
}

TEST_F(PhysicsTest, FreeingTheBottomOfAFrozenStackLetsTheRestSettleOnWhatIsBelow) {
  GameObject* ground = Object("ground", {0, -0.5f, 0}, 9);
  // The ground's top is at y = 0 and the unit blocks are centred at 0.5, 1.5, 2.5 and 3.5, so they
  // touch without a gap or an overlap.
  Box(ground, {10, 1, 10});
  std::vector<Rigidbody*> blocks;
  for (int i = 0; i < 4; ++i) {
    GameObject* block = Object("block" + std::to_string(i), {0.25f, 0.5f + i, -0.5f});
    Box(block, {1, 1, 1});
    Rigidbody* body = Body(block, true);
    body->SetConstraints(VOXEL_HOLD);
    blocks.push_back(body);
  }
  Steps(10);
  for (int i = 0; i < 4; ++i) ASSERT_FLOAT_EQ(blocks[i]->GetPosition().y, 0.5f + i) << "kinematic blocks hold";

  // The bottom block is shot out: free of every constraint, flying back, on a layer of its own.
  Rigidbody* shot = blocks[0];
  shot->GetGameObject()->SetLayer(11);
  // Without collisions between these two layers, the shot block can leave without pushing or
  // dragging bodies on layer 0.
  Layers::SetCollide(11, 0, false);
  shot->SetConstraints(RigidbodyConstraints::None);
  shot->SetIsKinematic(false);
  // The velocity is set after the body has become dynamic, since a kinematic body does not fly by
  // its velocity.
  shot->SetVelocity({0, 0, -8});
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Current().Raycast(shot->GetPosition(), {0, 1, 0}, hit, 2000.0f));
  ASSERT_EQ(hit.rigidbody, blocks[1]) << "the ray starts inside the shot block and must not stop there";
  // The climb frees block 1 first and then 2 and 3, each found by the ray from the one below.
  FreeUpwards(blocks[1]);

  // These are 3 s in steps of 0.02 s. Falling one place takes about 0.45 s, and the rest of the
  // time lets the stack settle.
  Steps(150);
  for (int i = 1; i < 4; ++i) {
    const glm::vec3 at = blocks[i]->GetPosition();
    // Block 3, for example, goes from 3.5 to 2.5.
    EXPECT_NEAR(at.y, 0.5f + (i - 1), 0.03f) << "block " << i << " rests one place lower";
    EXPECT_FLOAT_EQ(at.x, 0.25f) << "x is frozen";
    EXPECT_FLOAT_EQ(at.z, -0.5f) << "z is frozen";
    EXPECT_LT(glm::length(blocks[i]->GetVelocity()), 0.05f);
    // A dot product of 1 with the identity rotation means that the block has not turned. The
    // absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(blocks[i]->GetTransform()->GetRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
  }
  EXPECT_LT(shot->GetPosition().z, -5.0f);
}

TEST_F(PhysicsTest, ExplosionPushesBodiesAwayFromItsCentreWithFalloff) {
  const glm::vec3 centre{1, 0, 1};
  struct Piece {
    glm::vec3 offset;
    Rigidbody* body = nullptr;
  };
  // Two pieces are equally near on opposite sides, two are further off at 3 and 4, and the last,
  // at 12, is outside the radius of 10.
  std::vector<Piece> pieces{{{2, 0, 0}}, {{-2, 0, 0}}, {{0, 0, 3}}, {{0, 0, -4}}, {{12, 0, 0}}};
  for (auto& piece : pieces) {
    GameObject* object = Object("piece", centre + piece.offset);
    Sphere(object, 0.25f);
    piece.body = Body(object, false, false);
  }
  for (auto& piece : pieces) piece.body->AddExplosionForce(10, centre, 10, 0, ForceMode::Impulse);
  float previousSpeed = 1e9f;
  for (size_t i = 0; i < 4; ++i) {
    const glm::vec3 v = pieces[i].body->GetVelocity();
    // The dot product of two unit vectors is close to 1 only when the piece flies straight away
    // from the centre.
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(pieces[i].offset)), 0.999f) << "piece " << i;
    // Pieces 0 and 1 are both 2 away and get the same push, so a falling speed can be expected
    // from piece 2 onwards.
    if (i >= 2) {
      EXPECT_LT(glm::length(v), previousSpeed) << "further away, weaker push";
    }
    previousSpeed = glm::length(v);
  }
  EXPECT_EQ(pieces[4].body->GetVelocity(), glm::vec3(0.0f)) << "outside the radius";
  Steps(10);
  EXPECT_GT(glm::distance(pieces[0].body->GetPosition(), centre), 2.5f);

  // The upwards modifier lowers the apparent centre: pieces level with it are thrown up.
  GameObject* lifted = Object("lifted", centre + glm::vec3(2, 0, 0));
  Sphere(lifted, 0.25f);
  Rigidbody* body = Body(lifted, false, false);
  body->AddExplosionForce(10, centre, 10, 2, ForceMode::Impulse);
  // Lowered by 2, the centre lies as far below the piece as it lies to the side, which gives a
  // push at about 45 degrees. Half the sideways speed is therefore a loose lower bound.
  EXPECT_GT(body->GetVelocity().y, 0.5f * body->GetVelocity().x);
}

TEST_F(PhysicsTest, FallingBoxReportsCollisionWithContactPointsOnTheGround) {
  GameObject* ground = Object("ground", {0, -0.5f, 0}, 9);
  Box(ground, {10, 1, 10});
  ContactRecorder* groundLog = Record(ground);
  GameObject* box = Object("box", {0, 2, 0});
  Box(box, {1, 1, 1});
  Body(box, false);
  ContactRecorder* boxLog = Record(box);
  // The box falls 1.5 in about 0.55 s, some 28 of the 100 steps, which leaves plenty of steps at
  // rest to be reported as stays.
  Steps(100);
  ASSERT_EQ(boxLog->enters, 1);
  EXPECT_EQ(groundLog->enters, 1);
  EXPECT_GT(boxLog->stays, 10);
  EXPECT_EQ(boxLog->exits, 0);
  EXPECT_EQ(boxLog->lastCollision.gameObject, ground);
  // The ground has a collider and no body, so the box is told of the object but gets a null body.
  EXPECT_EQ(boxLog->lastCollision.rigidbody, nullptr);
  ASSERT_FALSE(boxLog->lastContacts.empty());
  for (const ContactPoint& point : boxLog->lastContacts) {
    EXPECT_NEAR(point.point.y, 0.0f, 0.05f);
    EXPECT_GT(point.normal.y, 0.99f) << "towards the receiver, away from the ground";
    EXPECT_EQ(point.otherCollider, ground->GetComponent<BoxCollider>());
  }
  ASSERT_FALSE(groundLog->lastContacts.empty());
  // Each side gets the normal pointing towards itself, so the ground sees it downwards where the
  // box sees it upwards.
  EXPECT_LT(groundLog->lastContacts[0].normal.y, -0.99f);
  EXPECT_EQ(groundLog->lastCollision.rigidbody, box->GetComponent<Rigidbody>());
  EXPECT_NEAR(box->GetTransform()->GetPosition().y, 0.5f, 0.03f);
}

struct SettingCase {
  const char* name;
  // It runs after the starting velocity is set and before the first step, so a case may change the
  // body or push it.
  void (*setup)(Rigidbody& body);
  glm::vec3 expectedVelocity;  ///< after one second of free flight from (0, 0, 5) units per second
  float tolerance;
};

// Each setting runs as a test of its own, with a fresh body high above y = 0 and nothing placed
// for it to hit.
class BodySettings : public PhysicsTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(BodySettings, ShapeTheFlight) {
  GameObject* object = Object("body", {0, 100, 0});
  Sphere(object, 0.5f);
  Rigidbody* body = Body(object, false);
  body->SetVelocity({0, 0, 5});
  GetParam().setup(*body);
  // Fifty steps of 0.02 s make the one second that the expected velocities are given for.
  Steps(50);
  const glm::vec3 v = body->GetVelocity();
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(v[axis], GetParam().expectedVelocity[axis], GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BodySettings,
    ::testing::Values(
        SettingCase{"Gravity", [](Rigidbody&) {}, {0, -9.81f, 5}, 0.01f},
        SettingCase{"NoGravity", [](Rigidbody& b) { b.SetUseGravity(false); }, {0, 0, 5}, 1e-4f},
        SettingCase{
            "FrozenY", [](Rigidbody& b) { b.SetConstraints(RigidbodyConstraints::FreezePositionY); }, {0, 0, 5}, 1e-4f},
        // v / (1 + 1 * 0.02) per step for 50 steps.
        SettingCase{"Drag", [](Rigidbody& b) { b.SetUseGravity(false), b.SetDrag(1); }, {0, 0, 5 * 0.37152f}, 0.01f},
        SettingCase{"ContinuousForce",
                    [](Rigidbody& b) {
                      b.SetUseGravity(false);
                      b.SetMass(2);
                      b.AddForce({100, 0, 0});  // one step only: 100 N * 0.02 s / 2 kg
                    },
                    {1, 0, 5},
                    1e-3f},
        SettingCase{"VelocityChange",
                    [](Rigidbody& b) {
                      b.SetUseGravity(false);
                      b.SetMass(4);
                      // This mode ignores the mass: the speed rises by 3 although the body weighs
                      // 4.
                      b.AddForce({3, 0, 0}, ForceMode::VelocityChange);
                    },
                    {3, 0, 5},
                    1e-4f},
        SettingCase{"Kinematic", [](Rigidbody& b) { b.SetIsKinematic(true); }, {0, 0, 0}, 1e-4f}),
    CaseName());

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndDynamicOneTeleportsWhenSetByCode) {
  GameObject* mover = Object("mover", {0, 0, 0});
  Box(mover, {1, 1, 1});
  Body(mover, true);
  GameObject* falling = Object("falling", {0, 10, 0});
  Sphere(falling, 0.5f);
  Rigidbody* body = Body(falling, false);
  Steps(10);
  const float speed = body->GetVelocity().y;
  // Ten steps of gravity give about -1.96, so there is a clear speed for the teleport to keep or
  // lose.
  ASSERT_LT(speed, -1.0f);
  // The body is set aside in x as well, which also keeps it out of the way of the ray cast down at
  // x = 0 below.
  falling->GetTransform()->SetPosition({5, 20, 0});
  mover->GetTransform()->SetPosition({0, 3, 0});
  Steps(1);
  EXPECT_NEAR(falling->GetTransform()->GetPosition().x, 5.0f, 1e-4f);
  EXPECT_GT(falling->GetTransform()->GetPosition().y, 19.0f);
  EXPECT_LT(body->GetVelocity().y, speed) << "velocity survives the teleport";
  RaycastHit hit;
  EXPECT_TRUE(PhysicsWorld::Current().Raycast({0, 10, 0}, {0, -1, 0}, hit));
  // The mover's box is centred at 3 with a half height of 0.5. A hit at 3.5 shows that the
  // collider has followed the transform.
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

// A kinematic body is at rest until its transform moves: it sleeps from the start, so that what rests on
// it can sleep too, and moving it wakes both, even when it leaves the sleeper's reach in one step.
TEST_F(PhysicsTest, AKinematicBodySleepsUntilItsTransformMovesAndThenWakesWhatRestsOnIt) {
  GameObject* shelf = Object("shelf", {0, 0, 0});
  Box(shelf, {4, 1, 4});
  Rigidbody* shelfBody = Body(shelf, true);
  // The shelf's top is at 0.5, so a unit crate centred at 1 starts at rest on it and has no fall
  // to settle from.
  GameObject* crate = Object("crate", {0, 1.0f, 0});
  Box(crate, {1, 1, 1});
  Rigidbody* crateBody = Body(crate, false);
  Steps(1);
  EXPECT_TRUE(shelfBody->IsSleeping()) << "a kinematic body nothing has moved";
  Steps(200);
  ASSERT_TRUE(crateBody->IsSleeping()) << "a body resting on a kinematic one at rest falls asleep";
  EXPECT_NEAR(crate->GetTransform()->GetPosition().y, 1.0f, 0.02f);

  // In a single step the shelf's top drops from 0.5 to -1.5, leaving a gap of 2 under the crate.
  // Waking cannot depend on the two still touching.
  shelf->GetTransform()->SetPosition({0, -2, 0});
  Steps(1);
  EXPECT_FALSE(shelfBody->IsSleeping()) << "moved by code";
  EXPECT_FALSE(crateBody->IsSleeping()) << "what rested on it wakes";
  // The fall of 2 takes about 0.64 s of these 1.2 s. The crate then lies at -1.5 + 0.5 = -1.
  Steps(60);
  EXPECT_NEAR(crate->GetTransform()->GetPosition().y, -1.0f, 0.02f) << "and falls back onto it";
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

// A body asleep on another that leaves the world (destroyed, its collider switched off, its object
// deactivated) wakes and falls; Bullet by itself would leave it asleep in the air.
struct LeavingCase {
  std::string name;
  // When false, the support is a dynamic body held in place by its constraints, so that both kinds
  // of support are tried.
  bool kinematicSupport;
  // Called once the crate is asleep, to take the support out of the world in one particular way.
  void (*leave)(GameObject* support);
};

class SupportLeavesTest : public PhysicsTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(SupportLeavesTest, WhatSleptOnItWakesAndFalls) {
  // The floor's top is at -3, well below the shelf, so a crate that falls comes to rest at -2.5
  // and one left in the air stays at 1.
  GameObject* floor = Object("floor", {0, -3.5f, 0});
  Box(floor, {8, 1, 8});
  GameObject* shelf = Object("shelf", {0, 0, 0});
  Box(shelf, {4, 1, 4});
  Rigidbody* shelfBody = Body(shelf, GetParam().kinematicSupport);
  // A dynamic shelf has nothing under it and would fall with the crate, so each of its axes is
  // frozen.
  if (!GetParam().kinematicSupport) shelfBody->SetConstraints(RigidbodyConstraints::FreezeAll);
  GameObject* crate = Object("crate", {0, 1.0f, 0});
  Box(crate, {1, 1, 1});
  Rigidbody* crateBody = Body(crate, false);
  Steps(200);
  // The crate has to be asleep before the support goes, or the check that it wakes would prove
  // nothing.
  ASSERT_TRUE(crateBody->IsSleeping()) << "the crate has come to rest on the shelf";

  GetParam().leave(shelf);
  Steps(1);
  EXPECT_FALSE(crateBody->IsSleeping()) << "its support has gone";
  // The fall of 3.5 takes about 0.85 s, and 90 steps give it 1.8 s, enough to land and settle.
  Steps(90);
  EXPECT_NEAR(crate->GetTransform()->GetPosition().y, -2.5f, 0.05f) << "it lies on the floor below";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SupportLeavesTest,
    ::testing::Values(LeavingCase{"KinematicDestroyed", true, [](GameObject* s) { Destroy(s); }},
                      LeavingCase{"KinematicColliderOff", true,
                                  [](GameObject* s) { s->GetComponent<BoxCollider>()->SetEnabled(false); }},
                      LeavingCase{"KinematicDeactivated", true, [](GameObject* s) { s->SetActive(false); }},
                      LeavingCase{"DynamicDestroyed", false, [](GameObject* s) { Destroy(s); }}),
    CaseName());

}  // namespace
}  // namespace Engine::Testing
