/*
 * Builds the account of a run, one entry per level, from the game's static events and from values
 * read out of the world. A setup event opens an entry, the start event begins its counting, and a
 * win, a loss or the next setup closes it; `open` and `started` hold the phase the last entry is
 * in. The handlers count through Playing(), while the gun, the money and the upgrades are read at
 * the close. Step() has to run during play, since the score is caught only there. ToJson() works
 * on copies, so a report can be made in mid-level without ending the level.
 */
#include "devtools/run_report.h"

#include <algorithm>
#include <fstream>

#include "conveyor/conveyor_machine.h"
#include "core/game_level_data.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/level_manager.h"
#include "core/level_manager_so_mode.h"
#include "core/save_manager.h"
#include "devtools/autoplay.h"
#include "economy/currency_event_manager.h"
#include "economy/currency_manager.h"
#include "economy/upgrade_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "gates/incremental_gate.h"
#include "level_end/high_score_manager.h"
#include "obstacles/count_obstacle_base.h"
#include "obstacles/voxel.h"
#include "shooting/collectable_barrel.h"
#include "shooting/gun_controller.h"
#include "shooting/shooting_manager.h"

namespace {

using Managers::GameManager;

bool IsDollar(const CurrencySystem::CurrencySO* currency) {
  return currency && currency->currencyType == CurrencySystem::CurrencyType::Soft &&
         currency->softCurrencyType == CurrencySystem::SoftCurrencyType::Dollar;
}

// Zero also stands for a missing currency manager. The hard currency is Null because a soft amount
// is asked for.
float Dollars() {
  auto* manager = Engine::FindObjectOfType<CurrencySystem::CurrencyManager>();
  return manager ? manager->GetAmount(CurrencySystem::CurrencyType::Soft, CurrencySystem::SoftCurrencyType::Dollar,
                                      CurrencySystem::HardCurrencyType::Null)
                 : 0.0f;
}

// Adding and removing go through the same {report, handler} pair, so what is removed is what was
// added. The compiler checks that the handler's parameters are those of the event.
template <class... Args>
void Wire(bool on, Engine::Event<Args...>& event, RunReport* report, void (RunReport::*handler)(Args...)) {
  if (on) {
    event.Add({report, handler});
  } else {
    event.Remove({report, handler});
  }
}

}  // namespace

RunReport::RunReport() { Subscribe(true); }

// The events are static and hold a pointer to this report; left subscribed, they would call into a
// destroyed object.
RunReport::~RunReport() { Subscribe(false); }

// The one list of events for both directions: a handler wired here is also removed by the
// destructor.
void RunReport::Subscribe(bool on) {
  Wire(on, GameManager::onLevelSetUp, this, &RunReport::OnLevelSetUp);
  Wire(on, GameManager::onLevelWon, this, &RunReport::OnLevelWon);
  Wire(on, GameManager::onLevelLost, this, &RunReport::OnLevelLost);
  Wire(on, ShootingManager::onStartGame, this, &RunReport::OnStartGame);
  Wire(on, CurrencySystem::EventManager::OnCurrencyChanged, this, &RunReport::OnCurrencyChanged);
  Wire(on, CollectableBarrel::onPickupShot, this, &RunReport::OnPickupShot);
  Wire(on, CollectableBarrel::onPickupMounted, this, &RunReport::OnPickupMounted);
  Wire(on, Corvale::Conveyor::ConveyorMachine::onPickupTaken, this, &RunReport::OnPickupConveyed);
  Wire(on, CountObstacleBase::onObstacleBroken, this, &RunReport::OnObstacleBroken);
  Wire(on, Voxel::onVoxelBroken, this, &RunReport::OnVoxelBroken);
  Wire(on, CorvalePackages::IncrementalGate::IncrementalGate::onGateTaken, this, &RunReport::OnGateTaken);
}

// Null between setup and start too, so nothing that happens before the run begins is counted. The
// pointer is for use at once: the next setup may move the entries as `levels` grows.
RunReport::Level* RunReport::Playing() { return open && started ? &levels.back() : nullptr; }

void RunReport::OnLevelSetUp() {
  // A level set up while another is open (a restart, a jump from the test panel) ends that one unplayed.
  if (open) Close(levels.back(), "unfinished");
  Level level;
  if (auto* manager = Managers::LevelManager::I()) {
    // The counter is zero-based: 0 gives level 1.
    level.level = manager->levelCounter + 1;
    level.levelIndex = manager->prevLoadedLevelIndex;
    if (auto* data = dynamic_cast<Managers::LevelManagerSOMode*>(manager))
      if (GameLevelData* asset = data->GetCurrentGameLevelData()) level.levelName = asset->GetName();
    // Without a level asset, or with a nameless one, the active scene's name stands in.
    if (level.levelName.empty())
      if (const Engine::SceneEntry* scene =
              Engine::World::Current().GetBuildScene(Engine::World::Current().GetActiveSceneIndex()))
        level.levelName = scene->name;
  }
  // The bot's seconds run on across levels, so the level's share is the difference from this mark.
  // It is taken at setup, not at the start of play.
  if (bot) steeredAtStart = bot->SteeredSeconds();
  levels.push_back(std::move(level));
  open = true;
  started = false;
}

// Takes the marks that the level's time, earnings, experience and sounds are measured from. A
// start without an open level is ignored.
void RunReport::OnStartGame() {
  if (!open) return;
  started = true;
  startTime = Engine::Time::TimeAsDouble();
  lastDollars = Dollars();
  dollarsKnown = true;
  auto* controller = Engine::FindObjectOfType<GunController>();
  experienceAtStart = controller ? controller->GetTotalExp() : 0.0f;
  soundsAtStart = Engine::AudioSystem::Current().GetPlayCount();
}

