/*
 * Polls three number keys each frame and requests one fixed pattern per press. The log line
 * records the press, not a vibration: Haptic may return without playing anything.
 */
#include "feedback/haptic_test.h"

#include "engine/core/log.h"
#include "engine/ui/input.h"
#include "feedback/haptic_manager.h"

REFLECT_TYPE(HapticTest) {}

void HapticTest::Update() {
  if (Engine::Input::GetKeyDown('1')) {
    HapticManager::I()->Haptic("Haptic1");
    Engine::Log::Info("{} Haptic1", GetName());
  }
  if (Engine::Input::GetKeyDown('2')) {
    HapticManager::I()->Haptic("Haptic2");
    Engine::Log::Info("{} Haptic2", GetName());
  }
  if (Engine::Input::GetKeyDown('3')) {
    HapticManager::I()->Haptic("ContinuousHaptic3");
    Engine::Log::Info("{} ContinuousHaptic", GetName());
  }
}
