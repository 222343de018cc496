/*
 * On Start, hands the level setup over to the game manager.
 */
#include "core/so_mode_level_setup_handler.h"

#include "core/game_manager.h"

REFLECT_TYPE(SoModeLevelSetupHandler) {}

void SoModeLevelSetupHandler::Start() { Managers::GameManager::I()->SetupStartLevel(); }
