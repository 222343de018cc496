/*
 * Keeps an integer total that Start resets to 0; each change rewrites the text, if set, and
 * returns the new total.
 */
#include "ui/score.h"

#include <fmt/format.h>

REFLECT_TYPE(Score) { type.Field("scoreText", &Score::scoreText); }

void Score::Start() {
  score = 0;
  UpdateScore();
}

int Score::UpdateScore() {
  if (scoreText) scoreText->SetText(fmt::format("${}", score));
  return score;
}

int Score::IncreaseScore(int amount) {
  score += amount;
  return UpdateScore();
}

int Score::DecreaseScore(int amount) {
  score -= amount;
  return UpdateScore();
}
