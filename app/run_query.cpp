/*
 * Answers a name with one number read from the running game, or with no value. The world is
 * checked first because the lookups search it; then the names are compared in turn, and a branch
 * whose object is not found gives no value. The lookup helper returns const pointers, so a query
 * reads the game without writing to it.
 */
#include "app/run_query.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/currency_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "shooting/shooting_manager.h"

namespace {

// Looked up, never created: asking must not change the run (I() would make a missing manager).
template <class T>
const T* Find() {
  return Engine::FindObjectOfType<T>();
}

}  // namespace

std::optional<double> QueryRun(std::string_view name) {
  if (!Engine::World::Exists()) return std::nullopt;
  if (name == "frames") return static_cast<double>(Engine::Time::FrameCount());
  if (name == "level") {
    const auto* levels = Find<Managers::LevelManager>();
    // A counter of 4 is reported as 5, as in the progress line.
    return levels ? std::optional<double>(levels->levelCounter + 1) : std::nullopt;
  }
  if (name == "money") {
    using namespace CurrencySystem;
    const auto* money = Find<CurrencyManager>();
    if (!money) return std::nullopt;
    return money->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
  }
  if (name == "paused") {
    const auto* game = Find<Managers::GameManager>();
    return game ? std::optional<double>(game->State == Managers::GameState::Paused ? 1 : 0) : std::nullopt;
  }
  if (name == "volleys") {
    const auto* shooting = Find<ShootingManager>();
    return shooting ? std::optional<double>(shooting->GetVolleysFired()) : std::nullopt;
  }
  return std::nullopt;
}
