#pragma once
// The panels of the screens. Most are markers that the UI state's visibility table addresses by type;
// the lost panel writes the failed level's number when it is enabled.

#include "engine/ui/text.h"
#include "ui/view_base.h"

/// The panel inviting the tap that starts a run.
class StartPanelView : public Corvale::UIViewManager::ViewBase {
 public:
  /// The start tap (bound to the panel's button): play is allowed and the gun starts its run.
  void TaskOnClick();

  REFLECTED(StartPanelView);
};

/// The panel shown during a run (level number).
class GamePanelView : public Corvale::UIViewManager::ViewBase {
 public:
  REFLECTED(GamePanelView);
};

class WinPanelView : public Corvale::UIViewManager::ViewBase {
 public:
  REFLECTED(WinPanelView);
};

class LostPanelView : public Corvale::UIViewManager::ViewBase {
 public:
  Engine::Ref<Engine::Text> levelText;

  void OnEnable() override;

  REFLECTED(LostPanelView);
};

/// The swerve hint; shown and hidden by the designer's own wiring, not by the UI state.
class GesturePanelView : public Corvale::UIViewManager::ViewBase {
 public:
  REFLECTED(GesturePanelView);
};

/// The upgrade shop between runs.
class UpgradePanelView : public Corvale::UIViewManager::ViewBase {
 public:
  REFLECTED(UpgradePanelView);
};
