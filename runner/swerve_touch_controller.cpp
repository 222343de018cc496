/*
 * Turns pointer events into sideways movement. The first press starts the game; each drag event
 * then moves the runner by the change since the previous one, clamps it between the two limits in
 * force and, if asked, leans the visual child. The limits in force are references that can point
 * at the road's own pair or at another pair. Widening and narrowing keep their target x values in
 * separate fields and tween the limits towards them, so the targets stay exact while a tween is
 * still running.
 */
#include "runner/swerve_touch_controller.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

namespace {

constexpr float MOVE_SENSITIVITY = 0.02f;
constexpr float MAX_CLAMP_CHANGE_STEP = 0.2f;
constexpr float CLAMP_CHANGE_STEP_CHANGE = 0.01f;
constexpr float CLAMP_TWEEN_SECONDS = 0.15f;
/// How long a gun caught outside a narrow stretch takes to slide inside it.
constexpr float EASE_INSIDE_SECONDS = 0.25f;
constexpr float GESTURE_PANEL_DELAY_SECONDS = 0.5f;
constexpr float GESTURE_PANEL_SHRINK_SECONDS = 0.5f;

}  // namespace

REFLECT_TYPE(SwerveTouchController) {
  type.Field("leftRightTR", &SwerveTouchController::leftRightTR)
      .Field("initMinClampTR", &SwerveTouchController::initMinClampTR)
      .Field("initMaxClampTR", &SwerveTouchController::initMaxClampTR)
      .Field("gesturePanel", &SwerveTouchController::gesturePanel)
      .Field("isRotatingEnableOnSwerve", &SwerveTouchController::isRotatingEnableOnSwerve)
      .Field("rotatingTr", &SwerveTouchController::rotatingTr)
      .Field("rotateSpeed", &SwerveTouchController::rotateSpeed)
      .Field("resetRotSpeed", &SwerveTouchController::resetRotSpeed)
      .Field("rotateAmount", &SwerveTouchController::rotateAmount)
      .Method("TouchControlToggle", &SwerveTouchController::TouchControlToggle)
      .Method("ResetClampToInit", &SwerveTouchController::ResetClampToInit)
      .Method("SetInitClampToDefaultPos", &SwerveTouchController::SetInitClampToDefaultPos)
      .Method("IncreaseSwerveClamp", &SwerveTouchController::IncreaseSwerveClamp)
      .Method("DecreaseSwerveClamp", &SwerveTouchController::DecreaseSwerveClamp)
      .Method("ResetGesturePanel", &SwerveTouchController::ResetGesturePanel);
}

void SwerveTouchController::Awake() { SetInitials(); }

void SwerveTouchController::OnEnable() { EventDataReset(); }

void SwerveTouchController::Start() { OnLevelLoaded(); }

void SwerveTouchController::SetInitials() {
  if (!initMinClampTR || !initMaxClampTR)
    Engine::Log::Warning("SwerveTouchController on '{}': initMinClampTR and initMaxClampTR must both be set; "
                         "drags are not clamped without them",
                         GetName());
  // The default positions are taken here, before anything moves the limits: they are what
  // SetInitClampToDefaultPos restores and what caps the widening. A missing limit leaves its
  // default at zero.
  if (initMinClampTR) minClampDefPos = initMinClampTR->GetLocalPosition();
  if (initMaxClampTR) maxClampDefPos = initMaxClampTR->GetLocalPosition();
  dynamicMinPointX = minClampDefPos.x;
  dynamicMaxPointX = maxClampDefPos.x;
  currentMinClampTR = initMinClampTR;
  currentMaxClampTR = initMaxClampTR;
  moveSensitivity = MOVE_SENSITIVITY;
}

void SwerveTouchController::OnLevelLoaded() {
  // Makes the next press count as the first one again.
  isGameStarted = false;
  EventDataReset();
  touchControlEnable = true;
  PanelRaycastTargetToggle(true);
  Engine::Log::Warning("Touch control OnLevelLoaded");
}

void SwerveTouchController::OnPointerDown(const Engine::PointerEventData&) {
  if (isGameStarted) return;
  // Set before the event is raised, so a handler that asks IsGameStarted gets true. Touch is
  // enabled before it too, so a handler that switches touch off has the last word.
  isGameStarted = true;
  EnableTouchControls();
  if (OnGameIsStarted.HasHandlers()) OnGameIsStarted.Raise();
}

void SwerveTouchController::OnDrag(const Engine::PointerEventData& eventData) { TouchDetectionMovement(eventData); }

void SwerveTouchController::OnPointerUp(const Engine::PointerEventData&) { EventDataReset(); }

// Forgets the previous pointer position, so the next drag event only sets a new starting point and
// moves nothing.
void SwerveTouchController::EventDataReset() { moveLastPos = glm::vec2(0.0f); }

void SwerveTouchController::PanelRaycastTargetToggle(bool isEnabled) {
  if (auto* graphic = GetComponent<Engine::Graphic>()) graphic->raycastTarget = isEnabled;
}

