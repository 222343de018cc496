#pragma once
// ViewBase: a panel of the screens. Showing activates its object; hiding deactivates it at once, or
// hands it to its UIObjectTransition to be animated out when it carries one.

#include "engine/core/component.h"

namespace Corvale::UIViewManager {

class ViewBase : public Engine::Component {
 public:
  /// A hook for panels, called by the view manager after Hide.
  virtual void OnHidden() {}
  virtual void Hide();
  virtual void Show();

  REFLECTED(ViewBase);

 protected:
  ViewBase() = default;
};

}  // namespace Corvale::UIViewManager
