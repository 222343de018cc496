// Saws on the road: which contacts push the runner back, how many bumps a saw takes, and what goes when
// it breaks; first through the saw's own contact call, then through real contacts with the shipped saw.

#include <gtest/gtest.h>

#include <string>

#include "core/keys.h"
#include "engine/content/content.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "obstacles/saw.h"
#include "obstacles/saw_rotator.h"
#include "runner/movement_controller.h"
#include "tests/support/test_world.h"

namespace {

using CorvalePackages::StraightRunnerStarterSetup::MovementController;
using Engine::GameObject;

// Checks the contact rules of a saw against a small runner rig that the fixture builds afresh for
// each test. The bump tests call Saw::OnTriggerEnter by hand and leave movement off, so the
// runner's z changes by the pushes alone. The shipped test switches movement on and lets the
// physics make the contacts. Time passes through Frames, which matters because both the push and
// the removal of a used-up saw take effect over later frames, not inside the contact call.
constexpr float FRAME = 1.0f / 60.0f;
constexpr int PLAYER_LAYER = 8;
constexpr int IGNORE_PROJECTILE_LAYER = 11;
constexpr float BOUNCE = 5;

class SawTest : public Engine::Testing::WorldTest {
 protected:
  // The root stays dormant until speed and collider are set, so MovementController wakes with its
  // settings in place. The layer names are set first because contacts are judged by layer.
  SawTest() {
    Engine::Layers::SetName(PLAYER_LAYER, "Player");
    Engine::Layers::SetName(IGNORE_PROJECTILE_LAYER, "IgnoreProjectile");
    GameObject* root = GameObject::CreateDormant("Runner");
    body = GameObject::Create("Player", root->GetTransform());
    body->SetTag(Keys::TAG_PLAYER);
    body->SetLayer(PLAYER_LAYER);
    collider = body->AddComponent<Engine::CapsuleCollider>();
    collider->SetIsTrigger(true);
    movement = root->AddComponent<MovementController>();
    movement->movementSpeed = 10;
    movement->playerCollider = collider;
    root->Wake();
    runner = root->GetTransform();
    Frames(1);
  }
  // Layer names are static state outside the fixture, so they are cleared here to keep them from
  // leaking into other tests.
  ~SawTest() override { Engine::Layers::Reset(); }

  /// A saw blade under a fixture that also holds a stand, as the shipped saw is built.
  Saw* SawInFixture(float hitCount) {
    fixture = GameObject::Create("SawFixture");
    stand = GameObject::Create("Stand", fixture->GetTransform());
    GameObject* blade = GameObject::Create("Blade", fixture->GetTransform());
    auto* saw = blade->AddComponent<Saw>();
    saw->hitCount = hitCount;
    return saw;
  }

