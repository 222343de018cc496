// The level end's answers to the player's contact handling (shooting/i_level_end_contact.h).

#include "engine/core/game_object.h"
#include "level_end/hex_obstacle.h"
#include "level_end/high_score_manager.h"
#include "shooting/i_level_end_contact.h"

namespace CorvalePackages::HighScoreLevelEnding {

namespace {

// Stateless adapter: it keeps no data of its own and forwards the score calls to the
// HighScoreManager instance.
class LevelEndContact final : public ILevelEndContact {
 public:
  bool IsHexObstacle(Engine::GameObject* object) const override { return object->GetComponent<HexObstacle>(); }
  bool HighScoreCheck() override { return HighScoreManager::I()->HighScoreCheck(); }
  void SetHighScoreMeasurePoints(Engine::Transform* startPointTr, Engine::Transform* checkTr) override {
    HighScoreManager::I()->SetHighScoreMeasurePoints(startPointTr, checkTr);
  }
};

LevelEndContact contact;
// Runs during static initialisation and hands over the address of `contact`, which is defined
// first because objects in one source file are built in order of definition. The bool only gives
// the call a place to run.
[[maybe_unused]] const bool provided = ILevelEndContact::Provide(&contact);

}  // namespace

}  // namespace CorvalePackages::HighScoreLevelEnding