void SwerveTouchController::TouchControlToggle(bool isEnabled) {
  // Without this, the first drag after switching back on would be measured from the old finger
  // position and the runner would jump.
  EventDataReset();
  touchControlEnable = isEnabled;
  PanelRaycastTargetToggle(isEnabled);
}

void SwerveTouchController::TouchDetectionMovement(const Engine::PointerEventData& eventData) {
  if (!touchControlEnable) return;
  const glm::vec2 position = eventData.position;
  // A position at the origin stands for no previous event. After a reset, a drag event at x 300
  // gives a change of 0; the next at x 310 gives 10, which moves the runner 0.2 units at a
  // sensitivity of 0.02 and a canvas scale of 1.
  if (glm::dot(moveLastPos, moveLastPos) < 1e-10f) moveLastPos = position;
  const glm::vec2 delta = position - moveLastPos;
  if (leftRightTR)
    leftRightTR->SetLocalPosition(leftRightTR->GetLocalPosition() +
                                  glm::vec3(delta.x * GetWorldUnitsPerScreenPixel(), 0.0f, 0.0f));
  // Follows the finger even when the clamp below holds the runner back, so turning round at the
  // edge moves it at once, without first making up the distance dragged past the limit.
  moveLastPos = position;
  ClampMovement();
  RotateOnSwerve(delta);
}

float SwerveTouchController::GetWorldUnitsPerScreenPixel() const {
  const auto* canvas = GetComponentInParent<Engine::Canvas>();
  const float screenPixelsPerCanvasPixel = canvas ? canvas->GetScaleFactor() : 1.0f;
  // At a sensitivity of 0.02 and a canvas scale of 2, one screen pixel gives 0.01 units, so 100
  // pixels move the runner 1 unit. Without a canvas, or with a scale that is not positive, the
  // plain sensitivity is used, which also avoids a division by zero.
  return screenPixelsPerCanvasPixel > 0 ? moveSensitivity / screenPixelsPerCanvasPixel : moveSensitivity;
}

void SwerveTouchController::ClampMovement() {
  if (!leftRightTR || !currentMinClampTR || !currentMaxClampTR) return;
  // Moved in local space, clamped in world space: the limits may sit anywhere along the road.
  glm::vec3 position = leftRightTR->GetPosition();
  const float minX = currentMinClampTR->GetPosition().x;
  const float maxX = currentMaxClampTR->GetPosition().x;
  if (position.x < minX) {
    position.x = minX;
  } else if (position.x > maxX) {
    position.x = maxX;
  }
  leftRightTR->SetPosition(position);
}

void SwerveTouchController::ResetSidewaysPosition() {
  EventDataReset();
  if (!leftRightTR) return;
  const glm::vec3 at = leftRightTR->GetLocalPosition();
  leftRightTR->SetLocalPosition({0.0f, at.y, at.z});
}

void SwerveTouchController::RotateOnSwerve(glm::vec2 difVec) {
  if (!isRotatingEnableOnSwerve || !rotatingTr) return;
  // Only the direction of the drag counts, not its speed: with a rotateAmount of 35, a change of
  // -3 and one of -30 both aim at -35. No sideways change aims at straight.
  const float targetYaw = difVec.x < 0 ? -rotateAmount : difVec.x > 0 ? rotateAmount : 0.0f;
  // Stops a lean or a way back still running, which would otherwise turn the same transform
  // against the new tween.
  Engine::Tweens::Kill(rotatingTr, false);
  // Rebuilt on every drag frame: the callback holds one handle, which fits the callback's own storage.
  Engine::Tweens::LocalRotate(rotatingTr, {0.0f, targetYaw, 0.0f}, rotateSpeed)
      .SetSpeedBased()
      .SetEase(Engine::Ease::Linear)
      .OnComplete([self = Engine::Ref<SwerveTouchController>(this)] {
        // The tween can finish after this controller is gone, so the handle is tested first.
        if (self) self->RotateBack();
      });
}

void SwerveTouchController::RotateBack() {
  if (!rotatingTr) return;
  Engine::Tweens::LocalRotate(rotatingTr, {0.0f, 0.0f, 0.0f}, resetRotSpeed)
      .SetSpeedBased()
      .SetEase(Engine::Ease::Linear);
}

void SwerveTouchController::SetClampTransforms(Engine::Transform* minClamp, Engine::Transform* maxClamp) {
  // Only the references change; a runner outside the new limits stays there until EaseInsideLimits
  // or the next drag. A null on either side switches clamping off.
  currentMinClampTR = minClamp;
  currentMaxClampTR = maxClamp;
}

