#pragma once
// HighScoreManager: the score of a run's level end (the values of the hexes broken), compared with the
// stored best when the gun is stopped; a new best raises the score board in front of the gun.

#include <glm/vec3.hpp>

#include "core/level_manager.h"
#include "core/singleton.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace CorvalePackages::HighScoreLevelEnding {

class HighScoreManager : public Corvale::Core::Singleton<HighScoreManager> {
 public:
  /// How far ahead of the gun, along world z, the board stops.
  float zOffSetToShow = 0;
  /// Between the stored score and the shown one.
  float highScoreMultiplier = 1;
  Engine::Ref<Engine::Transform> highScoreBoard;
  Engine::Ref<Engine::Text> scoreText;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  /// The finish of the current level and the object (the gun) whose position places the board.
  void SetHighScoreMeasurePoints(Engine::Transform* startPointTr, Engine::Transform* checkTr);
  /// True on a new best score, which is saved and shown; the run's counter is 0 afterwards either way.
  bool HighScoreCheck();
  void IncreaseBestScoreCounter(int amount) { bestScoreCounter += amount; }
  /// Hides the board and puts it back where it was made; runs on the first frame and after every level
  /// load, so a best shown at the end of one level does not stand in the next one's road.
  void OnLevelLoaded();
  int GetBestScoreCounter() const { return bestScoreCounter; }
  /// The score of the last checked run, kept after the check clears the counter (the win screen shows it).
  int GetLastRunScore() const { return lastRunScore; }
  /// A stored score as the board shows it: scaled by highScoreMultiplier, halves to the even neighbour.
  long ShownScore(int score) const;

  REFLECTED(HighScoreManager);

 private:
  void Subscribe();

  Engine::Ref<Managers::LevelManager> levelManager;
  bool subscribed = false;
  Engine::Ref<Engine::Transform> startRefTr;
  Engine::Ref<Engine::Transform> highScoreCheckTr;
  int bestScoreCounter = 0;
  int lastRunScore = 0;
  glm::vec3 scoreBoardInitScale{1};
  glm::vec3 scoreBoardInitPosition{0};
};

}  // namespace CorvalePackages::HighScoreLevelEnding
