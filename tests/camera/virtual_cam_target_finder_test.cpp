// Virtual cameras that follow the runner find it by reference or by tag, and cope without it.

#include "camera/virtual_cam_target_finder.h"

#include <gtest/gtest.h>

#include "core/keys.h"
#include "engine/camera/virtual_camera.h"
#include "tests/support/test_world.h"

namespace {

using CorvalePackages::CameraTransition::VirtualCamTargetFinder;
using Engine::GameObject;
using Engine::VirtualCamera;

class VirtualCamTargetFinderTest : public Engine::Testing::WorldTest {
 protected:
  // The tag is set before the object is switched off, so an inactive object still carries it and
  // can serve as a decoy for the search.
  static GameObject* Tagged(const char* name, const std::string& tag, bool active = true) {
    GameObject* object = GameObject::Create(name);
    object->SetTag(tag);
    object->SetActive(active);
    return object;
  }

  /// A camera with a finder, woken after `configure` has set the finder up.
  template <class F>
  VirtualCamTargetFinder* MakeCamera(F configure) {
    // The object is inactive while its components are added, so the finder cannot search before
    // `configure` has run. Activating it at the end is what starts the finder, and runners a test
    // wants found at once must exist by then.
    GameObject* object = GameObject::Create("default");
    object->SetActive(false);
    camera = object->AddComponent<VirtualCamera>();
    auto* finder = object->AddComponent<VirtualCamTargetFinder>();
    configure(*finder);
    object->SetActive(true);
    return finder;
  }
  VirtualCamTargetFinder* MakeCamera() {
    return MakeCamera([](VirtualCamTargetFinder&) {});
  }

  // Points at the camera of the latest MakeCamera call and is null until then.
  VirtualCamera* camera = nullptr;
};

TEST_F(VirtualCamTargetFinderTest, FindsTheActiveObjectWithTheTag) {
  // The decoy is created before the real runner and shares its tag, so a search that took the
  // first match without regard to its active state could settle on it.
  Tagged("Inactive runner", Keys::TAG_PLAYER, false);
  Tagged("Finish line", Keys::TAG_FINISH);
  GameObject* runner = Tagged("Runner", Keys::TAG_PLAYER);
  MakeCamera();
  Frames(1);
  EXPECT_EQ(camera->follow, runner->GetTransform());
  EXPECT_EQ(camera->lookAt, runner->GetTransform());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(VirtualCamTargetFinderTest, TargetFromContentWinsAndEitherRoleCanBeLeftAlone) {
  Tagged("Runner", Keys::TAG_PLAYER);
  GameObject* gun = GameObject::Create("Gun");
  // A tagged runner is present as well, so following the gun shows that a target already set is
  // kept and the tag is not consulted for it.
  MakeCamera([&](VirtualCamTargetFinder& finder) {
    finder.target = gun->GetTransform();
    finder.setLookAt = false;
  });
  Frames(1);
  EXPECT_EQ(camera->follow, gun->GetTransform());
  EXPECT_EQ(camera->lookAt, nullptr);
}

TEST_F(VirtualCamTargetFinderTest, WithoutARunnerTheCameraKeepsItsPoseAndWarnsOnce) {
  MakeCamera()->GetTransform()->SetPosition({0, 7, -7});
  Frames(2);
  // Switching the camera off and on makes the finder look again, as the next test relies on. The
  // second failed search must not add a second warning.
  camera->GetGameObject()->SetActive(false);
  camera->GetGameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(camera->follow, nullptr);
  EXPECT_EQ(camera->GetPose().position, glm::vec3(0, 7, -7));
  int warnings = 0;
  for (const Engine::LogEntry& entry : log.Entries())
    warnings +=
        entry.message ==
        "VirtualCamTargetFinder: there is no object tagged 'Player' for the camera 'default'; it keeps its own pose";
  EXPECT_EQ(warnings, 1);
}

TEST_F(VirtualCamTargetFinderTest, RunnerThatAppearsLaterIsFoundWhenTheCameraComesOn) {
  MakeCamera();
  Frames(1);
  camera->GetGameObject()->SetActive(false);
  GameObject* runner = Tagged("Runner", Keys::TAG_PLAYER);
  runner->GetTransform()->SetPosition({1, 0, 20});
  camera->followOffset = {0, 9, -9};
  // No frame runs between this line and the checks, so the search has to happen during activation
  // itself, and GetPose has to work from the new target straight away.
  camera->GetGameObject()->SetActive(true);
  EXPECT_EQ(camera->follow, runner->GetTransform());
  // The runner's (1, 0, 20) plus the follow offset (0, 9, -9) gives (1, 9, 11).
  EXPECT_EQ(camera->GetPose().position, glm::vec3(1, 9, 11));
}

}  // namespace
