/*
 * Assembles a working player from parts built in code, so that a test can change values before the
 * first frame and read results back through the same members. BuildPlayer makes the barrel data,
 * the guns and their projectile asset, then the services, then the controller over the finished
 * guns, then the views, and links the shooting manager to the controller last. Assets belong to
 * the fixture's own pointers or to the inherited assets list, while components are handed plain
 * pointers to them. Two counting helpers read upgrade effects and haptics back from the running
 * world.
 */
#pragma once
// The player made in code: three guns of rising levels (targetExp 0, 100, 250) with the shared gun
// animator, the gun controller with the views of its level and power label, the shooting manager, the runner's
// movement controller, the camera handler with "startCam" and "default", and the feedback services.

#include <string>
#include <vector>

#include "camera/cam_transition_handler.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/haptic_manager.h"
#include "feedback/haptic_settings.h"
#include "feedback/vfx_manager.h"
#include "runner/movement_controller.h"
#include "shooting/shooting_data.h"
#include "shooting/shooting_manager.h"
#include "tests/shooting/shooting_fixture.h"
#include "ui/gun_level_view.h"
#include "ui/ui_manager.h"

namespace Shooting::Testing {

class PlayerTest : public ShootingTest {
 protected:
  static constexpr float D = 1.2f;
  // Over the half-second shoot clip a rate of 2 gives four cycles a second, the pace the shooter
  // tests count.
  static constexpr float INITIAL_FIRE_RATE = 2;
  static constexpr float INITIAL_RANGE = 15;
  static constexpr float RUN_SPEED = 6;
  /// Every gun's shoot clip: half a second, one volley a quarter of the way in.
  static constexpr float SHOOT_CLIP_SECONDS = 0.5f;

  using MovementController = CorvalePackages::StraightRunnerStarterSetup::MovementController;
  using CamTransitionHandler = CorvalePackages::CameraTransition::CamTransitionHandler;

  /// Builds the player; its first frame has not run yet.
  void BuildPlayer() {
    barrelData = &MakeBarrelData(5);
    Engine::AnimatorController& animator = GunAnimator();
    Engine::AnimationClip& shootClip = Clip("GunShoot", SHOOT_CLIP_SECONDS, true, {{SHOOT_CLIP_SECONDS / 4, "Shoot"}});
    const float targets[] = {0, 100, 250};
    // Levels count from 1 but the array from 0: level 3 reads targets[2], which is 250, and
    // becomes "Gun3".
    for (int level = 1; level <= 3; ++level) {
      GunData& data = MakeGunData(level, targets[level - 1], D, BarrelTemplate(*barrelData));
      data.gunShootAnim = &shootClip;
      // The heights come out as 2, 3 and 4, different for each level, so a position read back
      // tells which gun's data was used.
      data.barrelCountCanvasPosition = {0, 1.0f + static_cast<float>(level), 0};
      data.gunSprite = Sprite("gun" + std::to_string(level));
      guns.push_back(MakeGun(data, *barrelData, "Gun" + std::to_string(level), &animator));
    }
    questionMark = Sprite("questionMark");

    projectileSO = Engine::Asset::Make<Corvale::CorvaleShootSystem::ProjectileSO>("projectile");
    projectileSO->projectilePrefab = ProjectileTemplate(Corvale::CorvaleShootSystem::ProjectileMovementType::Transform);
    // At speed 0 shots stay where they were fired and do not use up their range, so a test can
    // count volleys by counting live projectiles. Tests that need flight set their own speed.
    projectileSO->projectileSpeed = 0;
    // The guns share one asset, so a speed or offset changed in it applies to whichever gun is
    // held.
    for (Gun* gun : guns) gun->GetShooter()->projectileSO = projectileSO.get();

    // Must come before the end of this method, which writes through the shooting pointer set in
    // here.
    MakeServices();
    controller = MakeController(guns);
    powerView = MakePowerView(*controller);
    levelView = Engine::GameObject::Create("GunLevelUI")->AddComponent<GunLevelView>();
    levelView->gunLevelBar = Engine::GameObject::Create("LevelBar")->AddComponent<Engine::Image>();
    levelView->gunLevelBar->type = Engine::ImageType::Filled;
    levelView->gunLevelBar->SetFillAmount(0);
    levelView->currentGunImage = Engine::GameObject::Create("CurrentGun")->AddComponent<Engine::Image>();
    levelView->nextGunImage = Engine::GameObject::Create("NextGun")->AddComponent<Engine::Image>();
    levelView->questionMarkSprite = questionMark;
    levelView->gunLevelText = Engine::GameObject::Create("LevelText")->AddComponent<Engine::Text>();
    // The manager was already woken in MakeServices, before there was a controller to give it.
    shooting->gunController = controller;
  }

