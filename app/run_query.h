#pragma once
// How a run stands, asked by name from outside the game: the browser page's query hook (its test, or a
// player at the browser's console) reads the same numbers a player sees.

#include <optional>
#include <string_view>

/// "level" (the number the player sees), "money" (the soft currency), "volleys" (fired this level),
/// "frames" (drawn since start), "paused" (1 while the game is paused, else 0); none for a name not
/// listed or a value that does not exist yet.
std::optional<double> QueryRun(std::string_view name);
