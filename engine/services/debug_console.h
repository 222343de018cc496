#pragma once
// The in-game debug console, as the game starts it: once per run, through the UI layer's console.

namespace Engine {

/// Starts the console once per run; later calls do nothing.
void StartDebugConsole();
bool IsDebugConsoleStarted();

}  // namespace Engine
