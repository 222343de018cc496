#pragma once
// Score: a counter shown as "$" and the amount; it may go below zero.

#include "engine/core/component.h"
#include "engine/ui/text.h"

class Score : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> scoreText;

  void Start() override;
  int UpdateScore();
  int IncreaseScore(int amount);
  int DecreaseScore(int amount);

  REFLECTED(Score);

 private:
  int score = 0;
};
