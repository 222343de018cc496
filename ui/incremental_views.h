#pragma once
// The two panels of the upgrade shop that the UI state shows and hides: the shop on the start screen,
// and the one after a level, which brings the lines and the gun's barrel powers up to date when shown.

#include "ui/view_base.h"

namespace CorvalePackages::IncrementalUpgrade {

class IncrementalStartView : public Corvale::UIViewManager::ViewBase {
 public:
  REFLECTED(IncrementalStartView);
};

class IncrementalEndView : public Corvale::UIViewManager::ViewBase {
 public:
  void OnEnable() override;

  REFLECTED(IncrementalEndView);
};

}  // namespace CorvalePackages::IncrementalUpgrade
