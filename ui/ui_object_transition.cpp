/*
 * Plays a scale, fade or slide on the element to turn it on or off. Enabling puts it in the start
 * state of its turn-on kind and, if turnOnAtStart is set, schedules the turn-on; a turn-off
 * deactivates the object when its tween completes. Awake records the rest position from which the
 * screen-edge slide points are computed, so it has to run before the first enable moves the
 * element. Scale and slide tweens belong to the transform and fades to the image, so a restart
 * stops both.
 */
#include "ui/ui_object_transition.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

REFLECT_ENUM(TransitionType,
             {{"Scale", TransitionType::Scale}, {"Fade", TransitionType::Fade}, {"Slide", TransitionType::Slide}});
REFLECT_ENUM(SlideDirection, {{"Up", SlideDirection::Up},
                              {"Down", SlideDirection::Down},
                              {"Right", SlideDirection::Right},
                              {"Left", SlideDirection::Left},
                              {"Custom", SlideDirection::Custom}});

REFLECT_TYPE(UIObjectTransition) {
  type.Field("turnOnAtStart", &UIObjectTransition::turnOnAtStart)
      .Field("turnOnDelayTime", &UIObjectTransition::turnOnDelayTime)
      .Field("animEase", &UIObjectTransition::animEase)
      .Field("useCustomAnimCurve", &UIObjectTransition::useCustomAnimCurve)
      .Field("turnOnTransition", &UIObjectTransition::turnOnTransition)
      .Field("turnOnScaleValue", &UIObjectTransition::turnOnScaleValue)
      .Field("slideInFrom", &UIObjectTransition::slideInFrom)
      .Field("customSlideInPoint", &UIObjectTransition::customSlideInPoint)
      .Field("turnOnFadeValue", &UIObjectTransition::turnOnFadeValue)
      .Field("turnOnDuration", &UIObjectTransition::turnOnDuration)
      .Field("turnOffTransition", &UIObjectTransition::turnOffTransition)
      .Field("slideOutTo", &UIObjectTransition::slideOutTo)
      .Field("customSlideOutPoint", &UIObjectTransition::customSlideOutPoint)
      .Field("turnOffDuration", &UIObjectTransition::turnOffDuration)
      .Method("TurnOnTransitionWithDelay", &UIObjectTransition::TurnOnTransitionWithDelay)
      .Method("TurnOnTransition", &UIObjectTransition::TurnOnTransition)
      .Method("TurnOffTransition", &UIObjectTransition::TurnOffTransition);
}

namespace {

// The image is passed as the tween's target, which is what lets SetStartSettings stop a fade by
// killing the image's tweens.
Engine::Tween FadeImage(Engine::Image* image, float alpha, float seconds) {
  return Engine::Tweens::AlphaTo(
      image, [image] { return image->GetColor(); }, [image](const Engine::Color& c) { image->SetColor(c); }, alpha,
      seconds);
}

}  // namespace

void UIObjectTransition::Awake() {
  if (isInitPosSet) return;
  isInitPosSet = true;
  initPos = GetTransform()->GetPosition();
}

void UIObjectTransition::OnEnable() {
  // Applied even when turnOnAtStart is off: a scale turn-on then leaves the element at scale 0
  // until TurnOnTransition is called.
  SetStartSettings();
  if (turnOnAtStart) TurnOnTransitionWithDelay();
}

// The method is given as a string, so a rename of TurnOnTransition has to be made here and in its
// registration too.
void UIObjectTransition::TurnOnTransitionWithDelay() { Invoke("TurnOnTransition", turnOnDelayTime); }

void UIObjectTransition::TurnOnTransition() {
  GetGameObject()->SetActive(true);
  switch (turnOnTransition) {
    case TransitionType::Scale: ScaleUpAnim(); break;
    case TransitionType::Fade: FadeAnim(true); break;
    case TransitionType::Slide: SlideInAnim(); break;
  }
}

void UIObjectTransition::TurnOffTransition() {
  switch (turnOffTransition) {
    case TransitionType::Scale: ScaleDownAnim(); break;
    case TransitionType::Fade: FadeAnim(false); break;
    case TransitionType::Slide: SlideOutAnim(); break;
  }
}

void UIObjectTransition::SetStartSettings() {
  // A tween left from an earlier turn-on or turn-off would go on changing the scale or position
  // set below.
  Engine::Tweens::Kill(GetTransform());
  // A fade-out still running would otherwise deactivate the element just shown again.
  if (auto* image = GetComponent<Engine::Image>()) Engine::Tweens::Kill(image);
  // The slide points are worked out on the first enable and kept for later ones.
  if (!isSlidePosSet) {
    isSlidePosSet = true;
    SetPosBeforeSlide();
    SetPosAfterSlide();
  }
  switch (turnOnTransition) {
    case TransitionType::Slide: SetPosition(beforeSlidePos); break;
    case TransitionType::Fade:
      // A scale turn-off ends at scale 0, and at that size the fade-in could not be seen.
      GetTransform()->SetLocalScale(glm::vec3(1));
      if (auto* image = GetComponent<Engine::Image>()) image->SetAlpha(0);
      break;
    case TransitionType::Scale: GetTransform()->SetLocalScale(glm::vec3(0)); break;
  }
}

