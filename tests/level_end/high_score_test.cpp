// The best-score check at the end of a run and the breakable model of a hex.

#include <gtest/gtest.h>

#include "core/keys.h"
#include "core/save_manager.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "level_end/explosive_obj.h"
#include "level_end/high_score_manager.h"
#include "tests/support/test_world.h"

namespace {

using CorvalePackages::HighScoreLevelEnding::ExplosiveObj;
using CorvalePackages::HighScoreLevelEnding::HighScoreManager;
using Corvale::SaveManager::SaveManager;

// A manager with its board, label and gun. The gun stands at z 100, which together with the offset
// of 8 decides where the board is shown.
class HighScoreTest : public Engine::Testing::WorldTest {
 protected:
  HighScoreTest() {
    auto* object = Engine::GameObject::CreateDormant("HighScoreManager");
    // Away from the origin on purpose, so that the later check that the manager sits at zero
    // proves that it moved itself.
    object->GetTransform()->SetPosition({3, 4, 5});
    manager = object->AddComponent<HighScoreManager>();
    board = Engine::GameObject::Create("Board");
    board->GetTransform()->SetPosition({0, 6, 20});
    board->GetTransform()->SetLocalScale(glm::vec3(2));
    manager->highScoreBoard = board->GetTransform();
    manager->scoreText = Engine::GameObject::Create("Score")->AddComponent<Engine::Text>();
    manager->zOffSetToShow = 8;
    gun = Engine::GameObject::Create("Gun")->GetTransform();
    gun->SetPosition({1, 0, 100});
    object->Wake();
    // Runs the first frame, in which the board is hidden, before any test looks at it.
    Frames(1);
    manager->SetHighScoreMeasurePoints(Engine::GameObject::Create("Finish")->GetTransform(), gun);
  }

  // Adds the score to the running counter and ends the run. The check returns whether it was a new
  // best and resets the counter, so calls do not add up.
  bool Run(int score) {
    manager->IncreaseBestScoreCounter(score);
    return manager->HighScoreCheck();
  }

