/*
 * Switches the game objects of a list off, or all but one of them, skipping null entries.
 */
#include "core/list_helper.h"

#include "engine/core/log.h"

void ListHelper::DisableAllObjectsOnList(const std::vector<Engine::Ref<Engine::GameObject>>& list) {
  for (const auto& object : list)
    if (object) object->SetActive(false);
}

void ListHelper::EnableGameObjWithIndex(int index, const std::vector<Engine::Ref<Engine::GameObject>>& list) {
  // Runs before the index check, so an index outside the list leaves every object inactive.
  DisableAllObjectsOnList(list);
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Engine::Log::Warning("There is no item on given index => '{}'", index);
    return;
  }
  if (const auto& object = list[static_cast<size_t>(index)]) object->SetActive(true);
}
