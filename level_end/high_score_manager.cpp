/*
 * Adds up the score of a run, compares it with the saved best and, on a new best, saves it and
 * slides the board ahead of the gun. IncreaseBestScoreCounter feeds the counter during the run.
 * SetHighScoreMeasurePoints must come before HighScoreCheck, or the board stays hidden although
 * the score is still saved. OnLevelLoaded hides the board again for the next level.
 */
#include "level_end/high_score_manager.h"

#include <cmath>
#include <fmt/format.h>

#include "core/keys.h"
#include "core/save_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(HighScoreManager) {
  type.Field("zOffSetToShow", &HighScoreManager::zOffSetToShow)
      .Field("highScoreMultiplier", &HighScoreManager::highScoreMultiplier)
      .Field("highScoreBoard", &HighScoreManager::highScoreBoard)
      .Field("scoreText", &HighScoreManager::scoreText)
      .Method("OnLevelLoaded", &HighScoreManager::OnLevelLoaded)
      .Method("IncreaseBestScoreCounter", &HighScoreManager::IncreaseBestScoreCounter)
      .Stored(Keys::HIGH_SCORE, 0, 1e8);
}

namespace {

// Stands in when nothing is saved, so a first run has to score 2 or more to count as a best.
constexpr int NO_BEST_SCORE = 1;
constexpr float BOARD_RISE_SECONDS = 1.0f;
constexpr float BOARD_PUNCH_SECONDS = 0.2f;

}  // namespace

void HighScoreManager::Awake() {
  GetTransform()->SetPosition(glm::vec3(0));
  if (!highScoreBoard) return;
  scoreBoardInitScale = highScoreBoard->GetLocalScale();
  // Read after the move to the origin, so a board parented to this object is stored at its moved
  // place.
  scoreBoardInitPosition = highScoreBoard->GetPosition();
}

void HighScoreManager::OnEnable() { Subscribe(); }

void HighScoreManager::OnDisable() {
  if (subscribed && levelManager) levelManager->OnLevelLoaded.Remove({this, &HighScoreManager::OnLevelLoaded});
  subscribed = false;
}

void HighScoreManager::Start() {
  Subscribe();
  OnLevelLoaded();
}

void HighScoreManager::Subscribe() {
  // In level-data mode the next level is set up in this same scene, which no first frame announces.
  // The level manager may be activated after this object was made; take it once it exists.
  if (!levelManager) levelManager = Engine::FindObjectOfType<Managers::LevelManager>();
  // Both OnEnable and Start come here; the flag keeps the handler from being added twice.
  if (subscribed || !levelManager) return;
  levelManager->OnLevelLoaded.Add({this, &HighScoreManager::OnLevelLoaded});
  subscribed = true;
}

void HighScoreManager::OnLevelLoaded() {
  if (!highScoreBoard) return;
  highScoreBoard->GetGameObject()->SetActive(false);
  highScoreBoard->SetPosition(scoreBoardInitPosition);
}

void HighScoreManager::SetHighScoreMeasurePoints(Engine::Transform* startPointTr, Engine::Transform* checkTr) {
  startRefTr = startPointTr;
  highScoreCheckTr = checkTr;
}

long HighScoreManager::ShownScore(int score) const {
  // At a multiplier of 0.5 a score of 5 gives 2.5 and shows 2, while 7 gives 3.5 and shows 4.
  return static_cast<long>(std::nearbyint(highScoreMultiplier * static_cast<float>(score)));
}

bool HighScoreManager::HighScoreCheck() {
  // Kept before either branch clears the counter. A second check with no hex broken in between
  // would overwrite it with 0.
  lastRunScore = bestScoreCounter;
  const int best = Corvale::SaveManager::SaveManager::LoadValue<int>(Keys::HIGH_SCORE, NO_BEST_SCORE);
  // Equalling the best is not a new best.
  if (bestScoreCounter <= best) {
    bestScoreCounter = 0;
    return false;
  }
  Corvale::SaveManager::SaveManager::SaveValue<int>(Keys::HIGH_SCORE, bestScoreCounter);
  // The board shows the scaled score; the raw counter is stored.
  if (scoreText) scoreText->SetText(fmt::format("{}", ShownScore(bestScoreCounter)));
  if (highScoreBoard && highScoreCheckTr) {
    Engine::Transform* board = highScoreBoard.Get();
    board->GetGameObject()->SetActive(true);
    const glm::vec3 at = board->GetPosition();
    const float gunZ = highScoreCheckTr->GetPosition().z;
    const glm::vec3 punch = scoreBoardInitScale * 0.15f;
    // Only z changes: a gun at z 120 with an offset of 15 brings the board to 135.
    Engine::Tweens::Move(board, {at.x, at.y, gunZ + zOffSetToShow}, BOARD_RISE_SECONDS)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([board, punch] {
          // One vibration over the punch, with no swing back past the start.
          Engine::Tweens::PunchScale(board, punch, BOARD_PUNCH_SECONDS,
                                     {.vibrato = 1.0f / BOARD_PUNCH_SECONDS, .elasticity = 0});
        });
  } else if (!highScoreCheckTr) {
    Engine::Log::Warning("HighScoreManager: no measure points were set before the check; the board stays hidden");
  }
  bestScoreCounter = 0;
  return true;
}

}  // namespace CorvalePackages::HighScoreLevelEnding
