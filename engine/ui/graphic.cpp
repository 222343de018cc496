/*
 * Multiplies colour by tint for drawing, reports enabling and disabling to the event system, and
 * answers hit tests.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace Engine {

REFLECT_TYPE(Graphic) { type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

Color Graphic::GetDrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

void Graphic::OnEnable() { EventSystem::NoteUiChanged(); }

void Graphic::OnDisable() { EventSystem::NoteUiChanged(); }

bool Graphic::Raycast(glm::vec2 screenPoint) const {
  if (!raycastTarget || !IsActiveAndEnabled()) return false;
  const RectTransform* rect = GetRectTransform();
  // Only the rectangle is tested, so alpha and a partly filled image make no difference.
  return rect && rect->ContainsWorldPoint(screenPoint);
}

}  // namespace Engine
