#include "devtools/set_active_false_on_global_mouse_click.h"

#include "engine/core/game_object.h"
#include "engine/ui/input.h"

REFLECT_TYPE(SetActiveFalseOnGlobalMouseClick) {}

void SetActiveFalseOnGlobalMouseClick::Update() {
  // Touches count as the primary button, so one check covers both.
  if (Engine::Input::GetMouseButtonDown(0)) GetGameObject()->SetActive(false);
}
