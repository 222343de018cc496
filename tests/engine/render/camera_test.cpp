/*
 * Checks how a camera maps between world points and screen pixels, and which camera counts as the
 * main one. The projection is first compared with the pinhole formula worked out by hand, then
 * turned cameras are checked for the direction of their screen axes, and the inverse is tested by
 * sending points to the screen and back. Most of these tests pass an explicit view size, so their
 * pixel values do not depend on the renderer; the last one leaves it out to show where the default
 * comes from.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

class CameraTest : public Testing::WorldTest {
 protected:
  // The tag is set before the Camera is added, so the component already finds it when it joins the
  // object.
  Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, std::string tag = "MainCamera") {
    GameObject* object = GameObject::Create("Camera");
    object->SetTag(std::move(tag));
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles(euler);
    return object->AddComponent<Camera>();
  }
  // A portrait view whose centre is pixel (270, 480), the point the tests expect straight ahead.
  const glm::vec2 view{540, 960};
};

TEST_F(CameraTest, WorldToScreenFollowsThePinholeModel) {
  Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
  // Half of a 60 degree vertical field of view. No test sets that angle, so these numbers rely on
  // the camera's default.
  const float tanHalf = std::tan(glm::radians(30.0f));
  const float aspect = view.x / view.y;
  struct Case {
    glm::vec3 world;
  };
  const Case cases[] = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 2, 0}}, {{-1.5f, -3, 10}}, {{0.5f, 0.5f, -5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    const float depth = c.world.z + 10;
    const glm::vec3 screen = camera->WorldToScreenPoint(c.world, view);
    // Dividing by the aspect makes a unit equally long on both axes: at depth 10 it is 270 / (5.77
    // * 0.5625) = 83.1 pixels across and 480 / 5.77 = 83.1 up.
    EXPECT_NEAR(screen.x, view.x * 0.5f * (1 + c.world.x / (depth * tanHalf * aspect)), 0.01f);
    EXPECT_NEAR(screen.y, view.y * 0.5f * (1 + c.world.y / (depth * tanHalf)), 0.01f);
    // The z of a screen point is the distance along the view axis in world units, not a depth
    // buffer value; ScreenToWorldPoint needs it to find the way back.
    EXPECT_NEAR(screen.z, depth, 1e-4f);
  }
}

TEST_F(CameraTest, ScreenAxesMatchTheCamerasRightAndUp) {
  // A turned camera must still put its own right on the right of the screen and its up at the top.
  struct Case {
    glm::vec3 euler;
  };
  const Case cases[] = {{{0, 0, 0}}, {{0, 90, 0}}, {{30, -45, 0}}, {{0, 180, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Camera* camera = MakeCamera({1, 2, 3}, c.euler);
    const Transform* t = camera->GetTransform();
    const glm::vec3 ahead = t->GetPosition() + t->GetForward() * 8.0f;
    const glm::vec3 centre = camera->WorldToScreenPoint(ahead, view);
    EXPECT_NEAR(centre.x, 270, 0.01f);
    EXPECT_NEAR(centre.y, 480, 0.01f);
    // At 8 units ahead one unit spans about 104 pixels, so the point lands near x = 374. The loose
    // limit mainly catches a mirrored axis, as does the one for up.
    EXPECT_GT(camera->WorldToScreenPoint(ahead + t->GetRight(), view).x, 300);
    EXPECT_GT(camera->WorldToScreenPoint(ahead + t->GetUp(), view).y, 510);
    // A point behind the camera still gets a result; its negative z is what tells a caller to
    // discard it.
    EXPECT_LT(camera->WorldToScreenPoint(t->GetPosition() - t->GetForward(), view).z, 0);
    camera->GetGameObject()->SetActive(false);
  }
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
  Camera* camera = MakeCamera({3, 5, -7}, {25, 40, 10});
  const glm::vec3 points[] = {{0, 0, 0}, {4, 1, 2}, {-6, 8, 12}};
  for (const glm::vec3& p : points) {
    const glm::vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p, view), view);
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f);
  }
  const ScreenRay ray = camera->ScreenPointToRay({270, 480}, view);
  EXPECT_NEAR(glm::dot(ray.direction, camera->GetTransform()->GetForward()), 1, 1e-5f);
  const ScreenRay corner = camera->ScreenPointToRay({0, 0}, view);
  // Any distance along the ray must project back to the same pixel; 10 is just one choice.
  const glm::vec3 hit = corner.origin + corner.direction * 10.0f;
  const glm::vec3 onScreen = camera->WorldToScreenPoint(hit, view);
  EXPECT_NEAR(onScreen.x, 0, 0.01f);
  EXPECT_NEAR(onScreen.y, 0, 0.01f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::GetMain(), nullptr);
  MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  EXPECT_EQ(Camera::GetMain(), nullptr);
  Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::GetMain(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::GetMain(), second);
  first->SetEnabled(true);
  // Enabling a camera again puts it behind those already enabled, so first does not win its place
  // back.
  EXPECT_EQ(Camera::GetMain(), second);
  Destroy(second->GetGameObject());
  // The destroyed camera only has to be gone after a frame has run.
  Frames(1);
  EXPECT_EQ(Camera::GetMain(), first);
}

TEST_F(CameraTest, DefaultViewSizeIsTheRenderersHeadlessPortraitView) {
  Renderer& renderer = world->GetSubsystem<Renderer>();
  // Differs from the view used above, so a centre of (150, 300) can only come from this setting.
  renderer.settings.headlessViewSize = {300, 600};
  Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
  const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 150, 1e-3f);
  EXPECT_NEAR(centre.y, 300, 1e-3f);
}

}  // namespace
}  // namespace Engine
