// The level-end road: parts laid from their settings and appended in endless mode, hex values spread by
// order, hits, breaks and the score they add.

#include <gtest/gtest.h>

#include "economy/collectable_money.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "level_end/endless_road_spawner_trigger.h"
#include "level_end/hex_obstacle.h"
#include "level_end/high_score_manager.h"
#include "level_end/level_end_hex_group.h"
#include "level_end/level_end_road_generator.h"
#include "tests/support/test_world.h"

namespace {

using namespace CorvalePackages::HighScoreLevelEnding;

// Builds level-end roads from templates made in code and checks how parts are laid, numbered,
// appended and rebuilt. MakePartTemplate makes one part with its hexes and spawner, and
// MakeGenerator hands it to a generator and wakes that, which lays the road. Values, Money and
// EnterSpawner then read or trigger the finished parts. Tests of single hexes skip the generator
// and instantiate the template directly. The score of broken hexes is read from the shared
// HighScoreManager.
class LevelEndRoadTest : public Engine::Testing::WorldTest {
 protected:
  /// A road part template: a group of `hexes` hexes (each with its text and money) and a spawner
  /// trigger wired to the group, as the content wires it.
  Engine::GameObject* MakePartTemplate(int hexes = 3) {
    Engine::GameObject* part = Engine::GameObject::CreateTemplate("Part");
    auto* group = part->AddComponent<LevelEndHexGroup>();
    auto* holder = Engine::GameObject::Create("Hexes", part->GetTransform());
    for (int i = 0; i < hexes; ++i) {
      auto* hexObject = Engine::GameObject::Create("Hex", holder->GetTransform());
      hexObject->AddComponent<Engine::BoxCollider>();
      auto* hex = hexObject->AddComponent<HexObstacle>();
      hex->obstacleValueText = Engine::GameObject::Create("Value", hexObject->GetTransform())->AddComponent<Engine::TextMesh>();
      hex->collectableMoney = Engine::GameObject::Create("Money", hexObject->GetTransform())->AddComponent<CollectableMoney>();
      // The order of this list decides the values: the first hex takes the first value of a
      // setting, the second hex the second.
      group->allHexObstacles.emplace_back(hex);
    }
    auto* spawner = Engine::GameObject::Create("Spawner", part->GetTransform());
    spawner->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    spawner->AddComponent<EndlessRoadSpawnerTrigger>();
    return part;
  }

  LevelEndRoadGenerator* MakeGenerator(std::vector<LevelEndRoadPartConfig> configs, bool endless = true) {
    // The root stays dormant until its fields are filled, because waking it enables the generator,
    // which lays the road at once from the settings it holds. The parts are therefore ready on
    // return, without running a frame.
    auto* root = Engine::GameObject::CreateDormant("LevelEndRoad");
    auto* start = Engine::GameObject::Create("Start", root->GetTransform());
    // An offset from the root shows that the road begins at the start point and not at the
    // generator's own origin.
    start->GetTransform()->SetLocalPosition({0, 0, 100});
    auto* generator = root->AddComponent<LevelEndRoadGenerator>();
    generator->roadPrefab = MakePartTemplate();
    generator->roadStartPointTr = start->GetTransform();
    generator->levelEndRoadPartConfigs = std::move(configs);
    generator->endlessLevelEndEnabled = endless;
    root->Wake();
    return generator;
  }

