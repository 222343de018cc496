// The gun controller's contact handling: one ordered chain of cases for whatever enters the player's
// trigger; each object gets the first case it matches.

#include "camera/cam_transition_handler.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "economy/i_collectable.h"
#include "engine/physics/collider.h"
#include "level_end/hex_obstacle.h"
#include "level_end/high_score_manager.h"
#include "runner/i_bounceable.h"
#include "shooting/gun_controller.h"

namespace {

constexpr float DELAYED_WIN_SECONDS = 1.5f;
const std::string LEVEL_END_CAM = "levelEndCam";

}  // namespace

void GunController::OnTriggerEnter(Engine::Collider* other) {
  using namespace CorvalePackages::HighScoreLevelEnding;
  Engine::GameObject* entered = other->GetGameObject();
  // Conveyor items and barrel areas join the chain, after money and before bouncers, with the
  // conveyor and the barrel pickups.
  if (auto* collectable = entered->GetComponent<ICollectable>()) {
    collectable->OnCollected();
  } else if (auto* bounceable = entered->GetComponent<IBounceable>()) {
    bounceable->PlayerBounceBack();
  } else if (entered->GetComponent<HexObstacle>()) {
    SetState(GunState::Won);
    if (HighScoreManager::I()->HighScoreCheck()) {
      Managers::GameManager::I()->LevelCompleted();
    } else {
      Invoke("DelayedGameWon", DELAYED_WIN_SECONDS);
    }
  } else if (entered->GetTag() == Keys::TAG_FINISH) {
    HighScoreManager::I()->SetHighScoreMeasurePoints(entered->GetTransform(), GetTransform());
    CorvalePackages::CameraTransition::CamTransitionHandler::I()->CamTransitionVirtual(
        LEVEL_END_CAM, 1, Engine::CameraBlendStyle::Linear);
  }
}

void GunController::DelayedGameWon() { Managers::GameManager::I()->LevelCompleted(); }
