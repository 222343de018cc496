#pragma once
// SwerveTouchController: turns a horizontal finger drag anywhere on the screen into sideways movement of
// the runner between a left and a right limit, with an optional lean of a visual child. It sits on a
// full-screen UI image that takes the pointer events, starts the game on the first press, sends the hint
// panel away, and can be switched off and on.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/singleton.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/pointer_handlers.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

class SwerveTouchController : public Corvale::Core::Singleton<SwerveTouchController>,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler,
                              public Engine::IDragHandler {
 public:
  /// Raised on the first press after the controller's first frame.
  Engine::Event<> OnGameIsStarted;

  // Designer settings.
  /// Moves sideways along its local x.
  Engine::Ref<Engine::Transform> leftRightTR;
  /// The road's own limits; a narrow stretch replaces them for a while.
  Engine::Ref<Engine::Transform> initMinClampTR;
  Engine::Ref<Engine::Transform> initMaxClampTR;
  /// The hint panel shown before the first press; may be absent.
  Engine::Ref<Engine::Transform> gesturePanel;
  bool isRotatingEnableOnSwerve = false;
  /// The visual child that leans into the turn.
  Engine::Ref<Engine::Transform> rotatingTr;
  float rotateSpeed = 300;    ///< degrees per second of the lean
  float resetRotSpeed = 300;  ///< degrees per second of the way back to straight
  float rotateAmount = 35;    ///< lean angle, degrees

  // Pointer events of the image on this object.
  void OnPointerDown(const Engine::PointerEventData& eventData) override;
  void OnDrag(const Engine::PointerEventData& eventData) override;
  void OnPointerUp(const Engine::PointerEventData& eventData) override;

  void TouchControlToggle(bool isEnabled);
  void SetClampTransforms(Engine::Transform* minClamp, Engine::Transform* maxClamp);
  /// Eases the sideways mover inside the limits in force, if it stands outside them: a narrow stretch
  /// entered off its line closes around the gun instead of leaving it in the wall until the next drag.
  void EaseInsideLimits();
  void ResetClampToInit();
  /// Puts the road's limits back where they were on creation; the lane width state stays.
  void SetInitClampToDefaultPos();
  /// Widen or narrow the lane by one step, never past the road's own width nor past the centre line.
  void IncreaseSwerveClamp();
  void DecreaseSwerveClamp();
  void ResetGesturePanel();
  /// Puts the sideways mover back on the runner's line, so a gun placed at the start stands inside the
  /// limits it is clamped by.
  void ResetSidewaysPosition();

  Engine::Transform* GetCurrentMinClampTR() const { return currentMinClampTR.Get(); }
  Engine::Transform* GetCurrentMaxClampTR() const { return currentMaxClampTR.Get(); }
  float GetDynamicMinPointX() const { return dynamicMinPointX; }
  float GetDynamicMaxPointX() const { return dynamicMaxPointX; }
  float GetClampChangeStepForOneCharacter() const { return clampChangeStepForOneCharacter; }
  float GetMoveSensitivity() const { return moveSensitivity; }
  /// How far sideways one screen pixel of drag moves the gun. The sensitivity is per pixel of the
  /// reference canvas around this panel, so a drag across the same share of the screen moves the gun
  /// the same distance on every screen size.
  float GetWorldUnitsPerScreenPixel() const;
  bool IsGesturePanelDisabled() const { return isGesturePanelDisabled; }
  /// Set by the first press, which alone raises OnGameIsStarted.
  bool IsGameStarted() const { return isGameStarted; }
  /// Drags move the runner only while true.
  bool IsTouchControlEnabled() const { return touchControlEnable; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  REFLECTED(SwerveTouchController);

 private:
  void EventDataReset();
  /// Whether the image on this object takes pointer events; off, touches reach what lies behind.
  void PanelRaycastTargetToggle(bool isEnabled);
  void EnableTouchControls();
  void ClampMovement();
  void RotateOnSwerve(glm::vec2 difVec);
  void RotateBack();
  void TouchDetectionMovement(const Engine::PointerEventData& eventData);
  void OnLevelLoaded();
  void SetInitials();
  void TweenClampsToDynamicPoints();

  bool isGameStarted = false;
  bool touchControlEnable = false;
  Engine::Ref<Engine::Transform> currentMinClampTR;
  Engine::Ref<Engine::Transform> currentMaxClampTR;
  /// Local units of sideways movement per screen pixel of drag.
  float moveSensitivity = 0.02f;
  /// The pointer's position at the previous drag event; (0, 0) means none.
  glm::vec2 moveLastPos{0.0f};
  bool isGesturePanelDisabled = false;
  glm::vec3 minClampDefPos{0.0f};
  glm::vec3 maxClampDefPos{0.0f};
  float dynamicMinPointX = 0;
  float dynamicMaxPointX = 0;
  float clampChangeStepForOneCharacter = 0.2f;
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
