#pragma once
// Button: raises onClick (designer calls, then code listeners) when a press is released over it.
// While pressed its target graphic is tinted with pressedColor; when not interactable it ignores
// pointers and shows disabledColor.

#include "engine/core/color.h"
#include "engine/core/wired_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  Ref<Graphic> targetGraphic;  ///< the graphic on the same object when left empty
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  WiredEvent<> onClick;

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value);
  bool IsPressed() const { return pressed; }
  /// Raises onClick as a click would, if interactable (keyboard and test use).
  void Press();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;

  REFLECTED(Button);

 private:
  void ApplyTint();

  bool interactable = true;
  bool pressed = false;
};

}  // namespace Engine
