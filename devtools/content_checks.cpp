#include "devtools/content_checks.h"

#include "core/level_list.h"
#include "engine/content/content.h"

void CheckGameContent(Engine::Content& content) {
  const LevelList::Listing levels = LevelList::Read(content.AssetsDir());
  for (const LevelList::Problem& problem : levels.problems) content.Report(problem.file, "", problem.message);
}
