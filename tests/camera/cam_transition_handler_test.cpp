// Camera transitions by id, in both modes, through the handler, the trigger and the shipped set-up.

#include "camera/cam_transition_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/cam_transition_trigger.h"
#include "core/keys.h"
#include "engine/content/content.h"
#include "engine/tween/tweens.h"
#include "tests/support/live_camera.h"
#include "tests/support/test_world.h"

namespace {

using namespace CorvalePackages::CameraTransition;
using Engine::CameraBlendStyle;
using Engine::GameObject;
using Engine::VirtualCamera;

// Drives camera transitions asked for by id and checks where the cameras end up. MakeHandler wires
// a handler to the fixture's cameras and wakes it; a test then calls a transition, directly or
// through the trigger, steps frames and compares positions. In Vistrel mode the handler switches
// the objects of virtual cameras on and off and the brain moves its own object to the live one; in
// Standard mode it tweens the ordinary camera to the pose of a marker. Thirty frames make half a
// second, which is how the tests pick their halfway points.
constexpr glm::vec3 START_POSITION{2, 3, -4};
constexpr glm::vec3 DEFAULT_POSITION{0, 9, -9};
constexpr glm::vec3 LEVEL_END_POSITION{0, 15, -19};

// The member initialisers build the scene in the order they are declared, so the objects exist
// when the constructor body tags the main camera. The base class is constructed before them, so
// its world is there to create them in.
class CamTransitionTest : public Engine::Testing::WorldTest {
 protected:
  CamTransitionTest() {
    mainCamera->SetTag(Keys::TAG_MAIN_CAMERA);
    mainCamera->AddComponent<Engine::Camera>();
  }

  static VirtualCamera* VirtualCam(const char* name, glm::vec3 position) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    return object->AddComponent<VirtualCamera>();
  }
  static Engine::Camera* Marker(const char* name, glm::vec3 position, glm::vec3 angles) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles(angles);
    auto* camera = object->AddComponent<Engine::Camera>();
    // Disabled, so the marker only lends its pose and does not render.
    camera->SetEnabled(false);
    return camera;
  }

  /// A handler woken with these settings, as a scene would wake it.
  CamTransitionHandler* MakeHandler(CameraMode mode, bool withBrain) {
    GameObject* object = GameObject::Create("CamTransitionHandler");
    // Kept inactive while the fields are filled, so the handler wakes at SetActive(true) below
    // with its mode and lists in place.
    object->SetActive(false);
    auto* made = object->AddComponent<CamTransitionHandler>();
    made->cameraMode = mode;
    if (withBrain) made->vistrelBrain = brainObject->AddComponent<Engine::CameraBrain>();
    made->standardMainCamera = mainCamera->GetComponent<Engine::Camera>();
    made->defaultVirtualCam = defaultCam;
    // The id levelEndCam is in this list but not in the standard one, and the unknown-id test
    // relies on that.
    made->allVistrelCameras = {{"startCam", startCam}, {"default", defaultCam}, {"levelEndCam", levelEndCam}};
    made->allStandardCameras = {{"startCam", startMarker}, {"default", defaultMarker}};
    object->SetActive(true);
    return made;
  }

  glm::vec3 BrainPosition() const { return brainObject->GetTransform()->GetPosition(); }
  glm::vec3 CameraPosition() const { return mainCamera->GetTransform()->GetPosition(); }
  // Tells whether the camera's object is switched on, not whether the brain follows it: several
  // can be on at once, and then priority decides.
  static bool Live(VirtualCamera* camera) { return camera->GetGameObject()->ActiveSelf(); }

  GameObject* mainCamera = GameObject::Create("Main Camera");
  // Kept apart from the ordinary camera, as two objects in the mode switch.
  GameObject* brainObject = GameObject::Create("Brain Camera");
  VirtualCamera* startCam = VirtualCam("startCam", START_POSITION);
  VirtualCamera* defaultCam = VirtualCam("default", DEFAULT_POSITION);
  VirtualCamera* levelEndCam = VirtualCam("levelEndCam", LEVEL_END_POSITION);
  Engine::Camera* startMarker = Marker("start marker", {1, 2, -3}, {20, 30, 0});
  Engine::Camera* defaultMarker = Marker("default marker", {0, 10, -10}, {40, 0, 0});
};

