/*
 * Applies the assigned options once, at Start, by writing to the main camera and renderer and
 * cloning the environment under this object. Each step is skipped on its own when its target or
 * template is absent.
 */
#include "core/level_environment.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

REFLECT_TYPE(LevelEnvironment) { type.Field("environmentOptions", &LevelEnvironment::environmentOptions); }

void LevelEnvironment::Start() {
  // Returning here leaves the camera and fog colours as they were.
  if (!environmentOptions) {
    Engine::Log::Warning(
        "LevelEnvironment on '{}': no environment options are assigned; the level keeps the default sky", GetName());
    return;
  }
  const EnvironmentOptions& options = *environmentOptions;
  if (Engine::Camera* camera = Engine::Camera::GetMain()) camera->backgroundColor = options.bgColor;
  if (auto* renderer = Engine::World::Current().FindSubsystem<Engine::Renderer>())
    renderer->settings.fogColor = options.bgColor;
  if (options.levelEnvironment) Engine::Instantiate(*options.levelEnvironment, GetTransform());
}
