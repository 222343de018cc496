/*
 * Turns anchors, pivot and sizeDelta into a rectangle and a Transform position. A layout pass
 * hands each element its parent's rectangle through ApplyLayout, which remembers it together with
 * the anchor reference point it gives. Later reads work from that remembered state and the
 * Transform, so until the first layout only the stored fields count.
 */
#include "engine/ui/rect_transform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace Engine {

REFLECT_TYPE(RectTransform) {
  type.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

// Setting an equal value requests no layout, so callers may set the same anchors every frame at
// little cost.
void RectTransform::SetLayoutValue(glm::vec2& field, glm::vec2 value) {
  if (field == value) return;
  field = value;
  EventSystem::NoteUiChanged();
}

void RectTransform::SetAnchorMin(glm::vec2 value) { SetLayoutValue(anchorMin, value); }
void RectTransform::SetAnchorMax(glm::vec2 value) { SetLayoutValue(anchorMax, value); }
void RectTransform::SetPivot(glm::vec2 value) { SetLayoutValue(pivot, value); }
void RectTransform::SetSizeDelta(glm::vec2 value) { SetLayoutValue(sizeDelta, value); }

// A new parent places the element against another rectangle.
void RectTransform::OnTransformParentChanged() { EventSystem::NoteUiChanged(); }

glm::vec2 RectTransform::AnchorReference(const Rect& within) const {
  const glm::vec2 size = within.Size();
  const glm::vec2 spanMin = within.min + size * anchorMin;
  const glm::vec2 spanMax = within.min + size * anchorMax;
  return spanMin + (spanMax - spanMin) * pivot;
}

void RectTransform::Awake() {
  if (laidOut) return;
  Transform* parent = GetTransform()->GetParent();
  const auto* parentElement = parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
  // A canvas root is never laid out by a parent, but its rectangle is set as soon as it has laid out.
  if (parentElement && (parentElement->laidOut || parentElement->GetComponent<Canvas>()))
    ApplyLayout(parentElement->GetRect());
}

// Once laid out, the offset is read back from the Transform, so movement by a tween is included;
// the field holds only the last value set.
glm::vec2 RectTransform::GetAnchoredPosition() const {
  if (!laidOut) return anchoredPosition;
  return glm::vec2(GetTransform()->GetLocalPosition()) - anchorReference;
}

// Before the first layout the value is only stored, and ApplyLayout uses it later. Afterwards the
// Transform moves at once. No layout is requested, because the rectangle's size does not depend on
// its position.
void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  anchoredPosition = position;
  if (!laidOut) return;
  // The anchors may have changed since the last layout; place against the reference they give now.
  anchorReference = AnchorReference(parentRect);
  Transform* transform = GetTransform();
  const glm::vec3 local = transform->GetLocalPosition();
  transform->SetLocalPosition({anchorReference + position, local.z});
}

// With a parent 200 wide, anchors 0.5 and 1 and a sizeDelta of 20, the width is 100 + 20 = 120; a
// pivot of 0.25 puts it from -30 to 90.
Rect RectTransform::GetRect() const {
  const glm::vec2 size = parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
  return {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
}

void RectTransform::ApplyLayout(const Rect& newParentRect) {
  // Stored even when the position stays, because GetRect takes the size from it.
  parentRect = newParentRect;
  const glm::vec2 reference = AnchorReference(newParentRect);
  Transform* transform = GetTransform();
  const glm::vec3 local = transform->GetLocalPosition();
  if (!laidOut) {
    laidOut = true;
    anchorReference = reference;
    transform->SetLocalPosition({reference + anchoredPosition, local.z});
  } else if (reference != anchorReference) {
    // Only the reference's movement is added, so other offsets survive: if it goes from 50 to 70,
    // an element tweened to 65 lands at 85.
    transform->SetLocalPosition({glm::vec2(local) + (reference - anchorReference), local.z});
    anchorReference = reference;
  }
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) const {
  const Rect rect = GetRect();
  const Transform* transform = GetTransform();
  corners[0] = transform->TransformPoint({rect.min.x, rect.min.y, 0});
  corners[1] = transform->TransformPoint({rect.min.x, rect.max.y, 0});
  corners[2] = transform->TransformPoint({rect.max.x, rect.max.y, 0});
  corners[3] = transform->TransformPoint({rect.max.x, rect.min.y, 0});
}

glm::vec3 RectTransform::GetWorldCenter() const {
  return GetTransform()->TransformPoint(glm::vec3(GetRect().Center(), 0));
}

glm::vec2 RectTransform::WorldToLocal(glm::vec2 point) const {
  // The element's own z is dropped: a screen point is a line through the canvas, not a point at z = 0.
  const glm::mat4& toWorld = GetTransform()->GetLocalToWorldMatrix();
  const glm::vec3 origin(toWorld[3]);
  const glm::vec2 axisX(toWorld[0]);
  const glm::vec2 axisY(toWorld[1]);
  // The inverse of the 2D part by Cramer's rule. With scale 2, origin (100, 100) and point (120,
  // 90), d is (20, -10), det is 4 and the result is (10, -5).
  const float det = axisX.x * axisY.y - axisX.y * axisY.x;
  // An element scaled to zero on an axis has no inverse; infinity lies outside its rectangle, so
  // ContainsWorldPoint returns false.
  if (det == 0.0f) return glm::vec2(INFINITY);
  const glm::vec2 d = point - glm::vec2(origin);
  return {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 point) const { return GetRect().Contains(WorldToLocal(point)); }

}  // namespace Engine