TEST_F(CamTransitionTest, LookupIsExactAndTheLastDuplicateWins) {
  CamTransitionHandler* handler = MakeHandler(CameraMode::Vistrel, true);
  // The earlier entry for the same id stays in the list, so the lookup has two to choose from.
  handler->allVistrelCameras.push_back({"default", levelEndCam});
  EXPECT_EQ(handler->GetVirtualCameraById("default"), levelEndCam);
  EXPECT_EQ(handler->GetVirtualCameraById("startCam"), startCam);
  for (const char* missing : {"Default", "startcam", "", "levelEndCam "}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(handler->GetVirtualCameraById(missing), nullptr);
  }
}

TEST_F(CamTransitionTest, SetUpLeavesOnlyTheDefaultVirtualCameraLive) {
  MakeHandler(CameraMode::Vistrel, true);
  EXPECT_FALSE(Live(startCam));
  EXPECT_TRUE(Live(defaultCam));
  EXPECT_FALSE(Live(levelEndCam));
  EXPECT_EQ(Engine::Testing::LiveVirtualCamera(), defaultCam);
  EXPECT_FALSE(mainCamera->ActiveSelf()) << "Vistrel mode turns the ordinary camera off";
  EXPECT_TRUE(brainObject->ActiveSelf());
  // The brain places its object during a frame, so its position can be compared only after one has
  // run.
  Frames(1);
  EXPECT_EQ(BrainPosition(), DEFAULT_POSITION);
}

TEST_F(CamTransitionTest, UnknownIdIsReportedAndChangesNoCamera) {
  CamTransitionHandler* handler = MakeHandler(CameraMode::Vistrel, true);
  Frames(1);
  handler->CamTransitionVirtual("LevelEndCam", 1, CameraBlendStyle::Linear);
  EXPECT_TRUE(log.Contains("There is no virtual camera assign for => 'LevelEndCam'"));
  // A valid id for a virtual camera, but absent from the standard list: each call searches the
  // list of its own mode.
  handler->CamTransitionStandard("levelEndCam", 1, Engine::Ease::Linear);
  EXPECT_TRUE(log.Contains("There is no standard camera assign for => 'levelEndCam'"));
  EXPECT_TRUE(Live(defaultCam));
  EXPECT_FALSE(Live(levelEndCam));
  EXPECT_EQ(Engine::Testing::LiveVirtualCamera(), defaultCam);
  EXPECT_FALSE(Engine::Tweens::IsTweening(mainCamera->GetTransform()));
  Frames(5);
  EXPECT_EQ(BrainPosition(), DEFAULT_POSITION);
}

TEST_F(CamTransitionTest, CutAtTimeZeroLandsAtOnce) {
  CamTransitionHandler* handler = MakeHandler(CameraMode::Vistrel, true);
  Frames(1);
  handler->CamTransitionVirtual("startCam", 0, CameraBlendStyle::Linear);
  Frames(1);
  EXPECT_EQ(BrainPosition(), START_POSITION);
  // A Cut lands within one frame whatever its time, here 3, just as a time of 0 did for the Linear
  // style.
  handler->CamTransitionVirtual("levelEndCam", 3, CameraBlendStyle::Cut);
  Frames(1);
  EXPECT_EQ(BrainPosition(), LEVEL_END_POSITION);
  EXPECT_FALSE(handler->vistrelBrain->IsBlending());
}

