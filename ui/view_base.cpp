/*
 * Switches a panel's object on and off. With a transition attached, Hide only starts the turn-off,
 * so the object can still be active when it returns.
 */
#include "ui/view_base.h"

#include "engine/core/game_object.h"
#include "ui/ui_object_transition.h"

namespace Corvale::UIViewManager {

REFLECT_TYPE(ViewBase) { type.Method("Show", &ViewBase::Show).Method("Hide", &ViewBase::Hide); }

void ViewBase::Show() { GetGameObject()->SetActive(true); }

void ViewBase::Hide() {
  if (auto* transition = GetComponent<UIObjectTransition>()) {
    transition->TurnOffTransition();
    return;
  }
  GetGameObject()->SetActive(false);
}

}  // namespace Corvale::UIViewManager
