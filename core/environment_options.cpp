/*
 * Exposes both option fields to the engine's reflection by name.
 */
#include "core/environment_options.h"

REFLECT_TYPE(EnvironmentOptions) {
  type.Field("bgColor", &EnvironmentOptions::bgColor).Field("levelEnvironment", &EnvironmentOptions::levelEnvironment);
}
