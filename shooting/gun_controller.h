#pragma once
// GunController: the player. It holds one gun per gun level, decides which one is held from the
// experience gathered in the run and runs the player's state: Idle -> Playing -> Won -> Idle. The level
// UI (text, bar, pictures) and the total-power label are views above it, told through its events.

#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "shooting/gun.h"
#include "shooting/gun_state.h"

class GunController : public Corvale::Core::Singleton<GunController> {
 public:
  static inline const std::string HEIGHT_CAPACITY_KEY = "heightCapacity";
  static inline const std::string WIDTH_CAPACITY_KEY = "widthCapacity";
  /// Raised on entering Playing once the runner moves, before the camera turns; the UI state follows it
  /// (the UI sits above the gun).
  static inline Engine::WorldEvent<> onRunStarted;
  /// Raised by SetGunLevelBar: the level text, bar and pictures follow the gun's experience and level.
  static inline Engine::WorldEvent<GunController&, bool> onGunLevelBarChanged;
  /// Raised by SetTotalPowerText: the label follows the held gun's total power.
  static inline Engine::WorldEvent<GunController&, bool> onTotalPowerChanged;

  GunState currentState = GunState::Idle;

  // The level designer's settings.
  /// Entering Idle keeps the previous run's experience and gun level.
  bool testMode = false;
  /// In ascending order of targetExp; index i is the gun of level i + 1; the first needs targetExp <= 0.
  std::vector<Engine::Ref<Gun>> gunList;
  /// Where experience pieces fly to.
  Engine::Ref<Engine::Transform> expCollectTarget;

  void SetState(GunState newState);
  void IncreaseTotalExp(float expValue);
  /// Holds the highest gun the experience allows.
  void TakeGun();
  /// Pushes the shooting manager's fire rate to the held gun's animators.
  void SetGunFireRate();
  /// Raises onTotalPowerChanged; the label is punched when animated.
  void SetTotalPowerText(bool isAnimated);
  /// Raises onGunLevelBarChanged; the bar runs to its new fill when animated.
  void SetGunLevelBar(bool isAnimated);
  /// Base powers for every barrel (the state is Idle between runs) and the label without animation.
  void SetBarrelDamagesForStartGame();

  Gun* GetCurrentGun() const { return currentGun.Get(); }
  float GetTotalExp() const { return totalExp; }
  int GetGunLevel() const { return gunLevel; }
  Engine::Transform* GetExpCollectTarget() const { return expCollectTarget.Get(); }
  bool IsInCubeObstacle() const { return isInCubeObstacle; }

  void Start() override;
  /// The player's contacts with the road: money, conveyor items, barrel areas, bouncers, the finish and the
  /// first hex, which ends the run.
  void OnTriggerEnter(Engine::Collider* other) override;
  /// A cube obstacle's collider inside the player's raises IsInCubeObstacle; its leaving clears it.
  void OnTriggerStay(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;
  /// Completes the level; run by name a moment after a hex stops a run without a new best score.
  void DelayedGameWon();

  REFLECTED(GunController);

 private:
  float totalExp = 0;
  Engine::Ref<Gun> currentGun;
  /// The player's trigger; its centre and height follow the held gun.
  Engine::Ref<Engine::CapsuleCollider> gunCollider;
  /// 1-based; 0 only while a run is being reset.
  int gunLevel = 0;
  bool isInCubeObstacle = false;

  void EnterPlaying();
  void EnterWon();
  void EnterIdle();
  void SetGunLevel();
  /// Index of the highest gun whose targetExp the experience has reached; -1 when none has.
  int HighestReachedGun() const;
};
