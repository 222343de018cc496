/*
 * Keeps every hide on one path: each route here and in the templates goes through Hide(ViewBase*),
 * so OnHidden follows the panel's own Hide.
 */
#include "ui/view_manager.h"

namespace Corvale::UIViewManager {

REFLECT_TYPE(ViewManager) {
  type.Field("views", &ViewManager::views).Field("initialView", &ViewManager::initialView);
}

void ViewManager::Start() {
  for (const auto& view : initialView)
    if (view) Show(view.Get());
}

void ViewManager::Show(ViewBase* view) {
  if (view) view->Show();
}

void ViewManager::Hide(ViewBase* view) {
  if (!view) return;
  view->Hide();
  view->OnHidden();
}

void ViewManager::SetVisibilityByOptions(const VisibilityOptions& options) {
  // Copied first: showing or hiding a panel may run code that changes the list.
  const std::vector<Engine::Ref<ViewBase>> panels = views;
  for (const auto& panel : panels) {
    if (!panel) continue;
    const Engine::TypeInfo& panelType = panel->GetType();
    // The two tests are independent: a type in both lists ends hidden, and a type in neither keeps
    // its current state.
    if (options.ViewsToShowContains(panelType)) panel->Show();
    if (options.ViewsToHideContains(panelType)) Hide(panel.Get());
  }
}

}  // namespace Corvale::UIViewManager
