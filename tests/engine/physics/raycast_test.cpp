// Ray queries: the first collider along the ray, masks, triggers, disabled colliders, scale.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

// The ray's direction is not part of a case, because the test sends each one along +z.
struct RayCase {
  const char* name;
  glm::vec3 origin;
  float maxDistance;
  uint32_t mask;
  QueryTriggers triggers;
  const char* expected;  ///< name of the object hit, or null for no hit
  // World units from the origin to the face that is hit; not compared when expected is null.
  float distance;
};

class RayQueries : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
 protected:
  void SetUp() override {
    // Along +z from the origin: a disabled wall, a trigger, a Default wall, a Ground wall, and off to the
    // side a scaled child.
    Box(Object("disabled", {0, 0, 2}), {4, 4, 0.5f})->SetEnabled(false);
    // Sizes are full extents, so a front face lies half a depth before the centre: the trigger's
    // at 3 - 0.25 = 2.75, the default wall's at 5 - 0.5 = 4.5, the ground wall's at 10 - 0.5 =
    // 9.5.
    Box(Object("trigger", {0, 0, 3}), {4, 4, 0.5f}, true);
    Box(Object("default", {0, 0, 5}), {4, 4, 1});
    Box(Object("ground", {0, 0, 10}, 9), {4, 4, 1});
    GameObject* parent = Object("parent", {20, 0, 5});
    parent->GetTransform()->SetLocalScale({1, 1, 4});
    GameObject* child = Object("scaled", {0, 0, 0});
    // False keeps the local pose, so the child lands on its parent at (20, 0, 5) and its box,
    // stretched to a depth of 4, begins at z = 5 - 2 = 3.
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    Box(child, {1, 1, 1});
  }
};

TEST_P(RayQueries, StopAtTheFirstColliderTheyMayHit) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  // The direction has length 2, yet distances must come out in world units: counted in direction
  // lengths, the default wall would be at 2.25 instead of 4.5.
  const bool found = PhysicsWorld::Current().Raycast(c.origin, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
  if (!c.expected) {
    // The message is evaluated only when the expectation fails, so hit.transform is not followed
    // after a miss.
    EXPECT_FALSE(found) << hit.transform->GetGameObject()->GetName();
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.transform->GetGameObject()->GetName(), c.expected);
  EXPECT_EQ(hit.collider->GetGameObject()->GetName(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

constexpr uint32_t ALL = ~0u;
// Clears the bit of layer 0, so the ray passes the default wall and goes on to layer 9.
constexpr uint32_t NOT_DEFAULT = ~1u;

INSTANTIATE_TEST_SUITE_P(
    Cases, RayQueries,
    ::testing::Values(
        RayCase{"TriggersLeftOut", {0, 0, 0}, 100, ALL, QueryTriggers::Ignore, "default", 4.5f},
        RayCase{"TriggersIncluded", {0, 0, 0}, 100, ALL, QueryTriggers::Collide, "trigger", 2.75f},
        RayCase{"GlobalSettingHitsTriggers", {0, 0, 0}, 100, ALL, QueryTriggers::UseGlobal, "trigger", 2.75f},
        RayCase{"MaskedLayerSkipped", {0, 0, 0}, 100, NOT_DEFAULT, QueryTriggers::Ignore, "ground", 9.5f},
        RayCase{"TooShort", {0, 0, 0}, 4.4f, ALL, QueryTriggers::Ignore, nullptr, 0},
        RayCase{"EndlessByDefault",
                {0, 0, 0},
                std::numeric_limits<float>::infinity(),
                1u << 9,
                QueryTriggers::Ignore,
                "ground",
                9.5f},
        RayCase{"StartingInsideSkipsThatCollider", {0, 0, 5}, 100, ALL, QueryTriggers::Ignore, "ground", 4.5f},
        RayCase{"LossyScaleApplies", {20, 0, 0}, 100, ALL, QueryTriggers::Ignore, "scaled", 3.0f}),
    CaseName());

// The nearer box is added second, so taking the object's first collider would fail. Its face is at
// 2 - 0.5 = 1.5, which is 11.5 from the start at -10; the other's is at 4.5, hence 14.5.
TEST_F(PhysicsTest, RayFindsTheRightColliderOfAnObjectWithSeveral) {
  GameObject* object = Object("pair", {0, 0, 0});
  Box(object, {1, 1, 1})->SetCenter({0, 0, 5});
  BoxCollider* near = Box(object, {1, 1, 1});
  near->SetCenter({0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Current().Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
  near->SetEnabled(false);
  ASSERT_TRUE(PhysicsWorld::Current().Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_NE(hit.collider, near) << "a disabled collider is not hit";
  EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing
