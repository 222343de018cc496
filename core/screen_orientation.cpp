/*
 * Keeps the last requested orientation in a variable private to this source file. Until a first
 * request it reads Portrait, and the hook registered with the world sets it back to that.
 */
#include "core/screen_orientation.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"

REFLECT_ENUM(ScreenOrientation, {{"Portrait", ScreenOrientation::Portrait},
                                 {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                                 {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
                                 {"LandscapeRight", ScreenOrientation::LandscapeRight},
                                 {"AutoRotation", ScreenOrientation::AutoRotation}});

namespace {

ScreenOrientation requested = ScreenOrientation::Portrait;
void ResetRequested() { requested = ScreenOrientation::Portrait; }
// Registers the hook during static initialisation; the constant itself is never read, hence
// maybe_unused.
[[maybe_unused]] const bool resetRegistered = Engine::World::AddStartupHook(&ResetRequested);

}  // namespace

void ApplyScreenOrientation(ScreenOrientation orientation) { requested = orientation; }

ScreenOrientation RequestedScreenOrientation() { return requested; }
