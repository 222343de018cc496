/*
 * Registers the screen panels under their types and gives two of them behaviour: the start tap
 * first allows play and then puts the gun in its playing state, and the lost panel rewrites its
 * text on each enable.
 */
#include "ui/panel_views.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "shooting/gun_controller.h"

using Corvale::UIViewManager::ViewBase;

REFLECT_TYPE(StartPanelView) { type.Base<ViewBase>().Method("TaskOnClick", &StartPanelView::TaskOnClick); }
REFLECT_TYPE(GamePanelView) { type.Base<ViewBase>(); }
REFLECT_TYPE(WinPanelView) { type.Base<ViewBase>(); }
REFLECT_TYPE(LostPanelView) { type.Base<ViewBase>().Field("levelText", &LostPanelView::levelText); }
REFLECT_TYPE(GesturePanelView) { type.Base<ViewBase>(); }
REFLECT_TYPE(UpgradePanelView) { type.Base<ViewBase>(); }

void StartPanelView::TaskOnClick() {
  Managers::GameManager::I()->CanPlayEnabled(true);
  GunController::I()->SetState(GunState::Playing);
}

void LostPanelView::OnEnable() {
  Managers::LevelManager* level = Managers::LevelManager::I();
  // The counter starts from 0: 4 reads "LEVEL 5 FAILED!", and no level manager reads as level 1.
  if (levelText) levelText->SetText(fmt::format("LEVEL {} FAILED!", (level ? level->levelCounter : 0) + 1));
}