void UIObjectTransition::SetPosBeforeSlide() {
  beforeSlidePos = SlidePosition(slideInFrom, customSlideInPoint.Get(), true);
}

void UIObjectTransition::SetPosAfterSlide() {
  afterSlidePos = SlidePosition(slideOutTo, customSlideOutPoint.Get(), false);
}

glm::vec3 UIObjectTransition::SlidePosition(SlideDirection direction, const Engine::Transform* customPoint,
                                            bool warn) const {
  if (direction == SlideDirection::Custom) {
    if (customPoint) return customPoint->GetPosition();
    // Only the slide-in point warns; a missing slide-out point falls back to the rest position
    // silently.
    if (warn) Engine::Log::Warning("Assign a 'customSlideInPoint' to use custom slide mode !");
    return initPos;
  }
  // In screen pixels, through the canvas's scale but not the element's own: a scale turn-on starts at 0.
  glm::vec2 rectSize{0};
  if (auto* rect = GetComponent<Engine::RectTransform>()) {
    const Engine::Transform* parent = GetTransform()->GetParent();
    // A 200 high element under a parent scaled by 0.5 counts as 100 pixels.
    rectSize = rect->GetSize() * (parent ? glm::vec2(parent->GetLossyScale()) : glm::vec2(1));
  }
  const glm::vec2 screen = Engine::EventSystem::Current().GetScreenSize();
  // The shift is a whole screen plus the element's own size, so it ends outside wherever on the
  // screen it rests. With a rest y of 960, a height of 200 and a screen 1920 high, Up gives 960 +
  // 200 + 1920 = 3080 and Down gives -1160.
  switch (direction) {
    case SlideDirection::Up: return initPos + glm::vec3(0, rectSize.y + screen.y, 0);
    case SlideDirection::Down: return initPos - glm::vec3(0, rectSize.y + screen.y, 0);
    case SlideDirection::Right: return initPos + glm::vec3(rectSize.x + screen.x, 0, 0);
    case SlideDirection::Left: return initPos - glm::vec3(rectSize.x + screen.x, 0, 0);
    // Custom has returned above; the case only completes the switch.
    case SlideDirection::Custom: break;
  }
  return initPos;
}

void UIObjectTransition::SetPosition(const glm::vec3& position) { GetTransform()->SetPosition(position); }

Engine::Tween UIObjectTransition::Eased(Engine::Tween tween) const {
  return useCustomAnimCurve ? tween.SetEase(customAnimCurve) : tween.SetEase(animEase);
}

void UIObjectTransition::ScaleUpAnim() {
  // Starts from 0 again, so a turn-on of an element that is already active also plays in full.
  GetTransform()->SetLocalScale(glm::vec3(0));
  Eased(Engine::Tweens::Scale(GetTransform(), turnOnScaleValue, turnOnDuration));
}

void UIObjectTransition::ScaleDownAnim() {
  Eased(Engine::Tweens::Scale(GetTransform(), 0.0f, turnOnDuration)).OnComplete([this] { Deactivate(); });
}

// Starts from wherever the element is; SetStartSettings has put it at beforeSlidePos on enable.
void UIObjectTransition::SlideInAnim() { Eased(Engine::Tweens::Move(GetTransform(), initPos, turnOnDuration)); }

void UIObjectTransition::SlideOutAnim() {
  Eased(Engine::Tweens::Move(GetTransform(), afterSlidePos, turnOnDuration)).OnComplete([this] {
    Deactivate();
    // The way out may end at another edge than the way in starts from, so the element is put back
    // once it is hidden.
    SetPosition(beforeSlidePos);
  });
}

void UIObjectTransition::FadeAnim(bool isFadeIn) {
  auto* image = GetComponent<Engine::Image>();
  if (!image) {
    Engine::Log::Warning("If you want to fade this object, you need to add image component on it!");
    return;
  }
  if (isFadeIn) {
    // Runs from the image's present alpha, which is 0 after SetStartSettings. Fades do not pass
    // through Eased, so animEase and the custom curve do not affect them.
    FadeImage(image, turnOnFadeValue, turnOnDuration);
  } else {
    FadeImage(image, 0.0f, turnOffDuration).OnComplete([this] { Deactivate(); });
  }
}

void UIObjectTransition::Deactivate() { GetGameObject()->SetActive(false); }
