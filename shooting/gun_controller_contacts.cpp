// The gun controller's contact handling: one ordered chain of cases for whatever enters the player's
// trigger, each object getting the first case it matches; and the cube obstacles staying inside it.

#include "camera/cam_transition_handler.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "engine/physics/collider.h"
#include "runner/i_bounceable.h"
#include "shooting/barrel_area.h"
#include "shooting/gun_controller.h"
#include "shooting/i_collectable.h"
#include "shooting/i_cube_obstacle.h"
#include "shooting/i_level_end_contact.h"
#include "shooting/i_transportable.h"

namespace {

// Pause between the stop at a hex and the completed level when the best score was not beaten.
constexpr float DELAYED_WIN_SECONDS = 1.5f;
const std::string LEVEL_END_CAM = "levelEndCam";

}  // namespace

// The order of the cases is the priority: an object carrying both a collectable and a barrel area
// is only collected. The level end may be null, in which case a hex matches nothing and a finish
// line still turns the camera.
void GunController::OnTriggerEnter(Engine::Collider* other) {
  using CorvalePackages::HighScoreLevelEnding::ICollectable;
  Engine::GameObject* entered = other->GetGameObject();
  ILevelEndContact* levelEnd = ILevelEndContact::Current();
  if (auto* collectable = entered->GetComponent<ICollectable>()) {
    collectable->OnCollected();
  } else if (auto* transportable = entered->GetComponent<Corvale::Conveyor::ITransportable>()) {
    transportable->MoveToConveyor();
  } else if (auto* area = entered->GetComponent<BarrelArea>()) {
    if (currentGun) currentGun->CollectBarrel(area->GetCollectableBarrelList());
  } else if (auto* bounceable = entered->GetComponent<IBounceable>()) {
    bounceable->PlayerBounceBack();
  } else if (levelEnd && levelEnd->IsHexObstacle(entered)) {
    // Entered before the score check, so shooting and movement have stopped whichever way the
    // level completes.
    SetState(GunState::Won);
    if (levelEnd->HighScoreCheck()) {
      Managers::GameManager::I()->LevelCompleted();
    } else {
      // The name must match the method exactly, as it is passed as a string.
      Invoke("DelayedGameWon", DELAYED_WIN_SECONDS);
    }
  } else if (entered->GetTag() == Keys::TAG_FINISH) {
    // The finish line is the start point of the measurement and the player's own transform is what
    // gets measured from it.
    if (levelEnd) levelEnd->SetHighScoreMeasurePoints(entered->GetTransform(), GetTransform());
    CorvalePackages::CameraTransition::CamTransitionHandler::I()->CamTransitionVirtual(
        LEVEL_END_CAM, 1, Engine::CameraBlendStyle::Linear);
  }
}

// Set on every stay rather than once on entry: when one of two overlapping cubes leaves and clears
// the flag, the next stay of the other raises it again.
void GunController::OnTriggerStay(Engine::Collider* other) {
  if (other->GetGameObject()->GetComponent<ICubeObstacle>()) isInCubeObstacle = true;
}

void GunController::OnTriggerExit(Engine::Collider* other) {
  if (other->GetGameObject()->GetComponent<ICubeObstacle>()) isInCubeObstacle = false;
}

void GunController::DelayedGameWon() { Managers::GameManager::I()->LevelCompleted(); }
