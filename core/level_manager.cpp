#include "core/level_manager.h"

#include <algorithm>
#include <cstdint>

#include "core/keys.h"
#include "core/remote_config_data.h"
#include "core/save_manager.h"
#include "engine/core/log.h"

namespace Managers {

namespace {

// Far more levels than anyone plays, and far enough from the int limit that the counter's arithmetic
// (shown level, loop position) cannot overflow.
constexpr double MAX_STORED_LEVEL_COUNT = 1e8;

}  // namespace

REFLECT_ENUM(LevelState, {{"Init", LevelState::Init},
                          {"Started", LevelState::Started},
                          {"Won", LevelState::Won},
                          {"Lost", LevelState::Lost}});

REFLECT_TYPE(LevelManager) {
  type.Field("startByLevelNumber", &LevelManager::startByLevelNumber)
      .Field("startLevelNumber", &LevelManager::startLevelNumber)
      .Field("levelCounter", &LevelManager::levelCounter)
      .Field("isRestarted", &LevelManager::isRestarted)
      .Field("maxLevelCount", &LevelManager::maxLevelCount)
      .Field("currentLevelIndex", &LevelManager::currentLevelIndex)
      .Field("prevLoadedLevelIndex", &LevelManager::prevLoadedLevelIndex)
      .Field("levelIndexesToUse", &LevelManager::levelIndexesToUse)
      .Field("levelIndexesToUseAfterLoop", &LevelManager::levelIndexesToUseAfterLoop)
      .Method("LoadCurrentLevel", &LevelManager::LoadCurrentLevel)
      .Method("LoadNextLevel", &LevelManager::LoadNextLevel)
      .Method("SetNextLevel", &LevelManager::SetNextLevel)
      .Method("Reset", &LevelManager::Reset)
      .Stored(Keys::PLAYED_LEVEL_COUNT, 0, MAX_STORED_LEVEL_COUNT)
      .Stored(Keys::CURRENT_LEVEL, 0, MAX_STORED_LEVEL_COUNT);
}

namespace {

Engine::Ref<LevelManager> instance;
void ForgetInstance() { instance = nullptr; }
[[maybe_unused]] const bool resetRegistered = Engine::World::AddStartupHook(&ForgetInstance);

// The level counter or a stored position may run ahead of or behind the list; wrap instead of indexing
// outside it.
void RemoveFirst(std::vector<int>& list, int value) {
  if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

// In 64 bits: a remote levelToLoopFrom may be any int, and the Part leaves those of 1 or less as they are.
int Wrap(int64_t value, int count) {
  const int64_t rest = value % count;
  return static_cast<int>(rest < 0 ? rest + count : rest);
}

}  // namespace

LevelManager* LevelManager::I() {
  if (!instance) instance = Engine::FindObjectOfType<LevelManager>();
  return instance.Get();
}

void LevelManager::SetInstance(LevelManager* value) { instance = value; }

LevelConfigRemoteData& LevelManager::LevelOptions() { return RemoteConfigData::I()->levelConfig.value; }

void LevelManager::Awake() {
  Reset();
  // A new manager has loaded nothing yet, whatever its file holds (a scene dump writes the level it had
  // loaded): a kept index would count its first load as the second of that level and move on past it.
  prevLoadedLevelIndex = -1;
  LoadValues();
  SetMaxLevelCount();
  Engine::DontDestroyOnLoad(GetGameObject());
}

void LevelManager::LoadValues() {
  using Corvale::SaveManager::SaveManager;
  levelCounter = SaveManager::LoadValue<int>(Keys::PLAYED_LEVEL_COUNT, 0);
  currentLevelIndex = SaveManager::LoadValue<int>(Keys::CURRENT_LEVEL, 0);
}

void LevelManager::SaveValues() {
  using Corvale::SaveManager::SaveManager;
  SaveManager::SaveValue<int>(Keys::PLAYED_LEVEL_COUNT, levelCounter);
  SaveManager::SaveValue<int>(Keys::CURRENT_LEVEL, currentLevelIndex);
}

void LevelManager::LoadCurrentLevel() {
  const int chosen = CalculatedCurrentLevel();
  if (chosen == prevLoadedLevelIndex && !isRestarted) SetNextLevel();
  prevLoadedLevelIndex = CalculatedCurrentLevel();
  LoadLevel();
  startByLevelNumber = false;
}

void LevelManager::LoadNextLevel() {
  SetNextLevel();
  LoadCurrentLevel();
}

void LevelManager::SetNextLevel() {
  levelCounter += 1;
  currentLevelIndex += 1;
  SaveValues();
}

void LevelManager::Reset() { SetState(LevelState::Init); }

void LevelManager::LoadLevel() {
  isRestarted = false;
  SaveValues();
  SetState(LevelState::Init);
}

int LevelManager::CalculatedCurrentLevel() {
  const int position = StartPosition();
  if (startByLevelNumber) levelCounter = position;
  const LevelChoice choice = ChooseLevel(position, levelCounter);
  if (choice.level < 0) {
    Engine::Log::Warning("There is no playable level to load: {} levels, {} to loop over", maxLevelCount,
                         levelIndexesToUseAfterLoop.size());
    return -1;
  }
  currentLevelIndex = choice.listPosition;
  return choice.level;
}

int LevelManager::UpcomingLevel() const {
  const int position = StartPosition();
  return ChooseLevel(position, startByLevelNumber ? position : levelCounter).level;
}

int LevelManager::StartPosition() const {
  if (startByLevelNumber) return startLevelNumber - 1;
  return Corvale::SaveManager::SaveManager::LoadValue<int>(Keys::CURRENT_LEVEL, 0);
}

LevelManager::LevelChoice LevelManager::ChooseLevel(int position, int counter) const {
  const int count = static_cast<int>(levelIndexesToUseAfterLoop.size());
  if (maxLevelCount <= 0 || (counter >= maxLevelCount && count == 0)) return {};
  if (counter < maxLevelCount) {
    const int at = Wrap(position, maxLevelCount);
    return {levelIndexesToUse[static_cast<size_t>(at)], at};
  }
  const int at = Wrap(int64_t{counter} + 1 - LevelOptions().levelToLoopFrom, count);
  return {levelIndexesToUseAfterLoop[static_cast<size_t>(at)], at};
}

void LevelManager::PrepareCurrentLevelNextFrame() { StartRoutine(PrepareAfterThisFrame()); }

Engine::Routine LevelManager::PrepareAfterThisFrame() {
  co_await Engine::NextFrame{};
  PrepareCurrentLevel();
}

void LevelManager::OnMaxLevelCountSet() {
  const int levelCount = maxLevelCount;
  // The lists follow from the level count and the options alone. Lists a file already filled (a scene
  // dump writes them as they stood) are built again, not appended to, which would play every level twice.
  const auto build = [this, levelCount] {
    maxLevelCount = levelCount;
    levelIndexesToUse.clear();
    levelIndexesToUseAfterLoop.clear();
    LoopLevelNumberCheck();
    SetLevelIndexLists();
  };
  build();
  if (levelCount <= 0 || (!levelIndexesToUse.empty() && !levelIndexesToUseAfterLoop.empty())) return;
  // Options that leave nothing to play would strand the player in an empty level; the designer's
  // options are known to work, so they stay in force instead.
  RemoteConfigJSONWrapper<LevelConfigRemoteData>& options = RemoteConfigData::I()->levelConfig;
  if (!options.RestoreDesignerDefault()) return;
  Engine::Log::Warning("remote config: the level options under '{}' leave no level to play; keeping the designer's",
                       options.key);
  build();
}

void LevelManager::LoopLevelNumberCheck() {
  LevelConfigRemoteData& options = LevelOptions();
  if (maxLevelCount < options.levelToLoopFrom) {
    Engine::Log::Warning(
        "'levelToLoopFrom' variable on Remote Manager Level Config should assign to be between '1' & maxLevelCount "
        "! It has been set as '1' to loop from start level");
    options.levelToLoopFrom = 1;
  }
}

void LevelManager::SetLevelIndexLists() {
  const LevelConfigRemoteData& options = LevelOptions();
  for (int i = 0; i < maxLevelCount; ++i) {
    levelIndexesToUse.push_back(i);
    levelIndexesToUseAfterLoop.push_back(i);
  }
  for (int i = 0; i <= int64_t{options.levelToLoopFrom} - 2; ++i) RemoveFirst(levelIndexesToUseAfterLoop, i);
  std::optional<int> missingLevel;
  for (const int index : DisabledLevels(options, levelIndexesToUse, &missingLevel)) {
    maxLevelCount -= 1;
    RemoveFirst(levelIndexesToUse, index);
    RemoveFirst(levelIndexesToUseAfterLoop, index);
  }
  if (missingLevel)
    Engine::Log::Warning(
        "There is no 'Level => ({})' so it couldn't be removed from game on RemoteManager LevelConfig !",
        *missingLevel);
}

std::vector<int> LevelManager::DisabledLevels(const LevelConfigRemoteData& options, std::vector<int> inPlay,
                                              std::optional<int>* missingLevel) {
  std::vector<int> removed;
  for (const LevelConfig& entry : options.levelConfigs) {
    if (entry.isEnabled) continue;
    // In 64 bits: a remote levelNumber may be any int.
    const int64_t index = int64_t{entry.levelNumber} - 1;
    if (std::find(inPlay.begin(), inPlay.end(), index) == inPlay.end()) {
      if (missingLevel) *missingLevel = entry.levelNumber;
      break;
    }
    RemoveFirst(inPlay, static_cast<int>(index));
    removed.push_back(static_cast<int>(index));
  }
  return removed;
}

int LevelManager::PlayableLevelCount(int levelCount, const LevelConfigRemoteData& options) {
  std::vector<int> all(static_cast<size_t>(std::max(levelCount, 0)));
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  return levelCount - static_cast<int>(DisabledLevels(options, std::move(all)).size());
}

}  // namespace Managers
