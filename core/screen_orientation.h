#pragma once
// The screen orientation the game asks for. There is no phone screen yet: the request is kept so that
// the window layer can read it when it lands.

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// Asks the screen for `orientation`; the last request wins.
void ApplyScreenOrientation(ScreenOrientation orientation);
ScreenOrientation RequestedScreenOrientation();