  static std::vector<int> Values(const Engine::GameObject& part) {
    std::vector<int> values;
    for (const auto& hex : part.GetComponent<LevelEndHexGroup>()->allHexObstacles) values.push_back(hex->obstacleValue);
    return values;
  }
  static int Money(const Engine::GameObject& part, int hex) {
    return part.GetComponent<LevelEndHexGroup>()->allHexObstacles[static_cast<size_t>(hex)]->collectableMoney->moneyAmount;
  }
  /// The player's object entering a part's spawner trigger.
  void EnterSpawner(const Engine::GameObject& part) {
    auto* player = Engine::GameObject::Create("Player");
    player->SetTag("Player");
    auto* collider = player->AddComponent<Engine::BoxCollider>();
    // Calls the handler directly, so no physics step has to find the overlap and the player's
    // position does not matter.
    part.GetComponentInChildren<EndlessRoadSpawnerTrigger>()->OnTriggerEnter(collider);
  }
};

const LevelEndRoadPartConfig FIRST{.moneyValues = {10, 10, 10}, .hexObsValues = {5, 10, 15}};
// As the last setting this is the base from which the endless parts grow.
const LevelEndRoadPartConfig SECOND{.moneyValues = {20, 20, 20}, .hexObsValues = {20, 30, 40}};

TEST_F(LevelEndRoadTest, PartsFollowTheirSettingsAndEndlessPartsGrowFiftyAPart) {
  LevelEndRoadGenerator* generator = MakeGenerator({FIRST, SECOND});
  ASSERT_EQ(generator->GetGeneratedRoads().size(), 2u);
  EXPECT_TRUE(log.Contains("ROADS GENERATED!"));
  const Engine::GameObject& part0 = *generator->GetGeneratedRoads()[0];
  const Engine::GameObject& part1 = *generator->GetGeneratedRoads()[1];
  EXPECT_EQ(part0.GetTransform()->GetLocalPosition(), glm::vec3(0, 0, 100));
  // Parts lie 60 apart, counted from the start point: 100 and 160 for the two settings, then 220
  // and 280 for the endless parts.
  EXPECT_EQ(part1.GetTransform()->GetLocalPosition(), glm::vec3(0, 0, 160));
  EXPECT_EQ(Values(part0), (std::vector<int>{5, 10, 15}));
  EXPECT_EQ(Values(part1), (std::vector<int>{20, 30, 40}));
  EXPECT_EQ(Money(part1, 2), 20);
  EXPECT_EQ(part0.GetComponent<LevelEndHexGroup>()->allHexObstacles[1]->obstacleValueText->text, "10");

  generator->SpawnNewPartToEndless();
  generator->SpawnNewPartToEndless();
  ASSERT_EQ(generator->GetGeneratedRoads().size(), 4u);
  const Engine::GameObject& endless1 = *generator->GetGeneratedRoads()[2];
  const Engine::GameObject& endless2 = *generator->GetGeneratedRoads()[3];
  EXPECT_EQ(endless1.GetTransform()->GetLocalPosition(), glm::vec3(0, 0, 220));
  // An endless part adds 50 to the hex values before it: 20, 30, 40 become 70, 80, 90 and then
  // 120, 130, 140. The money rises from 20 to 25.
  EXPECT_EQ(Values(endless1), (std::vector<int>{70, 80, 90}));
  EXPECT_EQ(Money(endless1, 0), 25);
  EXPECT_EQ(endless2.GetTransform()->GetLocalPosition(), glm::vec3(0, 0, 280));
  EXPECT_EQ(Values(endless2), (std::vector<int>{120, 130, 140}));
}

TEST_F(LevelEndRoadTest, EnteringASpawnerAppendsAPartEachTimeOnlyForThePlayer) {
  LevelEndRoadGenerator* generator = MakeGenerator({FIRST});
  Engine::GameObject& part = *generator->GetGeneratedRoads()[0];
  auto* group = part.GetComponent<LevelEndHexGroup>();
  auto* spawner = part.GetComponentInChildren<EndlessRoadSpawnerTrigger>();
  // Joins the spawner's event to its group on the laid part; the group's handler is what leads to
  // the generator appending a part.
  spawner->onTriggerEnter.AddListener([group, spawner] { group->OnGroupAreaTriggerEnter(spawner); });
  EnterSpawner(part);
  EnterSpawner(part);  // after a bounce back, say
  // One part from the setting plus one for each of the two entries.
  EXPECT_EQ(generator->GetGeneratedRoads().size(), 3u);
  auto* stranger = Engine::GameObject::Create("Shot")->AddComponent<Engine::BoxCollider>();
  spawner->OnTriggerEnter(stranger);
  EXPECT_EQ(generator->GetGeneratedRoads().size(), 3u);
}

TEST_F(LevelEndRoadTest, WithoutEndlessModeTheSpawnersAreOffAndNoSettingsStillSaySo) {
  LevelEndRoadGenerator* generator = MakeGenerator({FIRST, SECOND}, false);
  // The search is told to include inactive objects, since the spawners it looks for are switched
  // off.
  for (const auto& part : generator->GetGeneratedRoads())
    EXPECT_FALSE(part->GetComponentInChildren<EndlessRoadSpawnerTrigger>(true)->GetGameObject()->ActiveSelf());

  // Without this the message logged by the first generator would satisfy the check below.
  log.Clear();
  LevelEndRoadGenerator* empty = MakeGenerator({});
  EXPECT_TRUE(empty->GetGeneratedRoads().empty());
  EXPECT_TRUE(log.Contains("ROADS GENERATED!"));
}

TEST_F(LevelEndRoadTest, RebuildingOnEnableReplacesTheOldParts) {
  LevelEndRoadGenerator* generator = MakeGenerator({FIRST, SECOND});
  const Engine::Ref<Engine::GameObject> old = generator->GetGeneratedRoads()[0];
  generator->SetEnabled(false);
  generator->SetEnabled(true);
  // The old parts are destroyed at the end of a frame, so the reference still holds its object
  // until one has run.
  Frames(1);
  EXPECT_EQ(generator->GetGeneratedRoads().size(), 2u);
  EXPECT_FALSE(old) << "destroyed at the end of the frame";
  EXPECT_NE(generator->GetGeneratedRoads()[0], old);
}

TEST_F(LevelEndRoadTest, FourthHexTakesTheThirdValuesAndAnUnsetHexScoresNothing) {
  // One hex more than a setting has values: the fourth falls back to the third value, so 15
  // appears twice.
  auto* partTemplate = MakePartTemplate(4);
  Engine::GameObject* part = Engine::Instantiate(*partTemplate);
  part->GetComponent<LevelEndHexGroup>()->SetHexGroupValue(FIRST);
  EXPECT_EQ(Values(*part), (std::vector<int>{5, 10, 15, 15}));

  // This group is given no values, so even a hit of 60 must leave the score at 0.
  Engine::GameObject* unset = Engine::Instantiate(*partTemplate);
  HexObstacle* hex = unset->GetComponent<LevelEndHexGroup>()->allHexObstacles[0].Get();
  hex->TakeDamage(60);
  EXPECT_EQ(HighScoreManager::I()->GetBestScoreCounter(), 0);
}

TEST_F(LevelEndRoadTest, HexesTakeHitsPunchOnceAndBreakIntoTheScore) {
  Engine::GameObject* part = Engine::Instantiate(*MakePartTemplate());
  part->GetComponent<LevelEndHexGroup>()->SetHexGroupValue(3, 7);
  HexObstacle* hex = part->GetComponent<LevelEndHexGroup>()->allHexObstacles[0].Get();
  Engine::Transform* t = hex->GetTransform();

  hex->TakeDamage(1);
  Frames(3);  // 0.05 s into the 0.08 s widening
  const float widened = t->GetLocalScale().x;
  EXPECT_GT(widened, 1);
  EXPECT_FLOAT_EQ(t->GetLocalScale().y, 1) << "the height is not punched";
  hex->TakeDamage(1);  // during the punch: the value drops, the punch goes on
  EXPECT_EQ(hex->obstacleValue, 1);
  // The fourth frame is at about 0.067 s, still within the widening, so a punch restarted by the
  // second hit would show as a narrower hex.
  Frames(1);
  EXPECT_GE(t->GetLocalScale().x, widened) << "the punch was not restarted";
  Frames(15);
  EXPECT_FLOAT_EQ(t->GetLocalScale().x, 1);

  // The count is not held at zero: 1 less 3 shows as -2.
  hex->TakeDamage(3);
  EXPECT_EQ(hex->obstacleValueText->text, "-2");
  EXPECT_TRUE(hex->IsBroken());
  EXPECT_FALSE(hex->GetComponent<Engine::BoxCollider>()->IsEnabled()) << "projectiles and the gun pass a broken hex";
  // The score gains the 3 the hex started with, not the 5 damage it took in total.
  EXPECT_EQ(HighScoreManager::I()->GetBestScoreCounter(), 3);
  EXPECT_EQ(hex->collectableMoney->moneyAmount, 7);
}

}  // namespace
