#pragma once
// GalleryTween: one kind of tween played for ever on its own object, so that the gallery scene shows
// every kind and ease side by side, as a designer would pick them. Colour and fade act on the object's
// UI graphic or else its mesh renderer's own material; fill acts on its UI image.

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

enum class GalleryTweenKind { Move, Rotate, Scale, PunchScale, PunchPosition, Jump, Color, Fade, Fill };

class GalleryTween : public Engine::Component {
 public:
  GalleryTweenKind kind = GalleryTweenKind::Move;
  /// Move and Jump: the offset from the start; Rotate: Euler degrees added; Scale: the end scale;
  /// the punches: the punch.
  glm::vec3 amount{0, 1, 0};
  /// Color: the end colour.
  Engine::Color color = Engine::Color::White();
  /// Fade: the end alpha; Fill: the end fill amount; Jump: the height of the hop.
  float endValue = 0;
  float seconds = 1;
  Engine::Ease ease = Engine::Ease::InOutSine;
  /// Yoyo plays every second loop backwards; Restart starts each loop again.
  Engine::LoopType loopType = Engine::LoopType::Yoyo;

  void Start() override;
  void OnDisable() override;

  REFLECTED(GalleryTween);

 private:
  Engine::Tween tween;

  /// The tween of `kind` on this object; an inactive handle (with a warning) when the object lacks what it acts on.
  Engine::Tween Make();
};