void SwerveTouchController::EaseInsideLimits() {
  if (!leftRightTR || !currentMinClampTR || !currentMaxClampTR) return;
  const float x = leftRightTR->GetPosition().x;
  // std::clamp needs the left limit's x to be no greater than the right one's. It returns x
  // unchanged when it lies inside, so the exact comparison below is enough to skip the tween.
  const float inside = std::clamp(x, currentMinClampTR->GetPosition().x, currentMaxClampTR->GetPosition().x);
  if (inside == x) return;
  Engine::Tweens::MoveX(leftRightTR, inside, EASE_INSIDE_SECONDS).SetEase(Engine::Ease::OutQuad);
}

void SwerveTouchController::ResetClampToInit() {
  // Chooses the road's pair again but does not move it; SetInitClampToDefaultPos does that.
  currentMinClampTR = initMinClampTR;
  currentMaxClampTR = initMaxClampTR;
}

void SwerveTouchController::SetInitClampToDefaultPos() {
  if (initMinClampTR) initMinClampTR->SetLocalPosition(minClampDefPos);
  if (initMaxClampTR) initMaxClampTR->SetLocalPosition(maxClampDefPos);
}

void SwerveTouchController::IncreaseSwerveClamp() {
  // The step grows before it is used, up to its cap. From the initial 0.2 it stays at 0.2, so a
  // right limit of 2 goes to 2.2.
  clampChangeStepForOneCharacter =
      std::min(clampChangeStepForOneCharacter + CLAMP_CHANGE_STEP_CHANGE, MAX_CLAMP_CHANGE_STEP);
  dynamicMinPointX -= clampChangeStepForOneCharacter;
  dynamicMaxPointX += clampChangeStepForOneCharacter;
  // Only the right side is tested and the left becomes its mirror image, so the road's limits are
  // expected to lie evenly about local x 0.
  if (dynamicMaxPointX > maxClampDefPos.x) {
    dynamicMinPointX = -maxClampDefPos.x;
    dynamicMaxPointX = maxClampDefPos.x;
  }
  TweenClampsToDynamicPoints();
}

void SwerveTouchController::DecreaseSwerveClamp() {
  // The step shrinks before it is used, so repeated calls narrow less and less: from 0.2, a right
  // limit of 3 goes to 2.81, then 2.63. Once the step reaches 0, further calls leave the width
  // alone.
  clampChangeStepForOneCharacter = std::max(clampChangeStepForOneCharacter - CLAMP_CHANGE_STEP_CHANGE, 0.0f);
  dynamicMinPointX += clampChangeStepForOneCharacter;
  dynamicMaxPointX -= clampChangeStepForOneCharacter;
  if (dynamicMaxPointX < 0) {
    dynamicMinPointX = 0;
    dynamicMaxPointX = 0;
  }
  TweenClampsToDynamicPoints();
}

void SwerveTouchController::TweenClampsToDynamicPoints() {
  // A tween from an earlier call would pull towards an outdated target. Stopping it loses no
  // width, because the dynamic points already include every step taken. Only x is changed, on
  // whichever pair is in force.
  if (currentMaxClampTR) Engine::Tweens::Kill(currentMaxClampTR);
  if (currentMinClampTR) Engine::Tweens::Kill(currentMinClampTR);
  if (currentMaxClampTR) {
    const glm::vec3 at = currentMaxClampTR->GetLocalPosition();
    Engine::Tweens::LocalMove(currentMaxClampTR, {dynamicMaxPointX, at.y, at.z}, CLAMP_TWEEN_SECONDS)
        .SetEase(Engine::Ease::Linear);
  }
  if (currentMinClampTR) {
    const glm::vec3 at = currentMinClampTR->GetLocalPosition();
    Engine::Tweens::LocalMove(currentMinClampTR, {dynamicMinPointX, at.y, at.z}, CLAMP_TWEEN_SECONDS)
        .SetEase(Engine::Ease::Linear);
  }
}

void SwerveTouchController::EnableTouchControls() {
  touchControlEnable = true;
  if (isGesturePanelDisabled || !gesturePanel) return;
  // Set when the shrink is ordered, not when it ends, so another call in the meantime does not
  // start a second one. The panel is hidden about a second later: half a second of delay, then
  // half a second of shrinking.
  isGesturePanelDisabled = true;
  const Engine::Ref<Engine::Transform> panel = gesturePanel;
  Engine::Tweens::Scale(gesturePanel, glm::vec3(0.0f), GESTURE_PANEL_SHRINK_SECONDS)
      .SetDelay(GESTURE_PANEL_DELAY_SECONDS)
      .OnComplete([panel] { panel->GetGameObject()->SetActive(false); });
}

void SwerveTouchController::ResetGesturePanel() {
  // Cleared even without a panel; the next EnableTouchControls can then send the panel away again.
  isGesturePanelDisabled = false;
  if (!gesturePanel) return;
  // A shrink still under way would hide the panel again just after it was brought back.
  Engine::Tweens::Kill(gesturePanel);
  gesturePanel->GetGameObject()->SetActive(true);
  // The shrink leaves the scale at zero, or partway there if it was stopped, so activating the
  // panel alone would not make it fully visible.
  gesturePanel->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
