/*
 * Runs the player's run state and decides which gun is held. SetState records the new state and
 * then runs its entry steps, which reset, start or stop the movement, the collider, the camera and
 * the shooting. Experience flows through IncreaseTotalExp into TakeGun, which swaps in the highest
 * gun reached and carries the barrel grid and its powers across. Text, bar and label are not
 * touched here; they follow the raised events. Both Idle and a level-up go through TakeGun, which
 * reads the current state to tell a reset from an upgrade.
 */
#include "shooting/gun_controller.h"

#include <string>

#include "camera/cam_transition_handler.h"
#include "core/save_manager.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "feedback/haptic_manager.h"
#include "feedback/vfx_manager.h"
#include "runner/movement_controller.h"
#include "runner/swerve_touch_controller.h"
#include "shooting/barrel_spawner_manager.h"
#include "shooting/gun_animation_event_controller.h"
#include "shooting/shooter.h"
#include "shooting/shooting_manager.h"

REFLECT_ENUM(GunState, {{"Idle", GunState::Idle},
                        {"Fail", GunState::Fail},
                        {"Won", GunState::Won},
                        {"Playing", GunState::Playing}});

// The contact handling invokes DelayedGameWon by its name, so a rename has to reach that string
// too.
REFLECT_TYPE(GunController) {
  type.Field("currentState", &GunController::currentState)
      .Field("testMode", &GunController::testMode)
      .Field("totalExp", &GunController::totalExp)
      .Field("gunList", &GunController::gunList)
      .Field("expCollectTarget", &GunController::expCollectTarget)
      .Method("IncreaseTotalExp", &GunController::IncreaseTotalExp)
      .Method("TakeGun", &GunController::TakeGun)
      .Method("SetGunFireRate", &GunController::SetGunFireRate)
      .Method("SetTotalPowerText", &GunController::SetTotalPowerText)
      .Method("SetGunLevelBar", &GunController::SetGunLevelBar)
      .Method("SetBarrelDamagesForStartGame", &GunController::SetBarrelDamagesForStartGame)
      .Method("DelayedGameWon", &GunController::DelayedGameWon);
}

namespace {

using CorvalePackages::CameraTransition::CamTransitionHandler;
using CorvalePackages::StraightRunnerStarterSetup::MovementController;
using CorvalePackages::StraightRunnerStarterSetup::SwerveTouchController;

const std::string START_CAM = "startCam";
const std::string DEFAULT_CAM = "default";
// One key for both the haptic and the visual effect of an upgrade, so changing it affects both
// lookups.
const std::string GUN_UPGRADE = "GunUpgrade";

}  // namespace

// The collider is looked up before Idle is entered, because that entry already enables it and fits
// it to the first gun.
void GunController::Start() {
  gunCollider = GetComponent<Engine::CapsuleCollider>();
  SetState(GunState::Idle);
  for (const auto& gun : gunList)
    if (const auto* shooter = gun ? gun->GetComponent<Corvale::CorvaleShootSystem::Shooter>() : nullptr)
      shooter->ReadySpares();
}

void GunController::SetState(GunState newState) {
  // Stored before the entry steps run: TakeGun, called from EnterIdle, compares currentState with
  // Idle to choose the saved grid over the held one.
  currentState = newState;
  switch (newState) {
    case GunState::Playing:
      EnterPlaying();
      break;
    case GunState::Won:
      EnterWon();
      break;
    case GunState::Fail:
      break;
    case GunState::Idle:
      EnterIdle();
      break;
  }
}

void GunController::EnterPlaying() {
  if (currentGun) currentGun->ShootingEnabled(true);
  // The shooting values are reset before the fire rate reaches the animation.
  if (ShootingManager::onStartGame.HasHandlers()) ShootingManager::onStartGame.Raise();
  SetGunFireRate();
  MovementController* movement = MovementController::I();
  movement->SetMovementToggle(true);
  movement->SetDefaultSpeed();
  onRunStarted.Raise();
  CamTransitionHandler::I()->CamTransitionVirtual(DEFAULT_CAM, 1, Engine::CameraBlendStyle::Linear);
}

// With the collider off, further hexes should not end the same run again; EnterIdle turns it back
// on for the next one.
void GunController::EnterWon() {
  if (currentGun) currentGun->ShootingEnabled(false);
  if (gunCollider) gunCollider->SetEnabled(false);
  MovementController* movement = MovementController::I();
  movement->SetMovementToggle(false);
  movement->MovementPauseToggle(true);
  Engine::Tweens::KillAll(false);
}

void GunController::EnterIdle() {
  // Must come before TakeGun below: with experience back at 0 the choice falls to the lowest guns
  // again. In test mode both values stay, so the gun reached last is taken once more.
  if (!testMode) {
    gunLevel = 0;
    totalExp = 0;
  }
  MovementController* movement = MovementController::I();
  // Lifts the pause EnterWon set, while the toggle keeps the runner still until Playing.
  movement->MovementPauseToggle(false);
  movement->SetMovementToggle(false);
  movement->GetTransform()->SetPosition(glm::vec3(0.0f));
  // The swerve mover sits between the runner and the gun: left where the last run ended, it would put
  // the gun at the origin but off its own line, outside the limits the drags clamp that line to.
  SwerveTouchController::I()->ResetSidewaysPosition();
  // Set after the runner and the swerve mover, since moving either of them later would carry the
  // gun away from the origin.
  GetTransform()->SetPosition(glm::vec3(0.0f));
  if (gunCollider) gunCollider->SetEnabled(true);
  TakeGun();
  SetGunLevelBar(false);
  // TakeGun may already have raised this event as animated; raising it again without animation
  // lets the label settle at once for the reset.
  SetTotalPowerText(false);
  CamTransitionHandler::I()->CamTransitionVirtual(START_CAM, 0, Engine::CameraBlendStyle::Cut);
  if (currentGun && currentGun->GetTransform()->GetChildCount() > 0) {
    Engine::Transform* model = currentGun->GetTransform()->GetChild(0);
    model->SetLocalRotation(glm::quat(1, 0, 0, 0));
    model->SetLocalPosition(glm::vec3(0.0f));
  }
}

