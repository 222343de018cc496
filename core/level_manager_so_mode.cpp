/*
 * Plays levels held as GameLevelData assets: the base class chooses an index, the index picks an
 * entry of allLevels, and the generator builds that entry. The list is either the one already
 * filled in or, with levelsFromFolder, read from the level folder; folderLevels then owns the
 * assets and allLevels only refers to them. SetMaxLevelCount has to run before a load, because it
 * settles the list and the index tables the choice is made from.
 */
#include "core/level_manager_so_mode.h"

#include "core/game_level_data.h"
#include "core/level_generator.h"
#include "core/level_list.h"
#include "engine/content/content.h"
#include "engine/core/log.h"

namespace Managers {

REFLECT_TYPE(LevelManagerSOMode) {
  type.Base<LevelManager>()
      .Field("editMode", &LevelManagerSOMode::editMode)
      .Field("currentGameLevelData", &LevelManagerSOMode::currentGameLevelData)
      .Field("levelGenerator", &LevelManagerSOMode::levelGenerator)
      .Field("allLevels", &LevelManagerSOMode::allLevels)
      .Field("levelsFromFolder", &LevelManagerSOMode::levelsFromFolder)
      .Method("LoadLevelForEdit", &LevelManagerSOMode::LoadLevelForEdit)
      .Method("ClearTestLevel", &LevelManagerSOMode::ClearTestLevel);
}

void LevelManagerSOMode::SetMaxLevelCount() {
  if (levelsFromFolder) ListLevelFolder();
  maxLevelCount = static_cast<int>(allLevels.size());
  OnMaxLevelCountSet();
}

void LevelManagerSOMode::ListLevelFolder() {
  Engine::Content& content = Engine::Content::Current();
  const LevelList::Listing listing = LevelList::Read(content.AssetsDir());
  // The references are dropped before the assets they point at, so a repeated listing leaves no
  // entry pointing at a destroyed asset.
  allLevels.clear();
  folderLevels.clear();
  for (const LevelList::Problem& problem : listing.problems)
    Engine::Log::Warning("{}: {}", problem.file, problem.message);
  for (const std::string& path : listing.templates) {
    auto level = Engine::Asset::Make<GameLevelData>(path);
    level->SetTemplatePath(path);
    // The reference is taken before the move below empties `level`. The asset keeps its address
    // when folderLevels grows, since the vector holds only the pointers.
    allLevels.emplace_back(level.get());
    folderLevels.push_back(std::move(level));
  }
}

void LevelManagerSOMode::PrepareCurrentLevel() {
  const int index = UpcomingLevel();
  if (index < 0 || index >= static_cast<int>(allLevels.size())) return;
  // The returned prefab is not used; the call is made so that it is already read when LoadLevel
  // needs it.
  if (GameLevelData* level = allLevels[static_cast<size_t>(index)].Get()) level->GetLevelPrefab();
}

LevelGenerator* LevelManagerSOMode::Generator() {
  // An assigned generator wins; the lookup runs only while the reference is empty.
  if (!levelGenerator) levelGenerator = LevelGenerator::I();
  return levelGenerator.Get();
}

void LevelManagerSOMode::LoadLevel() {
  LevelManager::LoadLevel();
  const int index = CalculatedCurrentLevel();
  // The -1 that stands for no playable level fails this test too, so the current level becomes
  // null instead of keeping the previous one.
  const bool inList = index >= 0 && index < static_cast<int>(allLevels.size());
  currentGameLevelData = inList ? allLevels[static_cast<size_t>(index)] : nullptr;
  if (!currentGameLevelData) Engine::Log::Warning("THERE IS NO LEVEL => {}", index);
  Generator()->GenerateLevel(currentGameLevelData.Get());
  if (OnLevelLoaded.HasHandlers()) OnLevelLoaded.Raise();
  Engine::Log::Info("Level Loaded Successfully from SO Mode ! ");
}

// Builds currentGameLevelData as it stands: no level is chosen, no counter is saved and
// OnLevelLoaded is not raised.
void LevelManagerSOMode::LoadLevelForEdit() {
  if (!currentGameLevelData) {
    Engine::Log::Warning("There is no level on inspector ! Level couldn't be loaded.");
    return;
  }
  Generator()->GenerateLevel(currentGameLevelData.Get());
}

void LevelManagerSOMode::ClearTestLevel() { Generator()->ClearPreviousLevelObjects(); }

}  // namespace Managers
