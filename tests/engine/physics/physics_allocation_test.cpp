// Steady fixed steps of many fast shots among triggers allocate nothing of ours, counted with
// the program's operator new (Bullet's own allocator is not ours to count).

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/allocation_counter.h"


namespace Engine::Testing {
namespace {

class HitCount : public Component {
 public:
  int hits = 0;
  void OnTriggerEnter(Collider*) override { ++hits; }
};

using PhysicsAllocationTest = PhysicsTest;

TEST_F(PhysicsAllocationTest, SteadyStepsOfSweptShotsAllocateNothing) {
  RS_REQUIRE_ALLOCATION_COUNT();
  // Every shot covers the field in exactly PERIOD steps and starts over, so after a lap the steps repeat.
  constexpr int PERIOD = 80;
  constexpr float STEP_LENGTH = 1.2f, FIELD = PERIOD * STEP_LENGTH;
  const long atStart = AllocationCount();
  Layers::SetCollide(12, 12, false);
  std::vector<HitCount*> gates;
  for (int i = 0; i < 60; ++i) {
    GameObject* gate = Object("gate", {static_cast<float>(i % 6) * 5.0f - 12.5f, 0, 4.0f + 8.0f * (i / 6)});
    Box(gate, {4, 2, 0.2f}, true);
    gates.push_back(gate->AddComponent<HitCount>());
  }
  // Trigger shots moved by code and by velocity (their candidates come from the pair cache), and solid
  // ones moved by code (they query the broadphase).
  struct Shot {
    Transform* transform;
    bool byCode;
  };
  std::vector<Shot> shots;
  for (int i = 0; i < 240; ++i) {
    GameObject* shot = Object("shot", {static_cast<float>(i % 30) - 14.5f, 0, 0.37f * static_cast<float>(i)}, 12);
    const int kind = i % 3;
    Sphere(shot, 0.1f, kind != 2);
    Rigidbody* body = Body(shot, kind != 1, false);
    if (kind == 1) body->SetVelocity({0, 0, STEP_LENGTH / STEP});
    shots.push_back({shot->GetTransform(), kind != 1});
  }
  PhysicsWorld& physics = PhysicsWorld::Current();
  int sweeps = 0, queries = 0;
  auto lap = [&] {
    for (int i = 0; i < PERIOD; ++i) {
      for (const Shot& shot : shots) {
        glm::vec3 at = shot.transform->GetPosition();
        if (shot.byCode) at.z += STEP_LENGTH;
        if (at.z > FIELD) at.z -= FIELD;  // a teleport, not swept
        if (at != shot.transform->GetPosition()) shot.transform->SetPosition(at);
      }
      physics.FixedStep();
      sweeps += physics.GetLastStepStats().sweeps;
      queries += physics.GetLastStepStats().sweepQueries;
    }
  };
  lap();
  lap();
  const long before = AllocationCount();
  ASSERT_GT(before, atStart) << "the counter sees the scene being made";
  lap();
  EXPECT_EQ(AllocationCount() - before, 0);
  int hits = 0;
  for (const HitCount* gate : gates) hits += gate->hits;
  EXPECT_GT(hits, 0);
  EXPECT_GT(sweeps, 0);
  EXPECT_GT(queries, 0);
}

}  // namespace
}  // namespace Engine::Testing
