/*
 * Builds the game's assets and scenes in code. InstallResources must run first: it fills
 * GameResources with the configuration and one asset per level. SetBuildScenes then hands the
 * world a list of builder functions without running them; when a builder runs, it finds its level
 * assets by name and returns whether the scene could be made.
 */
#include "core/code_scenes.h"

#include <fmt/format.h>

#include "core/corvale_config.h"
#include "core/event_manager.h"
#include "core/fps_display.h"
#include "core/game_level_data.h"
#include "core/game_manager.h"
#include "core/game_resources.h"
#include "core/interstitial_handler.h"
#include "core/keys.h"
#include "core/level_generator.h"
#include "core/level_manager_scene_mode.h"
#include "core/level_manager_so_mode.h"
#include "core/remote_config_data.h"
#include "core/save_manager.h"
#include "core/so_mode_level_setup_handler.h"
#include "core/tracker.h"
#include "engine/core/world.h"

namespace {

// The single source of level names, such as "Level3". The asset, its lookup and the scene entry in
// scene mode must agree on the name, so all of them take it from here.
std::string LevelName(int number) { return fmt::format("Level{}", number); }

// A plain road per level, longer each time; the gameplay pieces join these templates as they land.
Engine::GameObject* BuildLevelTemplate(int number) {
  Engine::GameObject* root = Engine::GameObject::CreateTemplate(LevelName(number) + "Content");
  // Level 1 is 100 units long and level 5 is 180.
  const float length = 80.0f + 20.0f * static_cast<float>(number);
  auto* road = Engine::GameObject::Create("Road", root->GetTransform());
  // For a unit shape centred on its origin, the half-length offset makes the road run from z 0 to
  // length, and -0.1 with a thickness of 0.2 puts its top surface at y 0.
  road->GetTransform()->SetLocalPosition({0, -0.1f, length / 2});
  road->GetTransform()->SetLocalScale({6, 0.2f, length});
  auto* finish = Engine::GameObject::Create("FinishLine", root->GetTransform());
  finish->SetTag(Keys::TAG_FINISH);
  finish->GetTransform()->SetLocalPosition({0, 0, length});
  auto* levelEnd = Engine::GameObject::Create("LevelEndRoad", root->GetTransform());
  // The end road sits 30 units past the finish line, at z 130 on level 1.
  levelEnd->GetTransform()->SetLocalPosition({0, 0, length + 30});
  return root;
}

GameLevelData* Level(int number) { return GameResources::Load<GameLevelData>(LevelName(number)); }

// Scene-scoped managers every playable scene carries; the save manager writes the counters at quit.
void AddSceneManagers() {
  // No fields are filled in on these managers, so they are created live instead of dormant.
  Engine::GameObject::Create("EventManager")->AddComponent<Managers::EventManager>();
  Engine::GameObject::Create("SaveManager")->AddComponent<Corvale::SaveManager::SaveManager>();
  Engine::GameObject::Create("Tracker")->AddComponent<Tracking::Tracker>();
}

bool BuildStartup() {
  // Built asleep and woken at the end, as a loaded scene is: fields are in place before any Awake.
  auto* remote = Engine::GameObject::CreateDormant("RemoteConfigData");
  auto* data = remote->AddComponent<RemoteConfigData>();
  // The list of level configurations starts empty; only the level to loop from, 2, is given.
  data->levelConfig = {.key = "levelConfig", .value = {.levelConfigs = {}, .levelToLoopFrom = 2}};
  data->settingsOptions = {.key = "settingsOptions",
                           .value = {.isSoundEnabledOnStart = true, .isHapticEnabledOnStart = true}};
  data->interstitialOptions = {.key = "interstitialOptions",
                               .value = {.interPlacement = "LevelEnd", .interWinWaitTime = 1.5f}};
  data->popupOptions = {.key = "popupOptions", .value = {.rateUsPopupLevel = 5}};

  auto* soObject = Engine::GameObject::CreateDormant("LevelManagerSOMode");
  // Both level managers are set inactive while still asleep, and the game manager below gets a
  // reference to each.
  soObject->SetActive(false);
  auto* soMode = soObject->AddComponent<Managers::LevelManagerSOMode>();
  // Levels are added in number order, so index 0 holds Level1 and index 4 holds Level5.
  for (int number = 1; number <= CodeScenes::LEVEL_COUNT; ++number) soMode->allLevels.emplace_back(Level(number));

  auto* sceneObject = Engine::GameObject::CreateDormant("LevelManagerSceneMode");
  sceneObject->SetActive(false);
  auto* sceneMode = sceneObject->AddComponent<Managers::LevelManagerSceneMode>();

  auto* managerObject = Engine::GameObject::CreateDormant("GameManager");
  auto* manager = managerObject->AddComponent<Managers::GameManager>();
  manager->lmSoMode = soMode;
  manager->lmSceneMode = sceneMode;
  auto* fps = managerObject->AddComponent<FPSDisplay>();
  fps->displayColor = Engine::Color{1, 1, 0, 1};
  fps->displayPosition = TextAnchor::UpperLeft;

  auto* interObject = Engine::GameObject::CreateDormant("InterstitialHandler");
  auto* inter = interObject->AddComponent<InterstitialHandler>();
  inter->interstitialLogic = InterLogic::IncrementalLoop;

  // Roots wake in list order: the configuration data first, and the level managers before the game
  // manager that refers to them. A new dormant root must be added here, or it stays asleep.
  for (auto* root : {remote, soObject, sceneObject, managerObject, interObject}) root->Wake();
  return true;
}

bool BuildMenu() {
  Engine::GameObject::Create("MenuBackdrop");
  return true;
}

bool BuildGameplay() {
  auto* generatorObject = Engine::GameObject::CreateDormant("LevelGenerator");
  auto* generator = generatorObject->AddComponent<LevelGenerator>();
  auto* parent = Engine::GameObject::Create("LevelParent", generatorObject->GetTransform());
  // Set while the generator is still dormant, so the parent is in place when it wakes.
  generator->levelParent = parent->GetTransform();
  generatorObject->Wake();
  AddSceneManagers();
  // Created last, when the generator and the scene managers already exist.
  Engine::GameObject::Create("LevelSetup")->AddComponent<SoModeLevelSetupHandler>();
  return true;
}

bool BuildLevelScene(int number) {
  GameLevelData* level = Level(number);
  // Checked before anything is created, so a level without data or a template fails without
  // leaving a half-built scene.
  if (!level || !level->levelPrefab) return false;
  Engine::Instantiate(*level->levelPrefab);
  AddSceneManagers();
  return true;
}

}  // namespace

