#pragma once
// The game speaks of a global TextAnchor; it is the engine's.

#include "engine/core/text_anchor.h"

using TextAnchor = Engine::TextAnchor;