  GameObject* body = nullptr;
  Engine::Collider* collider = nullptr;
  MovementController* movement = nullptr;
  Engine::Transform* runner = nullptr;
  // Refs read as null once their object is destroyed, which is how the tests see a removal.
  Engine::Ref<GameObject> fixture, stand;
};

struct BumpCase {
  const char* name;
  float hitCount;
  bool fromPlayerLayer;
  int contacts;
  int expectedBounces;
  int removedAfterContact;  ///< 0: never removed
};

class SawBumps : public SawTest, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(SawBumps, PushesThePlayerBackPerBumpAndGoesWithItsFixtureWhenUsedUp) {
  const BumpCase& c = GetParam();
  Saw* saw = SawInFixture(c.hitCount);
  Engine::Collider* toucher = collider;
  if (!c.fromPlayerLayer) {
    GameObject* crate = GameObject::Create("Crate");
    crate->SetTag(Keys::TAG_PLAYER);  // the tag alone does not count; the layer does
    toucher = crate->AddComponent<Engine::BoxCollider>();
  }
  int removedAt = 0;
  // The fixture check ends the loop once the saw has gone, so the plain saw pointer is not used
  // after its object is destroyed. With two bumps and three contacts, the third contact is never
  // made.
  for (int contact = 1; contact <= c.contacts && fixture; ++contact) {
    saw->OnTriggerEnter(toucher);
    Frames(45);  // past the 0.65 s bounce, and past the end-of-frame removal
    if (!fixture && removedAt == 0) removedAt = contact;
  }
  // Pushes add up along -z from a start at 0: two bounces of 5 end at -10, and an ignored contact
  // leaves the runner at 0.
  EXPECT_NEAR(runner->GetPosition().z, -BOUNCE * static_cast<float>(c.expectedBounces), 1e-3f);
  EXPECT_EQ(removedAt, c.removedAfterContact);
  EXPECT_EQ(stand == nullptr, c.removedAfterContact != 0) << "the whole fixture goes, not just the blade";
}

// The count is used up when the bumps reach or pass it, and that is checked after a bump: 0.5 and
// 0 both go at the first contact, 3 at the third.
INSTANTIATE_TEST_SUITE_P(HitCounts, SawBumps,
                         ::testing::Values(BumpCase{"TwoBumpsGoAtTheSecond", 2, true, 3, 2, 2},
                                           BumpCase{"HalfABumpGoesAtTheFirst", 0.5f, true, 2, 1, 1},
                                           BumpCase{"ZeroStillBumpsOnce", 0, true, 2, 1, 1},
                                           BumpCase{"ThreeBumpsLastThreeContacts", 3, true, 3, 3, 3},
                                           BumpCase{"OtherLayersAreIgnored", 1, false, 2, 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SawTest, ABladeWithoutAFixtureTakesOnlyItselfAway) {
  GameObject* blade = GameObject::Create("LooseBlade");
  auto* saw = blade->AddComponent<Saw>();
  saw->hitCount = 1;
  const Engine::Ref<GameObject> bladeRef = blade;
  saw->OnTriggerEnter(collider);
  // One frame is enough for the removal but far short of the 0.65 s push, so the collider is still
  // off below.
  Frames(1);
  EXPECT_EQ(bladeRef, nullptr);
  EXPECT_NE(body, nullptr);
  EXPECT_FALSE(collider->IsEnabled()) << "the runner is being pushed back";
}

// The shipped saw in the runner's lane: real contacts, with the runner coming back after each bounce.
TEST_F(SawTest, TheShippedSawBouncesTheRunnerTwiceThenLetsItThrough) {
  GameObject* shipped = Engine::Content::Current().Instantiate("templates/obstacles/saw.template.json");
  ASSERT_NE(shipped, nullptr);
  shipped->GetTransform()->SetPosition({0, 0, 8});
  const Engine::Ref<GameObject> sawRef = shipped;
  Saw* saw = shipped->GetComponentInChildren<Saw>();
  ASSERT_NE(saw, nullptr);
  EXPECT_EQ(saw->GetGameObject()->GetLayer(), IGNORE_PROJECTILE_LAYER) << "shots fly through the saw";
  auto* rotator = saw->GetComponent<SawRotator>();
  ASSERT_NE(rotator, nullptr);
  EXPECT_GT(rotator->speed, 0.0f);
  movement->SetMovementToggle(true);
  int bounces = 0;
  bool wasEnabled = true;
  // The cap of 900 frames, 15 s, keeps a runner that never gets through from hanging the test.
  for (int frame = 0; frame < 900 && runner->GetPosition().z < 20; ++frame) {
    Frames(1, FRAME);
    // The collider is off for the whole push, so a bounce is counted on the change from on to off,
    // not on each frame it is off.
    if (wasEnabled && !collider->IsEnabled()) ++bounces;
    wasEnabled = collider->IsEnabled();
  }
  EXPECT_EQ(bounces, 2);
  EXPECT_EQ(sawRef, nullptr);
  EXPECT_GE(runner->GetPosition().z, 20.0f) << "the road is clear once the saw is gone";
}

}  // namespace