  HighScoreManager* manager = nullptr;
  Engine::GameObject* board = nullptr;
  Engine::Transform* gun = nullptr;
};

TEST_F(HighScoreTest, OnlyAStrictlyBetterRunIsSavedAndShown) {
  // `run` is the raw score and is what gets saved. `multiplier` affects only the number on the
  // label, and `shown` is empty when the check must leave the label alone.
  struct Case {
    int stored;  // -1: nothing stored
    int run;
    float multiplier;
    bool best;
    int saved;
    const char* shown;
  };
  const Case cases[] = {
      {-1, 1, 1, false, 1, ""},        // the default best is 1
      {-1, 2, 1, true, 2, "2"},
      {120, 120, 1, false, 120, ""},   // equal is no new best
      {120, 121, 1, true, 121, "121"},
      {100, 125, 0.5f, true, 125, "62"},  // 62.5 goes to the even neighbour; the raw score is stored
      {100, 127, 0.5f, true, 127, "64"},  // 63.5 likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", run " << c.run);
    // All cases share one manager and one store, so the best of the previous row has to go first.
    Engine::KeyValueStore::Current().DeleteAll();
    if (c.stored >= 0) SaveManager::SaveValue<int>(Keys::HIGH_SCORE, c.stored);
    // Comes after the store is prepared and also hides the board that an earlier winning row left
    // up; otherwise the check on the board would fail for the next losing row.
    manager->OnLevelLoaded();
    // Emptied so that an empty text afterwards proves the check wrote nothing.
    manager->scoreText->SetText("");
    manager->highScoreMultiplier = c.multiplier;
    EXPECT_EQ(Run(c.run), c.best);
    // The 1 is the fallback when nothing is stored, so the first row passes with or without a
    // saved entry.
    EXPECT_EQ(SaveManager::LoadValue<int>(Keys::HIGH_SCORE, 1), c.saved);
    EXPECT_EQ(manager->scoreText->GetText(), c.shown);
    EXPECT_EQ(board->ActiveSelf(), c.best);
    EXPECT_EQ(manager->GetBestScoreCounter(), 0) << "every check starts the next run from zero";
  }
}

TEST_F(HighScoreTest, BoardRisesInFrontOfTheGunThenPunchesBackToItsScale) {
  EXPECT_EQ(manager->GetTransform()->GetPosition(), glm::vec3(0)) << "the manager sits at the origin";
  EXPECT_FALSE(board->ActiveSelf()) << "hidden on the first frame";
  ASSERT_TRUE(Run(50));
  Frames(30);
  // Half a second into the rise, the board has left its place at z 20 and is on its way to 108.
  EXPECT_GT(board->GetTransform()->GetPosition().z, 20);
  // 90 frames, 1.5 s, have passed in all, more than the 1.2 s of rise and punch. The target is the
  // gun's z of 100 plus the offset of 8.
  Frames(60);  // 1 s rise, then the 0.2 s punch
  EXPECT_NEAR(board->GetTransform()->GetPosition().z, 108, 1e-3f);
  // The gun stands at x 1, so copying its whole position would show here.
  EXPECT_FLOAT_EQ(board->GetTransform()->GetPosition().x, 0) << "the board keeps its own x and y";
  EXPECT_EQ(board->GetTransform()->GetLocalScale(), glm::vec3(2));
  // The counter went back to zero with the first check and the best is now 50, so a run of 0
  // cannot win.
  EXPECT_FALSE(Run(0)) << "a second check in the same level needs more hexes";

  manager->OnLevelLoaded();
  EXPECT_FALSE(board->ActiveSelf());
  // The position from before the rise is restored, not just the visibility, so the next rise
  // starts from the same place.
  EXPECT_EQ(board->GetTransform()->GetPosition(), glm::vec3(0, 6, 20));
}

class ExplosionTest : public Engine::Testing::WorldTest {};

TEST_F(ExplosionTest, PiecesFlyApartThenShrinkAwayAndTheModelsSwap) {
  auto* hex = Engine::GameObject::Create("Hex");
  auto* explosive = hex->AddComponent<ExplosiveObj>();
  auto* whole = Engine::GameObject::Create("Whole", hex->GetTransform());
  auto* broken = Engine::GameObject::Create("Broken", hex->GetTransform());
  broken->SetActive(false);
  explosive->originalModel = whole;
  explosive->brokenModel = broken;
  std::vector<Engine::GameObject*> pieces;
  for (int i = 0; i < 3; ++i) {
    auto* piece = Engine::GameObject::Create("Piece", broken->GetTransform());
    // The pieces sit at x -1, 0 and 1, so the outer two have a clear direction away from the
    // centre and the middle one can be used to watch the scale.
    piece->GetTransform()->SetPosition({static_cast<float>(i - 1), 0.5f, 0});
    // Off while the hex is whole; Explode has to switch it on.
    piece->AddComponent<Engine::BoxCollider>()->SetEnabled(false);
    explosive->explosives.emplace_back(piece);
    pieces.push_back(piece);
  }
  explosive->explosivePartMass = 2;
  explosive->Explode();
  EXPECT_FALSE(whole->ActiveSelf());
  EXPECT_TRUE(broken->ActiveSelf());
  for (auto* piece : pieces) {
    EXPECT_TRUE(piece->GetComponent<Engine::BoxCollider>()->IsEnabled());
    // The pieces were made without a body, so finding one shows that Explode added it. Asserted,
    // because the next line uses it.
    ASSERT_NE(piece->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(piece->GetComponent<Engine::Rigidbody>()->GetMass(), 2);
  }
  // Half a second: long enough for the outer pieces to pass their starting x, well short of the 2
  // s delay before shrinking.
  Frames(30);
  EXPECT_LT(pieces[0]->GetTransform()->GetPosition().x, -1) << "pushed away from the centre";
  EXPECT_GT(pieces[2]->GetTransform()->GetPosition().x, 1);
  EXPECT_EQ(pieces[1]->GetTransform()->GetLocalScale(), glm::vec3(1)) << "not shrinking before the delay";
  // 180 frames, 3 s, since the explosion, so the delay and the 0.4 s of shrinking are both over
  // and the pieces must be destroyed, not just tiny.
  Frames(150);  // past 2 s + 0.4 s
  EXPECT_EQ(Engine::GameObject::Find("Piece"), nullptr);
}

TEST_F(ExplosionTest, WithoutPiecesOnlyTheModelsSwap) {
  auto* hex = Engine::GameObject::Create("Hex");
  auto* explosive = hex->AddComponent<ExplosiveObj>();
  auto* whole = Engine::GameObject::Create("Whole", hex->GetTransform());
  explosive->originalModel = whole;
  hex->GetTransform()->SetPosition({4, 0, 9});
  // `brokenModel` and the list of pieces are left unset, so Explode has to cope with both missing
  // and still hide the whole model.
  explosive->Explode();
  EXPECT_FALSE(whole->ActiveSelf());
  EXPECT_EQ(explosive->GetExplosionPos(), glm::vec3(4, 0, 9)) << "no explosion point: the object's own position";
}

}  // namespace