TEST_F(CamTransitionTest, OneSecondLinearBlendIsHalfWayAtHalfASecond) {
  CamTransitionHandler* handler = MakeHandler(CameraMode::Vistrel, true);
  Frames(1);
  handler->CamTransitionVirtual("levelEndCam", 1, CameraBlendStyle::Linear);
  EXPECT_EQ(Engine::Testing::LiveVirtualCamera(), levelEndCam);
  EXPECT_TRUE(Live(levelEndCam));
  EXPECT_FALSE(Live(defaultCam)) << "the default camera is in the list, so it is switched off";
  Frames(30);
  // Between (0, 9, -9) and (0, 15, -19) this is (0, 12, -14).
  const glm::vec3 halfWay = (DEFAULT_POSITION + LEVEL_END_POSITION) * 0.5f;
  EXPECT_NEAR(glm::distance(BrainPosition(), halfWay), 0.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(glm::distance(BrainPosition(), LEVEL_END_POSITION), 0.0f, 1e-4f);
}

TEST_F(CamTransitionTest, DefaultCameraOutsideTheListCompetesByPriority) {
  CamTransitionHandler* handler = MakeHandler(CameraMode::Vistrel, true);
  // Replaced after the handler has woken, so the default camera is already on. Transitions switch
  // off only cameras in the list, so it now stays on and competes with the one asked for.
  handler->allVistrelCameras = {{"startCam", startCam}, {"levelEndCam", levelEndCam}};
  defaultCam->priority = 20;
  handler->CamTransitionVirtual("startCam", 0, CameraBlendStyle::Cut);
  Frames(1);
  EXPECT_TRUE(Live(defaultCam));
  EXPECT_EQ(BrainPosition(), DEFAULT_POSITION) << "the higher priority of the default camera wins";
  defaultCam->priority = 10;
  handler->CamTransitionVirtual("levelEndCam", 0, CameraBlendStyle::Cut);
  Frames(1);
  EXPECT_EQ(BrainPosition(), LEVEL_END_POSITION) << "on a tie the camera switched on last wins";
}

TEST_F(CamTransitionTest, VistrelModeWithoutABrainKeepsTheOrdinaryCameraAndWarnsEachTime) {
  const char* warning = "There is no VistrelBrain on scene! Please assign a new VistrelBrain";
  CamTransitionHandler* handler = MakeHandler(CameraMode::Vistrel, false);
  EXPECT_TRUE(log.Contains(warning));
  EXPECT_TRUE(mainCamera->ActiveSelf());
  // MakeHandler filled this field, so null here means the handler cleared it while waking.
  EXPECT_EQ(handler->standardMainCamera, nullptr);
  handler->CamTransitionVirtual("startCam", 1, CameraBlendStyle::Linear);
  handler->CamTransitionVirtual("default", 1, CameraBlendStyle::Linear);
  int warnings = 0;
  // The comparison adds 1 for each matching entry: one from waking and one from each of the two
  // transitions make three.
  for (const Engine::LogEntry& entry : log.Entries()) warnings += entry.message == warning;
  EXPECT_EQ(warnings, 3);
  EXPECT_TRUE(mainCamera->ActiveSelf());
  EXPECT_EQ(Engine::Testing::LiveVirtualCamera(), defaultCam);
}

TEST_F(CamTransitionTest, StandardModeTweensTheCameraToTheMarkerPose) {
  CamTransitionHandler* handler = MakeHandler(CameraMode::Standard, true);
  EXPECT_TRUE(mainCamera->ActiveSelf());
  EXPECT_FALSE(brainObject->ActiveSelf()) << "Standard mode turns the brain's camera off";
  handler->CamTransitionStandard("default", 1, Engine::Ease::Linear);
  Frames(30);
  // The camera starts at the origin, so half the way to (0, 10, -10) is (0, 5, -5).
  EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 5, -5)), 0.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 10, -10)), 0.0f, 1e-4f);
  const glm::quat expected = Engine::EulerToQuat({40, 0, 0});
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped; a size near 1 means the rotations agree.
  EXPECT_GT(std::abs(glm::dot(mainCamera->GetTransform()->GetRotation(), expected)), 1 - 1e-5f);
}

