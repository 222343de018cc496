#pragma once
// List utilities of the framework's toolbox.

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class ListHelper {
 public:
  /// Appends `item` unless the list already holds an equal one.
  template <class T>
  static void AddToList(const T& item, std::vector<T>& list) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  /// Removes the first occurrence of `item`, if any.
  template <class T>
  static void RemoveFromList(const T& item, std::vector<T>& list) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }
  static void DisableAllObjectsOnList(const std::vector<Engine::Ref<Engine::GameObject>>& list);
  /// Deactivates every object, then activates the one at `index`; an index outside the list only warns.
  static void EnableGameObjWithIndex(int index, const std::vector<Engine::Ref<Engine::GameObject>>& list);
};
