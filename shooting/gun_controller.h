#pragma once
// GunController: the player. It holds one gun per gun level, decides which one is held from the
// experience gathered in the run, keeps the level UI (text, bar, pictures) and the total-power label,
// and runs the player's state: Idle -> Playing -> Won -> Idle.

#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shooting/gun.h"
#include "shooting/gun_state.h"

class GunController : public Corvale::Core::Singleton<GunController> {
 public:
  static inline const std::string HEIGHT_CAPACITY_KEY = "heightCapacity";
  static inline const std::string WIDTH_CAPACITY_KEY = "widthCapacity";
  /// Raised on entering Playing once the runner moves, before the camera turns; the UI state follows it
  /// (the UI sits above the gun).
  static inline Engine::Event<> onRunStarted;

  GunState currentState = GunState::Idle;

  // The level designer's settings.
  /// Entering Idle keeps the previous run's experience and gun level.
  bool testMode = false;
  /// In ascending order of targetExp; index i is the gun of level i + 1; the first needs targetExp <= 0.
  std::vector<Engine::Ref<Gun>> gunList;
  Engine::Ref<Engine::GameObject> gunLevelCanvas;
  /// Holds the world-space total-power label; faces the camera every frame.
  Engine::Ref<Engine::GameObject> totalPowerCanvas;
  /// Fill 0..1: progress towards the next gun.
  Engine::Ref<Engine::Image> gunLevelBar;
  Engine::Ref<Engine::Image> currentGunImage;
  /// The next gun in black, or the question mark at the last level.
  Engine::Ref<Engine::Image> nextGunImage;
  Engine::Ref<Engine::Texture> questionMarkSprite;
  Engine::Ref<Engine::Text> gunLevelText;
  Engine::Ref<Engine::TextMesh> totalPowerText;
  /// Where experience pieces fly to.
  Engine::Ref<Engine::Transform> expCollectTarget;

  void SetState(GunState newState);
  void IncreaseTotalExp(float expValue);
  /// Holds the highest gun the experience allows.
  void TakeGun();
  /// Pushes the shooting manager's fire rate to the held gun's animators.
  void SetGunFireRate();
  void SetTotalPowerText(bool isAnimated);
  void SetGunLevelBar(bool isAnimated);
  /// Base powers for every barrel (the state is Idle between runs) and the label without animation.
  void SetBarrelDamagesForStartGame();

  Gun* GetCurrentGun() const { return currentGun.Get(); }
  float GetTotalExp() const { return totalExp; }
  int GetGunLevel() const { return gunLevel; }
  Engine::Transform* GetExpCollectTarget() const { return expCollectTarget.Get(); }
  bool IsInCubeObstacle() const { return isInCubeObstacle; }

  void Start() override;
  void Update() override;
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
  static constexpr float BAR_STEP_SECONDS = 0.1f;
  static constexpr float BAR_FULL_SECONDS = 0.5f;
  static constexpr float POWER_PUNCH_SECONDS = 0.2f;

  float totalExp = 0;
  float gunLevelBarTargetFillAmount = 0;
  /// Set while the bar first runs to full on a level-up.
  bool resetGunLevelBar = false;
  Engine::Tween gunLevelBarTween;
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
  void SetGunLevelText();
  void SetGunImagesForLevelBar();
  void SetGunLevelBarTargetFillAmount();
  void TotalPowerTextPunchAnim(float seconds);
  /// Index of the highest gun whose targetExp the experience has reached; -1 when none has.
  int HighestReachedGun() const;
  float TargetExpOf(size_t index) const;
  /// Runs the bar's fill towards `target` over `seconds`, linearly.
  void TweenBar(float target, float seconds);
};
