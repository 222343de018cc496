/*
 * Keeps owned assets in a single list searched by name, emptied through a startup hook registered
 * during static initialisation.
 */
#include "core/game_resources.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"

namespace {

std::vector<std::unique_ptr<Engine::Asset>>& Assets() {
  static std::vector<std::unique_ptr<Engine::Asset>> assets;
  return assets;
}

[[maybe_unused]] const bool clearRegistered = Engine::World::AddStartupHook(&GameResources::Clear);

}  // namespace

void GameResources::Add(std::unique_ptr<Engine::Asset> asset) {
  auto& assets = Assets();
  // The old asset is destroyed here, so a pointer that Find gave out for this name must not be
  // used afterwards.
  std::erase_if(assets, [&](const auto& held) { return held->GetName() == asset->GetName(); });
  assets.push_back(std::move(asset));
}

Engine::Asset* GameResources::Find(std::string_view name) {
  for (const auto& asset : Assets())
    if (asset->GetName() == name) return asset.get();
  return nullptr;
}

void GameResources::Clear() { Assets().clear(); }
