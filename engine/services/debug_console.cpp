#include "engine/services/debug_console.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Engine {

namespace {

bool started = false;
void ResetStarted() { started = false; }
[[maybe_unused]] const bool resetRegistered = World::AddStartupHook(&ResetStarted);

}  // namespace

void StartDebugConsole() {
  if (started) return;
  started = true;
  Log::Info("debug console started");
}

bool IsDebugConsoleStarted() { return started; }

}  // namespace Engine