  void MakeServices() {
    shootingData = Engine::Asset::Make<ShootingData>("shooting");
    shootingData->initialFireRate = INITIAL_FIRE_RATE;
    shootingData->initialRange = INITIAL_RANGE;
    Engine::GameObject* manager = Engine::GameObject::CreateDormant("ShootingManager");
    shooting = manager->AddComponent<ShootingManager>();
    shooting->shootingData = shootingData.get();
    // Woken after its data is set, so the manager does not start up without it. The runner,
    // cameras and feedback objects below follow the same order.
    manager->Wake();

    Engine::GameObject* runner = Engine::GameObject::CreateDormant("Runner");
    movement = runner->AddComponent<MovementController>();
    movement->movementSpeed = RUN_SPEED;
    runner->Wake();

    Engine::GameObject* rendering = Engine::GameObject::Create("Main Camera");
    brain = rendering->AddComponent<Engine::CameraBrain>();
    startCam = Engine::GameObject::Create("StartCam")->AddComponent<Engine::VirtualCamera>();
    defaultCam = Engine::GameObject::Create("DefaultCam")->AddComponent<Engine::VirtualCamera>();
    Engine::GameObject* cams = Engine::GameObject::CreateDormant("Cameras");
    handler = cams->AddComponent<CamTransitionHandler>();
    handler->cameraMode = CorvalePackages::CameraTransition::CameraMode::Vistrel;
    handler->vistrelBrain = brain;
    handler->allVistrelCameras = {{"startCam", startCam}, {"default", defaultCam}};
    cams->Wake();

    hapticSettings = Engine::Asset::Make<HapticSettings>("haptics");
    hapticSettings->hapticPermissionPeriod = 0;
    // UpgradeHaptics counts by this type, so a second entry with HeavyImpact would be counted as
    // an upgrade too.
    hapticSettings->hapticData = {{"GunUpgrade", Engine::HapticType::HeavyImpact}};
    Engine::GameObject* feedback = Engine::GameObject::CreateDormant("Feedback");
    feedback->AddComponent<HapticManager>()->hapticSettings = hapticSettings.get();
    // Spawned copies keep the template's name, and UpgradeEffects finds them by it; rename both
    // together.
    upgradeEffect = Engine::GameObject::CreateTemplate("GunUpgradeEffect");
    feedback->AddComponent<VFXManager>()->vfxList = {{"GunUpgrade", false, glm::vec3(1.0f), upgradeEffect}};
    feedback->Wake();
  }

  Engine::Texture* Sprite(const std::string& name) {
    auto texture = Engine::Asset::Make<Engine::Texture>(name);
    // Taken before the move, which leaves the local pointer empty. The texture lives on in assets,
    // so the returned pointer stays good as long as that list holds it.
    Engine::Texture* made = texture.get();
    assets.push_back(std::move(texture));
    return made;
  }

  Engine::Animator& GunAnimatorOf(Gun& gun) { return *gun.GetGunAnimationEventController()->gunAC; }

  int UpgradeEffects() {
    int count = 0;
    Engine::World::Current().ForEachObject([&](Engine::GameObject* o) { count += o->GetName() == "GunUpgradeEffect"; });
    return count;
  }
  // Counts over the whole record of one-shots, so a test that wants one upgrade's share compares
  // two readings.
  int UpgradeHaptics() {
    int count = 0;
    for (Engine::HapticType type : haptics->OneShots()) count += type == Engine::HapticType::HeavyImpact;
    return count;
  }

  BarrelData* barrelData = nullptr;
  std::vector<Gun*> guns;
  Engine::Texture* questionMark = nullptr;
  // The three assets held by unique_ptr must outlive the components given their addresses; the
  // plain pointers around them own nothing.
  std::unique_ptr<Corvale::CorvaleShootSystem::ProjectileSO> projectileSO;
  std::unique_ptr<ShootingData> shootingData;
  std::unique_ptr<HapticSettings> hapticSettings;
  GunController* controller = nullptr;
  GunLevelView* levelView = nullptr;
  TotalPowerView* powerView = nullptr;
  ShootingManager* shooting = nullptr;
  MovementController* movement = nullptr;
  CamTransitionHandler* handler = nullptr;
  Engine::CameraBrain* brain = nullptr;
  Engine::VirtualCamera* startCam = nullptr;
  Engine::VirtualCamera* defaultCam = nullptr;
  Engine::GameObject* upgradeEffect = nullptr;
};

}  // namespace Shooting::Testing