void CodeScenes::InstallResources() {
  auto config = Engine::Asset::Make<CorvaleConfig>(CorvaleConfig::RESOURCE_NAME);
  // SetBuildScenes takes its mode as an argument and does not read this flag, so the caller must
  // keep the two in agreement.
  config->sceneModeEnabled = false;
  config->fpsDisplayEnabled = true;
  config->debrixEnabled = true;
  config->screenOrientation = ScreenOrientation::Portrait;
  GameResources::Add(std::move(config));
  for (int number = 1; number <= LEVEL_COUNT; ++number) {
    auto level = Engine::Asset::Make<GameLevelData>(LevelName(number));
    // The asset keeps the template and BuildLevelScene instantiates from it, so one template
    // serves every load of the level.
    level->levelPrefab = BuildLevelTemplate(number);
    GameResources::Add(std::move(level));
  }
}

void CodeScenes::SetBuildScenes(Engine::World& world, bool sceneMode) {
  // Position in this list is the build index. With Startup at 0 and Menu at 1, scene mode puts
  // level N at N + 1: Level1 at 2, Level5 at 6.
  std::vector<Engine::SceneEntry> scenes = {{"Startup", &BuildStartup}, {"Menu", &BuildMenu}};
  if (sceneMode) {
    for (int number = 1; number <= LEVEL_COUNT; ++number)
      scenes.push_back({LevelName(number), [number] { return BuildLevelScene(number); }});
  } else {
    scenes.push_back({"Gameplay", &BuildGameplay});
  }
  world.SetBuildScenes(std::move(scenes));
}
