/*
 * Turns the options of a run into a started game and into the callbacks that the engine's loop
 * calls. Starting keeps one order: service paths, project settings, the configuration asset, the
 * settings profile, the first scene, and last the jump to a requested level. The hooks share the
 * bot, the report and two flags through shared pointers held by the lambdas, so that what the
 * per-frame hook notes is there when the finish hook picks the exit code.
 */
#include "app/game_startup.h"

#include <fmt/format.h>

#include <memory>

#include "core/corvale_config.h"
#include "core/game_manager.h"
#include "core/level_list.h"
#include "core/level_manager.h"
#include "core/level_manager_scene_mode.h"
#include "core/level_manager_so_mode.h"
#include "core/remote_config_data.h"
#include "devtools/autoplay.h"
#include "devtools/content_checks.h"
#include "devtools/level_preview.h"
#include "devtools/run_report.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "shooting/gun_controller.h"
#include "shooting/projectile.h"
#include "shooting/shooting_manager.h"

namespace {

// The build list that numbers one scene per level from build index 2 (assets/project.json).
constexpr std::string_view SCENE_MODE_PROFILE = "SceneMode";
// Compared with the frame count by >=, so the picture is taken at the first call where the count
// has reached 10.
constexpr int PREVIEW_AFTER_FRAMES = 10;

}  // namespace

bool GameStartup::Start(Engine::World& world, const GameStartupOptions& options) {
  // Both paths are in place before LoadSceneNow builds the first scene, so what that scene reads
  // belongs to this run.
  Engine::SetServiceDataDirectory(options.dataDir);
  Engine::SetRemoteConfigPath(options.remoteConfigPath);
  Engine::ProjectSettings settings;
  if (!Engine::ReadProjectSettings(Engine::Content::Current(), settings)) {
    Engine::Log::Error("the game cannot start without its project settings (project.json)");
    return false;
  }
  // The override changes the loaded asset, so that the game manager reads the same mode it was built for.
  bool sceneMode = false;
  // If the asset does not load, the overrides have nothing to change: sceneMode stays false and
  // start-up goes on with levels from level data.
  if (auto* config = Engine::Resources::Load<CorvaleConfig>(CorvaleConfig::RESOURCE_NAME)) {
    // An unset option leaves the asset's value alone, while a set one wins even when it is false.
    if (options.sceneMode) config->sceneModeEnabled = *options.sceneMode;
    // The option can only switch the developer build on; false leaves the asset's value.
    if (options.developer) config->developerBuild = true;
    sceneMode = config->sceneModeEnabled;
  }
  // The settings go in before scenes are appended or loaded by index, since the profile names the
  // build list that those indexes refer to.
  Engine::ApplyProjectSettings(settings, sceneMode ? SCENE_MODE_PROFILE : std::string_view{});
  if (sceneMode) LevelList::AppendSceneModeScenes(world);
  if (!world.LoadSceneNow(0)) return false;
  // Without a level number this is true at once; with one, a number that StartAtLevel refuses
  // fails the whole start.
  return !options.levelNumber || StartAtLevel(world, *options.levelNumber, sceneMode);
}

// Needs the first scene loaded, since it looks for the game manager there. The level manager is
// not touched until the number has passed the check.
bool GameStartup::StartAtLevel(Engine::World& world, int levelNumber, bool sceneMode) {
  auto* game = Engine::FindObjectOfType<Managers::GameManager>();
  auto* remote = RemoteConfigData::I();
  if (!game || !remote) {
    Engine::Log::Error("--level: the start-up scene has no game manager or remote configuration");
    return false;
  }
  Managers::LevelManager* manager = nullptr;
  int levels = 0;
  if (sceneMode) {
    manager = game->lmSceneMode.Get();
    // Scenes that are not levels are in SceneCount too, so they are taken off: 12 scenes of which
    // 2 are not levels give 10.
    levels = world.SceneCount() - Managers::LevelManagerSceneMode::nonLevelSceneCount;
  } else if (Managers::LevelManagerSOMode* soMode = game->lmSoMode.Get()) {
    manager = soMode;
    levels = soMode->levelsFromFolder
                 ? static_cast<int>(LevelList::Read(Engine::Content::Current().AssetsDir()).templates.size())
                 : static_cast<int>(soMode->allLevels.size());
  }
  const int playable = Managers::LevelManager::PlayableLevelCount(levels, remote->levelConfig.value);
  // Numbers are 1-based: with 30 playable levels, 1 and 30 pass while 0 and 31 are refused.
  if (!manager || levelNumber < 1 || levelNumber > playable) {
    Engine::Log::Error("--level {}: there are levels 1 to {} (after the remote level options)", levelNumber,
                       playable);
    return false;
  }
  // The level manager's own jump, as the test panel makes it: its first load takes this number.
  manager->startByLevelNumber = true;
  manager->startLevelNumber = levelNumber;
  return true;
}