void RunReport::OnLevelWon() {
  if (open) Close(levels.back(), "won");
}

void RunReport::OnLevelLost() {
  if (open) Close(levels.back(), "lost");
}

// `amount` is the new balance, not the change. Only rises are added up: from 100, the balances
// 130, 90 and 110 give 30 + 20 = 50 earned, and the spending in between takes nothing off.
void RunReport::OnCurrencyChanged(CurrencySystem::CurrencySO* currency, float amount) {
  if (!IsDollar(currency)) return;
  if (Level* level = Playing(); level && dollarsKnown && amount > lastDollars)
    level->moneyEarned += amount - lastDollars;
  // Followed outside a run as well, so that the next rise is measured from the latest balance.
  lastDollars = amount;
  dollarsKnown = true;
}

void RunReport::OnPickupShot() {
  if (Level* level = Playing()) ++level->pickupsShot;
}

void RunReport::OnPickupConveyed() {
  if (Level* level = Playing()) ++level->pickupsConveyed;
}

void RunReport::OnPickupMounted() {
  if (Level* level = Playing()) ++level->pickupsMounted;
}

void RunReport::OnObstacleBroken() {
  if (Level* level = Playing()) ++level->obstaclesBroken;
}

void RunReport::OnVoxelBroken() {
  if (Level* level = Playing()) ++level->voxelsBroken;
}

void RunReport::OnGateTaken() {
  if (Level* level = Playing()) ++level->gatesTaken;
}

// Taking the maximum keeps the peak: counter values of 12, 40 and 0 leave a score of 40.
void RunReport::Step() {
  // The best-score check clears the counter when the gun stops, so the score is kept as it grows.
  if (Level* level = Playing())
    if (auto* highScore = Engine::FindObjectOfType<CorvalePackages::HighScoreLevelEnding::HighScoreManager>())
      level->score = std::max(level->score, highScore->GetBestScoreCounter());
}

// Changes nothing but the level passed in, so it serves both the real entry in Close() and the
// copy in ToJson(). Whatever is absent from the world leaves its fields as they were. It relies on
// `started` and the marks still being those of this level.
void RunReport::ReadGameState(Level& level) const {
  if (bot) level.steered = bot->SteeredSeconds() - steeredAtStart;
  if (auto* shop = Engine::FindObjectOfType<CorvalePackages::IncrementalUpgrade::UpgradeManager>())
    level.canAffordUpgrade =
        std::any_of(shop->incrementalUpgrades.begin(), shop->incrementalUpgrades.end(),
                    [](const auto& line) { return line.upgradeButton && line.upgradeButton->CanAffordTheUpgrade(); });
  level.bestScore = Corvale::SaveManager::SaveManager::LoadValue<int>(Keys::HIGH_SCORE, 0);
  level.money = Dollars();
  auto* controller = Engine::FindObjectOfType<GunController>();
  // Without a start the mark belongs to an earlier run or to none, so the field keeps its 0; the
  // sounds below follow the same rule.
  if (controller && started) level.experience = controller->GetTotalExp() - experienceAtStart;
  if (started) level.sounds = static_cast<int>(Engine::AudioSystem::Current().GetPlayCount() - soundsAtStart);
  if (Gun* gun = controller ? controller->GetCurrentGun() : nullptr) {
    level.gunLevel = gun->GetGunLevel();
    level.rows = gun->GetRowCount();
    level.columns = gun->GetColumnCount();
    level.totalPower = gun->GetTotalPower();
  }
}

// The flags are cleared last because ReadGameState() still needs `started` to fill in experience
// and sounds. A level closed before its start keeps 0 seconds.
void RunReport::Close(Level& level, const char* result) {
  level.result = result;
  if (started) level.seconds = Engine::Time::TimeAsDouble() - startTime;
  ReadGameState(level);
  open = false;
  started = false;
}

nlohmann::json RunReport::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < levels.size(); ++i) {
    // A copy, so that filling in the current values leaves the stored entry untouched and the
    // level can go on.
    Level level = levels[i];
    // The level being played when the report is written: as it stands now.
    if (open && i + 1 == levels.size()) {
      if (started) level.seconds = Engine::Time::TimeAsDouble() - startTime;
      ReadGameState(level);
    }
    list.push_back({{"level", level.level},
                    {"levelIndex", level.levelIndex},
                    {"levelName", level.levelName},
                    {"result", level.result},
                    {"seconds", level.seconds},
                    {"score", level.score},
                    {"bestScore", level.bestScore},
                    {"moneyEarned", level.moneyEarned},
                    {"money", level.money},
                    {"gunLevel", level.gunLevel},
                    {"rows", level.rows},
                    {"columns", level.columns},
                    {"totalPower", level.totalPower},
                    {"pickupsShot", level.pickupsShot},
                    {"pickupsConveyed", level.pickupsConveyed},
                    {"pickupsMounted", level.pickupsMounted},
                    {"obstaclesBroken", level.obstaclesBroken},
                    {"voxelsBroken", level.voxelsBroken},
                    {"experience", level.experience},
                    {"gatesTaken", level.gatesTaken},
                    {"canAffordUpgrade", level.canAffordUpgrade},
                    {"steered", level.steered},
                    {"sounds", level.sounds}});
  }
  return {{"skill", bot ? bot->Skill().name : std::string("none")}, {"levels", list}};
}

bool RunReport::Write(const std::string& path, std::string& error) const {
  std::ofstream file(path, std::ios::trunc);
  if (!file) {
    error = "cannot open the file for writing";
    return false;
  }
  file << ToJson().dump(2) << '\n';
  // Closing flushes what is still buffered, so a write that fails only now, as on a full disk,
  // shows in the check below.
  file.close();
  if (!file) {
    error = "writing the file failed";
    return false;
  }
  return true;
}
