/*
 * Keeps a value within a range, shows it through the anchors of the fill and handle, and sets it
 * from presses and drags. Pointer positions become a fraction of the track and then a value; each
 * change passes through Set, which constrains, stores, redraws and then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace Engine {

REFLECT_TYPE(Slider) {
  type.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("interactable", &Slider::interactable)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

// The limits are sorted first because std::clamp needs low <= high, so a reversed range works too.
float Slider::Constrain(float candidate) const {
  const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  float constrained = std::clamp(candidate, low, high);
  if (wholeNumbers) constrained = std::round(constrained);
  return constrained;
}

// Brings the initial value into range and places the visuals without raising the event.
void Slider::Awake() { Set(value, false); }

void Slider::SetValue(float newValue) { Set(newValue, true); }
void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

void Slider::Set(float newValue, bool notify) {
  // NaN would pass through the clamp and compare as changed each time.
  if (std::isnan(newValue)) return;
  const float constrained = Constrain(newValue);
  const bool changed = constrained != value;
  value = constrained;
  // Runs even for an unchanged value, since the limits may have moved.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::GetNormalizedValue() const {
  // Equal limits would divide by zero. A reversed range works: from 10 to 0, a value of 7.5 gives
  // 0.25.
  if (minValue == maxValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }

void Slider::UpdateVisuals() {
  const float normalized = GetNormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->SetAnchorMin({0.0f, 0.0f});
    fill->SetAnchorMax({normalized, 1.0f});
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->SetAnchorMin({normalized, 0.0f});
    handle->SetAnchorMax({normalized, 1.0f});
  }
}

// The track is the rectangle the anchors are fractions of: the handle's parent, else the fill's
// parent, else the slider itself.
void Slider::SetFromPointer(glm::vec2 screenPosition) {
  const RectTransform* track = nullptr;
  for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
    if (track || !part) continue;
    Transform* parent = part->GetTransform()->GetParent();
    if (parent) track = parent->GetGameObject()->GetComponent<RectTransform>();
  }
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;
  const Rect rect = track->GetRect();
  const float width = rect.Size().x;
  // Written as a negation so that a NaN width is refused as well.
  if (!(width > 0.0f)) return;
  const float local = track->WorldToLocal(screenPosition).x;
  // On a track from -100 to 100, local x = 50 gives 150 / 200 = 0.75, which is 7.5 in a range of 0
  // to 10. Dragging past an end holds that end's value.
  SetNormalizedValue(std::clamp((local - rect.min.x) / width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  if (interactable && eventData.IsPrimary()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (interactable && eventData.IsPrimary()) SetFromPointer(eventData.position);
}

}  // namespace Engine
