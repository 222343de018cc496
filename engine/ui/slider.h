#pragma once
// Slider: a value between minValue and maxValue set by pressing or dragging along its track (left to
// right). The track is the parent of the handle (or of the fill) when those are set, else the slider's
// own rectangle. The fill's right anchor and the handle's anchors follow the value.

#include "engine/core/wired_event.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  WiredEvent<float> onValueChanged;

  float GetValue() const { return value; }
  /// Clamps (and rounds with wholeNumbers); raises onValueChanged when the value changes.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  /// The value as 0..1 between minValue and maxValue (0 when they are equal).
  float GetNormalizedValue() const;
  void SetNormalizedValue(float normalized);

  void Awake() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  bool UsesDragThreshold() const override { return false; }

  REFLECTED(Slider);

 private:
  float Constrain(float candidate) const;
  void Set(float newValue, bool notify);
  void UpdateVisuals();
  void SetFromPointer(glm::vec2 screenPosition);

  float value = 0.0f;
};

}  // namespace Engine
