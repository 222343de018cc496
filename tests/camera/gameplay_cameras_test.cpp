// The cameras the game ships: the shared gameplay set-up defines the ids the game's code calls, and the
// views frame the runner as a portrait runner needs.

#include <gtest/gtest.h>

#include <string>

#include "camera/cam_transition_handler.h"
#include "core/keys.h"
#include "engine/content/content.h"
#include "tests/support/test_world.h"

namespace {

using namespace CorvalePackages::CameraTransition;
using Engine::CameraBlendStyle;
using Engine::GameObject;
using Engine::VirtualCamera;

// The order matters: the second test walks this list and expects each view to stand farther from
// the runner than the one before, so a new id belongs where its distance puts it.
const char* const GAME_CAMERA_IDS[] = {"startCam", "default", "levelEndCam"};

class GameplayCamerasTest : public Engine::Testing::WorldTest {
 protected:
  Engine::Content& content = Engine::Content::Current();
};

TEST_F(GameplayCamerasTest, SharedSetUpBlendsTheGameIdsOnTheMainCamera) {
  // The template is examined as loaded, with no instance made of it, which is why the cameras it
  // refers to must answer true to IsTemplate below.
  GameObject* gameplay = content.LoadTemplate("templates/gameplay/gameplay.template.json");
  ASSERT_NE(gameplay, nullptr);
  Engine::Transform* holder = gameplay->GetTransform()->Find("CamTransitionHandler");
  ASSERT_NE(holder, nullptr);
  const auto* handler = holder->GetGameObject()->GetComponent<CamTransitionHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->cameraMode, CameraMode::Vistrel);
  ASSERT_NE(handler->vistrelBrain, nullptr);
  EXPECT_TRUE(handler->vistrelBrain->GetGameObject()->CompareTag(Keys::TAG_MAIN_CAMERA));
  EXPECT_EQ(handler->defaultVirtualCam.Get(), handler->GetVirtualCameraById("default"));
  for (const char* id : GAME_CAMERA_IDS) {
    SCOPED_TRACE(id);
    VirtualCamera* camera = handler->GetVirtualCameraById(id);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->GetGameObject()->IsTemplate()) << "a camera of the set-up itself";
  }
  // The set-up holds other subsystems' content too; only the cameras' own files are judged here.
  for (const std::string& problem : content.Problems())
    EXPECT_EQ(problem.find("templates/camera/"), std::string::npos) << problem;
}

// The shipped camera templates, woken around a runner part-way down the road.
TEST_F(GameplayCamerasTest, ViewsFollowTheRunnerCloseThenBehindThenHigher) {
  GameObject* runner = GameObject::Create("Runner");
  runner->SetTag(Keys::TAG_PLAYER);
  runner->GetTransform()->SetPosition({1, 0, 40});
  GameObject* mainCamera = GameObject::Create("Main Camera");
  mainCamera->SetTag(Keys::TAG_MAIN_CAMERA);
  mainCamera->AddComponent<Engine::Camera>();

  GameObject* holder = GameObject::Create("CamTransitionHandler");
  // The holder stays inactive while the mode, brain, cameras and default are filled in, so the
  // handler wakes with its set-up complete.
  holder->SetActive(false);
  auto* handler = holder->AddComponent<CamTransitionHandler>();
  handler->cameraMode = CameraMode::Vistrel;
  handler->vistrelBrain = mainCamera->AddComponent<Engine::CameraBrain>();
  handler->standardMainCamera = mainCamera->GetComponent<Engine::Camera>();
  for (const auto& [id, file] :
       {std::pair{"startCam", "start_cam"}, {"default", "default_cam"}, {"levelEndCam", "level_end_cam"}}) {
    GameObject* camera = content.Instantiate("templates/camera/" + std::string(file) + ".template.json");
    ASSERT_NE(camera, nullptr);
    handler->allVistrelCameras.push_back({id, camera->GetComponent<VirtualCamera>()});
  }
  // This lookup goes through allVistrelCameras, so it has to come after the loop that fills the
  // list.
  handler->defaultVirtualCam = handler->GetVirtualCameraById("default");
  holder->SetActive(true);

  float previousDistance = 0;
  for (const char* id : GAME_CAMERA_IDS) {
    SCOPED_TRACE(id);
    // A cut with no blend time puts the main camera at the new view within the single frame that
    // follows. With a blend, the position read below could lie between two views.
    handler->CamTransitionVirtual(id, 0, CameraBlendStyle::Cut);
    Frames(1);
    const glm::vec3 view = mainCamera->GetTransform()->GetPosition();
    // The literal repeats the runner's position set above, so the two must change together. The
    // road runs along +z, so a positive z here means the camera is behind: a view at (1, 7, 33)
    // would give (0, -7, 7), a distance of about 9.9.
    const glm::vec3 toRunner = glm::vec3(1, 0, 40) - view;
    EXPECT_GT(view.y, 1.0f) << "above the gun";
    EXPECT_GT(toRunner.z, 1.0f) << "behind it";
    const float distance = glm::length(toRunner);
    EXPECT_GT(distance, previousDistance) << "each view farther than the one before";
    previousDistance = distance;
    // Looking down the road, at the runner or just ahead of it.
    const glm::vec3 forward = mainCamera->GetTransform()->GetForward();
    // Both vectors have unit length, so 0.9 allows about 26 degrees between the line of sight and
    // the runner, which leaves room for a camera aimed a little ahead of him.
    EXPECT_GT(glm::dot(forward, glm::normalize(toRunner)), 0.9f);
    EXPECT_GT(forward.z, 0.0f);
  }
  // Only the three camera templates are loaded in this test, so the list of problems needs no
  // filter by path as it did above.
  EXPECT_TRUE(content.Problems().empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

}  // namespace
