// runner-shooter: the game program.

#include "core/event_manager.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

int main(int argc, char** argv) {
  Engine::RunSettings settings;
  if (auto exitCode = Engine::ParseCommandLine(argc, argv, settings)) return *exitCode;
  if (!settings.headless) {
    Engine::Log::Info("no window support in this build yet; running headless");
    if (settings.frames < 0) settings.frames = 300;
  }

  Engine::GameHooks hooks;
  hooks.start = [](Engine::World& world) {
    world.SetBuildScenes({{"Startup", [] {
                             Engine::GameObject::Create("EventManager")->AddComponent<Managers::EventManager>();
                             return true;
                           }}});
    return world.LoadSceneNow(0);
  };
  return Engine::RunGame(settings, hooks);
}
