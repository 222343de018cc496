#pragma once
// ViewManager: shows and hides the panels it is given, one by one, by type, or by visibility options.

#include <vector>

#include "core/singleton.h"
#include "ui/view_base.h"
#include "ui/visibility_options.h"

namespace Corvale::UIViewManager {

class ViewManager : public Core::Singleton<ViewManager> {
 public:
  /// Every panel the manager controls, in order.
  std::vector<Engine::Ref<ViewBase>> views;
  /// Shown on the manager's first frame.
  std::vector<Engine::Ref<ViewBase>> initialView;

  void Start() override;

  /// The first panel that is a T (subclasses count), or null.
  template <class T>
  T* GetView() const {
    for (const auto& view : views)
      if (auto* match = dynamic_cast<T*>(view.Get())) return match;
    return nullptr;
  }
  void Show(ViewBase* view);
  void Hide(ViewBase* view);
  template <class T>
  void Show() {
    for (const auto& view : views)
      if (auto* match = dynamic_cast<T*>(view.Get())) Show(match);
  }
  template <class T>
  void Hide() {
    for (const auto& view : views)
      if (auto* match = dynamic_cast<T*>(view.Get())) Hide(match);
  }
  /// Each panel, matched by its exact type, is shown if its type is to be shown and then hidden if it
  /// is to be hidden.
  void SetVisibilityByOptions(const VisibilityOptions& options);

  REFLECTED(ViewManager);
};

}  // namespace Corvale::UIViewManager
