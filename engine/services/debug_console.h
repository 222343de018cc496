#pragma once
// The in-game debug console. The overlay itself is not connected yet; starting it is recorded in the log.

namespace Engine {

/// Starts the console once per run; later calls do nothing.
void StartDebugConsole();
bool IsDebugConsoleStarted();

}  // namespace Engine
