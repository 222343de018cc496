#pragma once
// UIObjectTransition: animates a UI element or panel in when it is enabled and out when it is hidden,
// by scaling, fading its image, or sliding from and to a screen edge or a custom point.
//
// Every turn-off ends with the element deactivated (the slide-out also moves it back to its slide-in
// start), so that showing a panel again enables it and replays its turn-on from its start settings.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace Engine {
class Tween;
}

enum class TransitionType { Scale, Fade, Slide };
enum class SlideDirection { Up, Down, Right, Left, Custom };

class UIObjectTransition : public Engine::Component {
 public:
  bool turnOnAtStart = false;
  float turnOnDelayTime = 1;  ///< seconds
  Engine::Ease animEase = Engine::Ease::Unset;
  bool useCustomAnimCurve = false;
  Engine::AnimationCurve customAnimCurve;
  TransitionType turnOnTransition = TransitionType::Scale;
  float turnOnScaleValue = 1;
  SlideDirection slideInFrom = SlideDirection::Up;
  Engine::Ref<Engine::Transform> customSlideInPoint;
  float turnOnFadeValue = 1;
  float turnOnDuration = 0.5f;  ///< seconds; every transition but the fade-out
  TransitionType turnOffTransition = TransitionType::Scale;
  SlideDirection slideOutTo = SlideDirection::Up;
  Engine::Ref<Engine::Transform> customSlideOutPoint;
  float turnOffDuration = 0.5f;  ///< seconds; the fade-out only

  void Awake() override;
  void OnEnable() override;

  /// TurnOnTransition after turnOnDelayTime seconds.
  void TurnOnTransitionWithDelay();
  void TurnOnTransition();
  void TurnOffTransition();

  REFLECTED(UIObjectTransition);

 private:
  bool isInitPosSet = false;
  bool isSlidePosSet = false;
  glm::vec3 initPos{0};         ///< world position at creation: the rest position
  glm::vec3 afterSlidePos{0};   ///< where the slide-out ends
  glm::vec3 beforeSlidePos{0};  ///< where the slide-in starts

  void SetStartSettings();
  void SetPosBeforeSlide();
  void SetPosAfterSlide();
  glm::vec3 SlidePosition(SlideDirection direction, const Engine::Transform* customPoint, bool warn) const;
  void SetPosition(const glm::vec3& position);
  void ScaleUpAnim();
  void ScaleDownAnim();
  void SlideInAnim();
  void SlideOutAnim();
  void FadeAnim(bool isFadeIn);
  void Deactivate();
  Engine::Tween Eased(Engine::Tween tween) const;
};