// The lambdas hold copies of the options, so the hooks can outlive this call. State that changes
// sits behind shared pointers, because a copied hook must still see the same flag, bot and report.
Engine::GameHooks GameStartup::MakeHooks(GameStartupOptions options) {
  Engine::GameHooks hooks;
  const std::optional<AutoplaySkill> skill = AutoplaySkillNamed(options.autoplaySkill);
  if (options.autoplay && !skill)
    Engine::Log::Error("autoplay: unknown skill '{}' (one of {}); the bot sweeps instead", options.autoplaySkill,
                       AutoplaySkillNames());
  // A null bot tells the other hooks that autoplay is off. The argument of value_or is evaluated
  // even when a skill was found, so "sine" must stay a known skill name.
  std::shared_ptr<Autoplay> bot =
      options.autoplay ? std::make_shared<Autoplay>(skill.value_or(*AutoplaySkillNamed("sine")), options.autoplaySeed)
                       : nullptr;
  // Made when the world starts, which clears the game's static events, so that its subscriptions hold.
  auto report = std::make_shared<std::unique_ptr<RunReport>>();
  // Shared by start and restart. The report is a unique_ptr inside a shared_ptr, so that hooks
  // built earlier see the one made here; a restart replaces it with a new one.
  const auto begin = [report, bot](Engine::World& world, const GameStartupOptions& run) {
    if (!run.reportPath.empty()) {
      *report = std::make_unique<RunReport>();
      (*report)->SetBot(bot.get());
    }
    return Start(world, run);
  };
  hooks.start = [begin, options](Engine::World& world) { return begin(world, options); };
  // After a live reload the stored level counters say where the player is; --level has had its turn.
  GameStartupOptions again = options;
  again.levelNumber.reset();
  hooks.restart = [begin, again](Engine::World& world) { return begin(world, again); };
  hooks.checkContent = CheckGameContent;
  // Makes the forced ending happen once, although the time stays past the limit on later frames.
  // It is created with the hooks and not by start, so a live reload does not end a level again.
  auto finished = std::make_shared<bool>(false);
  // Set in beforeFrame and read in finish, where the exit code is decided.
  auto previewFailed = std::make_shared<bool>(false);
  hooks.beforeFrame = [bot, report, finished, previewFailed, won = options.finishWon, at = options.finishAfterSeconds,
                       quitAfter = options.quitAfterLevel, preview = options.previewPath](Engine::World& world) {
    // The level, its generated roads, walls and hex road stand after a few frames; nothing moves before
    // the start tap.
    if (!preview.empty() && Engine::Time::FrameCount() >= PREVIEW_AFTER_FRAMES) {
      *previewFailed = !LevelPreview::Capture(world, preview);
      world.Quit();
      return;
    }
    if (bot) bot->Step();
    if (*report) (*report)->Step();
    if (quitAfter > 0) {
      auto* levels = Engine::FindObjectOfType<Managers::LevelManager>();
      // With quitAfter 3 the run ends when levelCounter reaches 3, the moment the progress line
      // would say level 4.
      if (levels && levels->levelCounter >= quitAfter) world.Quit();
    }
    // won is an optional: !won asks whether no ending was requested, and *won below is the
    // outcome.
    if (!won || *finished || Engine::Time::TimeAsDouble() < at) return;
    auto* game = Engine::FindObjectOfType<Managers::GameManager>();
    // Returning before finished is set lets the next frame try again.
    if (!game) return;
    *finished = true;
    Engine::Log::Info("--finish-level: the level is {} at {:.1f} s", *won ? "won" : "lost",
                      Engine::Time::TimeAsDouble());
    if (*won) {
      game->LevelCompleted();
    } else {
      game->LevelFailed();
    }
  };
  hooks.progress = [bot](Engine::World&) -> std::string {
    auto* manager = Managers::LevelManager::I();
    std::string line = manager ? fmt::format("level {}", manager->levelCounter + 1) : std::string("no level yet");
    if (auto* shooting = Engine::FindObjectOfType<ShootingManager>())
      line += fmt::format(", {} volleys fired, {} projectiles alive", shooting->GetVolleysFired(),
                          Engine::FindObjectsOfType<Corvale::CorvaleShootSystem::Projectile>().size());
    if (auto* controller = Engine::FindObjectOfType<GunController>())
      if (Gun* gun = controller->GetCurrentGun())
        line += fmt::format(", gun {} rows x {} columns, total power {}", gun->GetRowCount(), gun->GetColumnCount(),
                            gun->GetTotalPower());
    if (bot) line += fmt::format(", autoplay ({}) {} ({} taps)", bot->Skill().name, bot->Activity(), bot->Taps());
    return line;
  };
  // Gives the exit code: 1 for a failed preview or a report that could not be written, else 0. The
  // preview is checked first, so after its failure no report is written.
  hooks.finish = [report, previewFailed, path = options.reportPath](Engine::World&) {
    if (*previewFailed) return 1;
    if (!*report) return 0;
    std::string error;
    const bool written = (*report)->Write(path, error);
    // Dropped here, after writing, so that its end does not wait for the last copy of the hooks.
    report->reset();
    if (!written) {
      Engine::Log::Error("--report {}: the run report could not be written: {}", path, error);
      return 1;
    }
    Engine::Log::Info("run report written to {}", path);
    return 0;
  };
  return hooks;
}

// The match is exact, so "On" gives no value; callers must test for a value before reading it,
// since "off" is a valid false.
std::optional<bool> GameStartup::ParseOnOff(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

std::optional<bool> GameStartup::ParseWonLost(std::string_view text) {
  if (text == "won") return true;
  if (text == "lost") return false;
  return std::nullopt;
}