TEST_F(CamTransitionTest, NewStandardTransitionRestartsFromTheCurrentPose) {
  CamTransitionHandler* handler = MakeHandler(CameraMode::Standard, false);
  handler->CamTransitionStandard("default", 1, Engine::Ease::Linear);
  Frames(30);  // at (0, 5, -5)
  handler->CamTransitionStandard("startCam", 1, Engine::Ease::Linear);
  Frames(30);
  // This is (0.5, 3.5, -4). A tween that started again from the origin would be at (0.5, 1, -1.5)
  // by then, so the check tells the two apart.
  const glm::vec3 halfWay = (glm::vec3(0, 5, -5) + glm::vec3(1, 2, -3)) * 0.5f;
  EXPECT_NEAR(glm::distance(CameraPosition(), halfWay), 0.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(1, 2, -3)), 0.0f, 1e-4f);
}

TEST_F(CamTransitionTest, StandardModeWithoutAMainCameraWarnsAndMovesNothing) {
  CamTransitionHandler* handler = MakeHandler(CameraMode::Standard, false);
  // Cleared after waking. The id asked for next is in the list, so only the missing camera can
  // cause the warning.
  handler->standardMainCamera = nullptr;
  handler->CamTransitionStandard("default", 1, Engine::Ease::Linear);
  EXPECT_TRUE(log.Contains("There is no standard main camera! Please assign a new standard Main Camera."));
  Frames(30);
  EXPECT_EQ(CameraPosition(), glm::vec3(0));
}

// The brain may sit on the rendering camera itself; switching modes must then never leave the game
// without a camera.
TEST_F(CamTransitionTest, BrainOnTheRenderingCameraIsSwitchedByItself) {
  // MakeHandler now adds the brain to the main camera's object. Switching that object off would
  // take the rendering camera with it, so the mode may toggle only the brain component.
  brainObject = mainCamera;
  for (CameraMode mode : {CameraMode::Standard, CameraMode::Vistrel}) {
    SCOPED_TRACE(static_cast<int>(mode));
    CamTransitionHandler* handler = MakeHandler(mode, true);
    EXPECT_TRUE(mainCamera->ActiveSelf());
    EXPECT_EQ(handler->vistrelBrain->IsEnabled(), mode == CameraMode::Vistrel);
    // The camera object outlives each pass, so its brain is removed before the next MakeHandler
    // adds another. It goes before the handler because it is reached through it.
    Engine::DestroyImmediate(handler->vistrelBrain.Get());
    Engine::DestroyImmediate(handler->GetGameObject());
  }
}

TEST_F(CamTransitionTest, TriggerUsesTheOperationOfTheHandlersMode) {
  auto* trigger = GameObject::Create("LevelEndTrigger")->AddComponent<CamTransitionTrigger>();
  trigger->camID = "default";
  trigger->transitionTime = 1;
  trigger->transitionEase = Engine::Ease::Linear;
  trigger->vtTransitionEase = CameraBlendStyle::Cut;
  trigger->cameraMode = CameraMode::Vistrel;  // not read: the handler decides

  CamTransitionHandler* handler = MakeHandler(CameraMode::Standard, false);
  trigger->OnTriggerEnter(nullptr);
  EXPECT_TRUE(Engine::Tweens::IsTweening(mainCamera->GetTransform()));
  // The test never hands the trigger a handler, so the old one is destroyed at once, before the
  // next is made, to leave just one for it to find.
  Engine::DestroyImmediate(handler->GetGameObject());

  handler = MakeHandler(CameraMode::Vistrel, true);
  trigger->camID = "levelEndCam";
  trigger->OnTriggerEnter(nullptr);
  EXPECT_EQ(Engine::Testing::LiveVirtualCamera(), levelEndCam);
  // The trigger's time and style reach the brain through its default blend; with the Cut style the
  // one second has no effect on the landing below.
  EXPECT_EQ(handler->vistrelBrain->defaultBlend.time, 1.0f);
  EXPECT_TRUE(handler->vistrelBrain->defaultBlend.style == CameraBlendStyle::Cut);
  Frames(1);
  EXPECT_EQ(BrainPosition(), LEVEL_END_POSITION);
}

}  // namespace
