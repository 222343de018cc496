/*
 * Registers the text anchor values with reflection under readable names, during static
 * initialisation.
 */
#include "engine/core/text_anchor.h"

#include "engine/core/type_builder.h"

namespace Engine {

// The table is written by hand, so a new enumerator needs its own pair here before it can be found
// by name.
REFLECT_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                          {"UpperCenter", TextAnchor::UpperCenter},
                          {"UpperRight", TextAnchor::UpperRight},
                          {"MiddleLeft", TextAnchor::MiddleLeft},
                          {"MiddleCenter", TextAnchor::MiddleCenter},
                          {"MiddleRight", TextAnchor::MiddleRight},
                          {"LowerLeft", TextAnchor::LowerLeft},
                          {"LowerCenter", TextAnchor::LowerCenter},
                          {"LowerRight", TextAnchor::LowerRight}});

}  // namespace Engine
