#pragma once
// Assets loaded by name ("CorvaleConfig"). Until the content loader serves the resources folder, the
// assets are put here by the code that builds the content; every world starts with none.

#include <memory>
#include <string_view>

#include "engine/core/asset.h"

class GameResources {
 public:
  /// Keeps `asset` under its name for the rest of the run, replacing one of the same name.
  static void Add(std::unique_ptr<Engine::Asset> asset);
  /// The asset of that name and type, or null.
  template <class T>
  static T* Load(std::string_view name) {
    return dynamic_cast<T*>(Find(name));
  }
  static Engine::Asset* Find(std::string_view name);
  static void Clear();
};
