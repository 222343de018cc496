/*
 * A button that tints a graphic to show its state and invokes onClick when pressed. The tint is
 * worked out from `interactable` and `pressed`, so the methods that change either call ApplyTint
 * afterwards. Pointer down and up only drive the look; the click handler goes through Press.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace Engine {

REFLECT_TYPE(Button) {
  type.Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("onClick", &Button::onClick)
      .Method("Press", &Button::Press)
      .Method("SetInteractable", &Button::SetInteractable);
}

void Button::Awake() {
  // A graphic that is already assigned wins over the one on this object.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  pressed = false;
  ApplyTint();
}

void Button::SetInteractable(bool value) {
  interactable = value;
  // Otherwise the button would show the pressed colour when made interactable again.
  if (!interactable) pressed = false;
  ApplyTint();
}

void Button::Press() {
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

void Button::ApplyTint() {
  if (Graphic* graphic = targetGraphic.Get())
    graphic->SetTint(!interactable ? disabledColor : pressed ? pressedColor : normalColor);
}

void Button::OnPointerDown(const PointerEventData& eventData) {
  if (!interactable || !eventData.IsPrimary()) return;
  pressed = true;
  ApplyTint();
}

// Does not ask for `interactable`, so a release clears the pressed state regardless.
void Button::OnPointerUp(const PointerEventData& eventData) {
  if (!eventData.IsPrimary()) return;
  pressed = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& eventData) {
  if (eventData.IsPrimary()) Press();
}

}  // namespace Engine
