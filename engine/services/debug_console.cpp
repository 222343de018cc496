/*
 * Passes the start on to the UI layer's console and looks it up in the current world for its
 * state.
 */
#include "engine/services/debug_console.h"

#include "engine/core/world.h"
#include "engine/ui/debug_console.h"

namespace Engine {

void StartDebugConsole() { DebugConsole::Start(); }

bool IsDebugConsoleStarted() {
  auto* console = World::Current().FindSubsystem<DebugConsole>();
  return console && console->IsStarted();
}

}  // namespace Engine