// The level and gun are updated before the bar event, so its listeners read values that match the
// new experience.
void GunController::IncreaseTotalExp(float expValue) {
  totalExp += expValue;
  SetGunLevel();
  TakeGun();
  SetGunLevelBar(true);
}

int GunController::HighestReachedGun() const {
  // Walks down from the top, so the first match is the highest gun. With targetExp values 0, 50
  // and 120 and 70 experience, index 2 fails and index 1 is returned. The decrement inside the
  // condition lets the unsigned index reach 0 and stop without wrapping. Empty entries and guns
  // without data are skipped, so callers may use the data of the returned gun unchecked.
  for (size_t i = gunList.size(); i-- > 0;) {
    const Gun* gun = gunList[i].Get();
    if (gun && gun->GetGunData() && gun->GetGunData()->targetExp <= totalExp) return static_cast<int>(i);
  }
  return -1;
}

void GunController::SetGunLevel() {
  const int index = HighestReachedGun();
  // When no gun is reached, the previous level stays.
  if (index >= 0) gunLevel = gunList[static_cast<size_t>(index)]->GetGunLevel();
}

void GunController::TakeGun() {
  const int index = HighestReachedGun();
  if (index >= 0) {
    Gun* gun = gunList[static_cast<size_t>(index)].Get();
    const bool idle = currentState == GunState::Idle;
    // During a run, experience that does not reach another gun ends here and leaves the barrels
    // alone. In Idle the same gun goes on, because its grid has to be rebuilt from the saved
    // capacities.
    if (gun == currentGun.Get() && !idle) return;

    using Corvale::SaveManager::SaveManager;
    // Capacities count what is added beyond the first row and column, so the default of 0 gives a
    // 1 x 1 grid.
    int rows = SaveManager::LoadValue<int>(HEIGHT_CAPACITY_KEY, 0);
    int columns = SaveManager::LoadValue<int>(WIDTH_CAPACITY_KEY, 0);
    std::vector<int> powers;
    if (Gun* previous = currentGun.Get()) {
      // The new gun starts at 1 x 1, so one less in each direction restores the same shape.
      if (!idle) {
        // A held grid of 3 rows and 2 columns gives 2 and 1 here, which SetBarrel adds to the new
        // gun below.
        rows = previous->GetRowCount() - 1;
        columns = previous->GetColumnCount() - 1;
      }
      // Read before the barrels are cleared, so the powers can be handed to the new gun's barrels.
      powers = previous->GetBarrelDamageList();
      previous->ClearAllBarrels();
      if (previous->GetTransform()->GetChildCount() > 0)
        previous->GetTransform()->GetChild(0)->SetLocalPosition(glm::vec3(0.0f));
    }

    currentGun = gun;
    gunLevel = gun->GetGunLevel();
    gun->GetGameObject()->SetActive(true);
    // The road's pickups show the barrel model of the gun held now.
    if (BarrelSpawnerManager::IsPresent()) BarrelSpawnerManager::I()->SetNewBarrels(index);
    // EnterPlaying switched on only the gun held at that time, so one taken mid-run has to be
    // started here.
    if (currentState == GunState::Playing) gun->ShootingEnabled(true);
    // Works on currentGun, hence after the assignment above; otherwise the old gun's animators
    // would get the rate.
    SetGunFireRate();
    const GunData& data = *gun->GetGunData();
    if (gunCollider) {
      gunCollider->SetCenter(data.colliderCenter);
      gunCollider->SetHeight(data.colliderHeight);
    }
    // True adds columns and false adds rows. The grid must have its full shape before the powers
    // are assigned to its barrels.
    gun->SetBarrel(true, columns, !idle);
    gun->SetBarrel(false, rows, !idle);
    gun->SetBarrelDamages(&powers);
    SetTotalPowerText(true);
    if (!idle) {
      HapticManager::I()->Haptic(GUN_UPGRADE);
      VFXManager::I()->CreateVfxOnTransform(GUN_UPGRADE, GetTransform(), true);
    }
  } else if (!gunList.empty()) {
    Engine::Log::Warning("GunController: no gun of gunList has a targetExp of {} or less; the first gun needs 0",
                         totalExp);
  }
  // Runs after the new gun is active and currentGun points to it, so the one just replaced is
  // switched off along with the rest.
  for (const auto& gun : gunList)
    if (gun && gun != currentGun) gun->GetGameObject()->SetActive(false);
}

void GunController::SetGunFireRate() {
  if (!currentGun) return;
  if (GunAnimationEventController* relay = currentGun->GetGunAnimationEventController())
    relay->SetFireRate(ShootingManager::I()->GetFireRate());
}

void GunController::SetTotalPowerText(bool isAnimated) { onTotalPowerChanged.Raise(*this, isAnimated); }

void GunController::SetBarrelDamagesForStartGame() {
  // The null list asks for base powers, where TakeGun passes the powers carried over from the
  // previous gun.
  if (currentGun) currentGun->SetBarrelDamages(nullptr);
  SetTotalPowerText(false);
}

void GunController::SetGunLevelBar(bool isAnimated) { onGunLevelBarChanged.Raise(*this, isAnimated); }
