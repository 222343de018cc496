// Count obstacles (cubes and enemies) built by hand: what a hit does to the count and the label, the one
// death at zero with its money, the cube's parts and the experience they carry to the gun, the flag the
// player's overlap raises, and the enemy's effect and haptic by id.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/level_generator.h"
#include "economy/collectable_money.h"
#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/services/haptics.h"
#include "feedback/haptic_manager.h"
#include "feedback/vfx_manager.h"
#include "gates/patrol_object.h"
#include "obstacles/cube_obstacle.h"
#include "obstacles/enemy.h"
#include "shooting/gun_controller.h"
#include "tests/support/test_world.h"

namespace {

using CorvalePackages::HighScoreLevelEnding::CollectableMoney;
using CorvalePackages::IncrementalGate::PatrolObject;
using Engine::GameObject;
using Engine::HapticType;

// Builds cubes and enemies by hand and drives them with direct TakeDamage calls, so that no shot
// has to be fired. The fixture first sets up the managers and a player with a GunController, then
// Furnish adds what both kinds of obstacle share, and MakeCube or MakeEnemy completes one kind.
// Obstacles are handed no pointer to the managers or the gun, so those must be in the world before
// a hit. The gun takes part in two ways: its in-cube flag blocks hits on cubes, and it receives
// the experience of the parts. The last suite loads the shipped enemy instead.
constexpr float FRAME = 1.0f / 60.0f;
// A decoy before "Hit" shows that the obstacles ask for the pattern by its id.
constexpr HapticType OTHER_HAPTIC = HapticType::Selection;
constexpr HapticType HIT_HAPTIC = HapticType::HeavyImpact;

// Tests name just the fields they care about. The names must follow the order declared here, as
// C++ designated initializers require.
struct CubeShape {
  int health = 10;
  int parts = 4;
  int hitCountForScaleDown = 3;
  float scaleDownAmount = 0.1f;
  float expValue = 2;
  bool withMoney = true;
};

// Owns the settings, data and material for the length of a test, while the components are given
// bare pointers to them. These assets must therefore stay alive as long as the obstacles are in
// use.
class CountObstacleTest : public Engine::Testing::WorldTest {
 protected:
  CountObstacleTest() {
    Engine::SetHapticsService(haptics);
    hapticSettings->hapticPermissionPeriod = 0;
    hapticSettings->hapticData = {{.hapticName = "Other", .hapticType = OTHER_HAPTIC},
                                  {.hapticName = "Hit", .hapticType = HIT_HAPTIC}};
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<HapticManager>()->hapticSettings = hapticSettings.get();
    bloodTemplate = GameObject::CreateTemplate("BloodTemplate");
    // The first entry is a decoy, like the one among the haptics: an effect chosen by position and
    // not by id would spawn OtherTemplate.
    managers->AddComponent<VFXManager>()->vfxList = {
        {.vfxId = "Other", .vfxPrefab = GameObject::CreateTemplate("OtherTemplate")},
        {.vfxId = "EnemyBlood", .vfxPrefab = bloodTemplate}};
    levelParent = GameObject::Create("LevelParent")->GetTransform();
    managers->AddComponent<LevelGenerator>()->levelParent = levelParent;

    GameObject* player = GameObject::Create("Player");
    playerCollider = player->AddComponent<Engine::CapsuleCollider>();
    playerCollider->SetIsTrigger(true);
    controller = player->AddComponent<GunController>();
    controller->testMode = true;
    // As a child of the player the target moves with the gun, so parts on their way to it follow a
    // moving player.
    expTarget = GameObject::Create("ExpTarget", player->GetTransform())->GetTransform();
    expTarget->SetLocalPosition({0, 1, 0});
    controller->expCollectTarget = expTarget;
    // Runs a frame so that the managers and the gun have started before a test builds its
    // obstacle.
    Frames(1);
  }
  // The haptics service is global, so it is cleared here to keep this test's recorder out of the
  // next test.
  ~CountObstacleTest() override { Engine::SetHapticsService(nullptr); }

  /// The fields every count obstacle shares: collider, label, and the hidden money with its landing point.
  void Furnish(CountObstacleBase& obstacle, GameObject* root, int health, bool withMoney) {
    obstacle.health = health;
    obstacle.obstacleCollider = root->AddComponent<Engine::BoxCollider>();
    obstacle.obstacleCollider->SetIsTrigger(true);
    GameObject* canvas = GameObject::Create("HealthCanvas", root->GetTransform());
    obstacle.healthCanvas = canvas;
    obstacle.healthText = GameObject::Create("Label", canvas->GetTransform())->AddComponent<Engine::TextMesh>();
    // Both money references stay empty in this case, and the obstacle has to die without them.
    if (!withMoney) return;
    GameObject* money = GameObject::Create("Money", root->GetTransform());
    money->AddComponent<CollectableMoney>()->moneyAmount = 15;
    // Releasing the money turns its first child, so it needs one; the hit test reads 40 degrees
    // from it.
    GameObject::Create("Bills", money->GetTransform());
    obstacle.collectableMoney = money->GetTransform();
    GameObject* landing = GameObject::Create("MoneyTarget", root->GetTransform());
    // For a cube at z 10 this puts the landing point at z 13, apart from the money's own starting
    // place.
    landing->GetTransform()->SetLocalPosition({0, 0, 3});
    obstacle.collectableMoneyTarget = landing->GetTransform();
  }

  CubeObstacle* MakeCube(const CubeShape& shape) {
    GameObject* root = GameObject::Create("CubeWall");
    // Keeps the cube clear of the player at the origin. If they overlapped, physics would raise
    // the gun's in-cube flag and the cube would ignore its hits.
    root->GetTransform()->SetPosition({0, 0, 10});
    auto* cube = root->AddComponent<CubeObstacle>();
    Furnish(*cube, root, shape.health, shape.withMoney);
    GameObject* whole = GameObject::Create("Cube", root->GetTransform());
    whole->AddComponent<Engine::MeshRenderer>();
    cube->cube = whole;
    GameObject* parts = GameObject::Create("Parts", root->GetTransform());
    for (int i = 0; i < shape.parts; ++i) {
      GameObject* part = GameObject::Create("Part" + std::to_string(i), parts->GetTransform());
      part->GetTransform()->SetLocalPosition({0.2f * static_cast<float>(i), 0.5f, 0});
      part->AddComponent<Engine::MeshRenderer>();
      // A kinematic body without gravity holds the part in place until the cube dies, when the
      // parts are released to burst apart.
      auto* body = part->AddComponent<Engine::Rigidbody>();
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
    }
    // The parts start hidden behind the whole cube, and the first hit that counts swaps one for
    // the other.
    parts->SetActive(false);
    cube->cubeParts = parts->GetTransform();
    // Each call replaces the data and frees what the previous cube was given, so a test should
    // make just one cube.
    data = Engine::Asset::Make<CubeObstacleData>();
    data->expValue = shape.expValue;
    cube->cubeObstacleData = data.get();
    cube->cubeMat = material.get();
    cube->demolishPower = 1;
    cube->hitCountForScaleDown = shape.hitCountForScaleDown;
    cube->scaleDownAmount = shape.scaleDownAmount;
    // Half a second of waiting and 0.2 s of flight make about 42 frames. The experience test looks
    // once before that, at frame 20, and again after it, at frame 80.
    cube->collectDelay = 0.5f;
    cube->collectTime = 0.2f;
    cube->cubePartScaleNormalizer = 1;
    // The cube sets itself up in this frame from the fields filled above: the label shows the
    // health and the money is hidden.
    Frames(1);
    return cube;
  }

  Enemy* MakeEnemy(int health, bool moving) {
    GameObject* path = GameObject::Create("EnemyPath");
    // The enemy gets a path object of its own as parent, because its death later removes the
    // parent and not just the enemy.
    GameObject* root = GameObject::Create("Enemy", path->GetTransform());
    root->GetTransform()->SetPosition({1, 0, 12});
    patrol = root->AddComponent<PatrolObject>();
    patrol->isMovementEnabled = moving;
    auto* enemy = root->AddComponent<Enemy>();
    Furnish(*enemy, root, health, false);
    GameObject* body = GameObject::Create("Body", root->GetTransform());
    // A rest scale other than 1 shows that the flinch returns to the body's own scale and not to a
    // fixed one.
    body->GetTransform()->SetLocalScale({2, 2, 2});
    enemy->enemyMeshTr = body->GetTransform();
    enemy->enemyMesh = body->AddComponent<Engine::SkinnedMeshRenderer>();
    GameObject* bloodPoint = GameObject::Create("BloodPoint", root->GetTransform());
    bloodPoint->GetTransform()->SetLocalPosition({0, 1.5f, 0});
    enemy->bloodParticleTarget = bloodPoint->GetTransform();
    enemy->deathColor = {0.2f, 0.2f, 0.2f, 1};
    Frames(1);
    return enemy;
  }

  std::vector<HapticType> OneShots() const { return haptics->OneShots(); }

  // Shared with the global service, which records into it while the tests read it back.
  std::shared_ptr<Engine::HapticsRecorder> haptics = std::make_shared<Engine::HapticsRecorder>();
  std::unique_ptr<HapticSettings> hapticSettings = Engine::Asset::Make<HapticSettings>();
  std::unique_ptr<CubeObstacleData> data;
  std::unique_ptr<Engine::Material> material = Engine::Asset::Make<Engine::Material>();
  Engine::Ref<GameObject> bloodTemplate;
  // Set by MakeEnemy and empty in tests that build a cube.
  Engine::Ref<PatrolObject> patrol;
  Engine::Transform* levelParent = nullptr;
  Engine::Transform* expTarget = nullptr;
  Engine::CapsuleCollider* playerCollider = nullptr;
  GunController* controller = nullptr;
};

// One row of the hit table. The labels need one entry for each damage, since the whole lists are
// compared.
struct HitCase {
  const char* name;
  int health;
  std::vector<int> damages;
  std::vector<std::string> labels;  ///< after each hit
  bool dies;
};

class CountObstacleHits : public CountObstacleTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(CountObstacleHits, EachHitLowersTheCountAndZeroKillsOnceReleasingTheMoneyOnce) {
  const HitCase& c = GetParam();
  CubeObstacle* cube = MakeCube({.health = c.health});
  Engine::Transform* money = cube->collectableMoney.Get();
  ASSERT_EQ(cube->healthText->GetText(), std::to_string(c.health));
  EXPECT_FALSE(money->GetGameObject()->ActiveSelf()) << "the money hides inside until the obstacle dies";
  std::vector<std::string> labels;
  for (int damage : c.damages) {
    cube->TakeDamage(damage);
    labels.push_back(cube->healthText->GetText());
  }
  EXPECT_EQ(labels, c.labels);
  EXPECT_GE(cube->GetHealth(), 0);
  EXPECT_EQ(cube->IsDead(), c.dies);
  EXPECT_EQ(cube->obstacleCollider->IsEnabled(), !c.dies) << "a dead obstacle takes no further shots";
  EXPECT_EQ(money->GetGameObject()->ActiveSelf(), c.dies);
  // Comparing with the outcome checks both ways: money of a living obstacle must not have moved to
  // the level parent either.
  EXPECT_EQ(money->GetParent() == levelParent, c.dies) << "released money stays on the road with the level";
  if (!c.dies) return;
  EXPECT_EQ(money->GetLocalScale(), glm::vec3(3));
  EXPECT_NEAR(money->GetChild(0)->GetLocalEulerAngles().y, 40.0f, 1e-3f);
  // Half a second, enough for the jump to end and the label to finish shrinking.
  Frames(30, FRAME);
  const glm::vec3 landing = cube->collectableMoneyTarget->GetPosition();
  EXPECT_LT(glm::distance(money->GetPosition(), landing), 1e-3f) << "the money jumps onto its landing point";
  EXPECT_EQ(money->GetGameObject()->GetComponent<CollectableMoney>()->moneyAmount, 15);
  EXPECT_EQ(cube->healthCanvas->GetTransform()->GetLocalScale(), glm::vec3(0)) << "the label shrank away";
}

// The count is held at zero: 5 hit for 3 twice shows 2 and then 0, not -1. Taking the largest int
// from 2 gives -2147483645, which also becomes 0.
INSTANTIATE_TEST_SUITE_P(Counts, CountObstacleHits,
                         ::testing::Values(HitCase{"FiveHitForThreeTwiceShowsTwoThenZero", 5, {3, 3}, {"2", "0"}, true},
                                           HitCase{"AnExactHitKills", 5, {5}, {"0"}, true},
                                           HitCase{"AliveWhileAboveZero", 10, {4, 5}, {"6", "1"}, false},
                                           HitCase{
                                               "HitsAfterDeathChangeNothing", 3, {100, 7, 7}, {"0", "0", "0"}, true},
                                           HitCase{"AHugeHitDoesNotWrap", 2, {2147483647}, {"0"}, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CountObstacleTest, TheMoneyJumpsOutOnlyOnceEvenWhenMoreShotsLandAtZero) {
  CubeObstacle* cube = MakeCube({.health = 1});
  Engine::Transform* money = cube->collectableMoney.Get();
  cube->TakeDamage(5);
  Frames(30, FRAME);
  money->SetPosition({9, 9, 9});  // picked up and moved; a second release would pull it back
  cube->TakeDamage(5);
  // Waits as long as the first jump took, so a second release would have moved the money by now.
  Frames(30, FRAME);
  EXPECT_EQ(money->GetPosition(), glm::vec3(9, 9, 9));
}

TEST_F(CountObstacleTest, AnObstacleWithoutMoneyStillDies) {
  CubeObstacle* cube = MakeCube({.health = 2, .withMoney = false});
  cube->TakeDamage(2);
  EXPECT_TRUE(cube->IsDead());
  EXPECT_FALSE(cube->obstacleCollider->IsEnabled());
}

TEST_F(CountObstacleTest, ACubeHitWhileThePlayerIsInsideACubeIgnoresTheHit) {
  CubeObstacle* cube = MakeCube({.health = 10});
  // Raises the flag through the gun's handler without moving anything. The flag belongs to the
  // gun, not to the cube that is hit.
  controller->OnTriggerStay(cube->obstacleCollider.Get());
  cube->TakeDamage(4);
  // Gives a hit animation time to show, so its absence below means something.
  Frames(5, FRAME);
  EXPECT_EQ(cube->GetHealth(), 10);
  EXPECT_EQ(cube->healthText->GetText(), "10");
  EXPECT_TRUE(OneShots().empty()) << "no haptic";
  EXPECT_TRUE(cube->cube->ActiveSelf()) << "no hit animation: the cube is still whole";

  // Leaving the cube clears the flag, and the same hit now counts: 10 less 4 is 6.
  controller->OnTriggerExit(cube->obstacleCollider.Get());
  cube->TakeDamage(4);
  EXPECT_EQ(cube->GetHealth(), 6);
  EXPECT_EQ(OneShots(), std::vector<HapticType>{HIT_HAPTIC});
  EXPECT_FALSE(cube->cube->ActiveSelf()) << "the first hit swaps the cube for its parts";
  EXPECT_TRUE(cube->cubeParts->GetGameObject()->ActiveSelf());
}

TEST_F(CountObstacleTest, TheCubeAndEveryPartWearTheCubeMaterial) {
  CubeObstacle* cube = MakeCube({});
  // Compares pointers to the shared material, so an equal-looking copy would fail.
  EXPECT_EQ(cube->cube->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial(), material.get());
  for (Engine::Transform* part : cube->cubeParts->Children())
    EXPECT_EQ(part->GetGameObject()->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial(), material.get());
}

TEST_F(CountObstacleTest, PartsShrinkForTheFirstHitsThenShake) {
  CubeObstacle* cube = MakeCube({.health = 100, .hitCountForScaleDown = 3, .scaleDownAmount = 0.1f});
  Engine::Transform* part = cube->cubeParts->GetChild(0);
  // The first hit leaves the scale at 1, the second and third take 0.1 each, and from then on it
  // stays at 0.8.
  const std::vector<float> settled{1.0f, 0.9f, 0.8f, 0.8f, 0.8f};
  for (size_t hit = 0; hit < settled.size(); ++hit) {
    cube->TakeDamage(1);
    float largestSwing = 0;
    // Twenty frames, a third of a second, let the shrink or shake settle before the next hit.
    for (int frame = 0; frame < 20; ++frame) {
      Frames(1, FRAME);
      // Past the 0.05 s shrink, only a shake can still move the part.
      if (frame >= 4) largestSwing = std::max(largestSwing, std::abs(part->GetLocalScale().x - settled[hit]));
    }
    // The index starts at zero, so 3 means the fourth hit, the first one past
    // hitCountForScaleDown.
    EXPECT_EQ(largestSwing > 0.02f, hit >= 3) << "hits past the shrinking ones shake the part; hit " << hit + 1;
    EXPECT_NEAR(part->GetLocalScale().x, settled[hit], 1e-3f) << "after hit " << hit + 1;
    EXPECT_EQ(cube->GetTransform()->GetLocalScale(), glm::vec3(1)) << "the punched obstacle comes back to rest";
  }
}

TEST_F(CountObstacleTest, TwentyPartsWorthTwoEachBringFortyExperienceAfterTheDelay) {
  CubeObstacle* cube = MakeCube({.health = 3, .parts = 20, .expValue = 2});
  Engine::Transform* parts = cube->cubeParts.Get();
  const Engine::Ref<GameObject> firstPart = parts->GetChild(0)->GetGameObject();
  cube->TakeDamage(3);
  EXPECT_EQ(OneShots(), std::vector<HapticType>{HIT_HAPTIC});
  EXPECT_FALSE(firstPart->GetComponent<Engine::Rigidbody>()->IsKinematic()) << "the parts burst apart";
  Frames(20, FRAME);  // a third of a second: still waiting
  EXPECT_FLOAT_EQ(controller->GetTotalExp(), 0);
  EXPECT_EQ(parts->GetChildCount(), 20);
  Frames(60, FRAME);
  EXPECT_FLOAT_EQ(controller->GetTotalExp(), 40);
  // The parts must be gone from the cube and from the gun's target alike, which shows they were
  // destroyed and not just moved across.
  EXPECT_EQ(parts->GetChildCount(), 0);
  EXPECT_EQ(expTarget->GetChildCount(), 0) << "each part goes once it arrives";
  EXPECT_EQ(firstPart, nullptr);
  // Another second, in which a part paying twice would push the sum past 20 times 2.
  Frames(60, FRAME);
  EXPECT_FLOAT_EQ(controller->GetTotalExp(), 40) << "experience is given once per part";
  EXPECT_NE(cube->GetGameObject(), nullptr) << "the emptied cube stays";
}

TEST_F(CountObstacleTest, OnlyACubesColliderInsideThePlayersRaisesAndClearsTheInCubeFlag) {
  CubeObstacle* cube = MakeCube({});
  Engine::Collider* cubeCollider = cube->obstacleCollider.Get();
  // A collider without a CubeObstacle must neither raise the flag nor, on leaving, clear one that
  // a cube raised.
  auto* stranger = GameObject::Create("Crate")->AddComponent<Engine::BoxCollider>();
  controller->OnTriggerStay(stranger);
  EXPECT_FALSE(controller->IsInCubeObstacle());
  controller->OnTriggerStay(cubeCollider);
  EXPECT_TRUE(controller->IsInCubeObstacle());
  controller->OnTriggerExit(stranger);
  EXPECT_TRUE(controller->IsInCubeObstacle());
  controller->OnTriggerExit(cubeCollider);
  EXPECT_FALSE(controller->IsInCubeObstacle());
}

TEST_F(CountObstacleTest, TheFlagFollowsACubeThatThePhysicsFindsInsideThePlayer) {
  CubeObstacle* cube = MakeCube({});
  // Puts the cube on the player at the origin, so this time physics has to find the overlap and
  // call the gun's handlers itself.
  cube->GetTransform()->SetPosition(glm::vec3(0.0f));
  Frames(3, FRAME);
  EXPECT_TRUE(controller->IsInCubeObstacle());
  cube->GetTransform()->SetPosition({0, 0, 50});
  Frames(3, FRAME);
  EXPECT_FALSE(controller->IsInCubeObstacle());
}

TEST_F(CountObstacleTest, AnEnemyBleedsFlinchesAndBuzzesOnEveryHit) {
  Enemy* enemy = MakeEnemy(10, false);
  enemy->TakeDamage(3);
  // Searches by name for live copies of either effect template, so a wrong or doubled effect would
  // be found too.
  const std::vector<GameObject*> blood = [] {
    std::vector<GameObject*> found;
    for (auto* t : Engine::FindObjectsOfType<Engine::Transform>())
      if (t->GetGameObject()->GetName().find("Template") != std::string::npos) found.push_back(t->GetGameObject());
    return found;
  }();
  ASSERT_EQ(blood.size(), 1u);
  EXPECT_NE(blood[0]->GetName().find("BloodTemplate"), std::string::npos) << "the EnemyBlood effect, not another";
  EXPECT_LT(glm::distance(blood[0]->GetTransform()->GetPosition(), enemy->bloodParticleTarget->GetPosition()), 1e-4f);
  EXPECT_EQ(OneShots(), std::vector<HapticType>{HIT_HAPTIC});
  EXPECT_EQ(enemy->healthText->GetText(), "7");
  // A third of a second falls inside the flinch; the 50 frames after it bring the total to about
  // 1.2 s, when it is over.
  Frames(20, FRAME);
  EXPECT_NE(enemy->enemyMeshTr->GetLocalScale(), glm::vec3(2)) << "the body flinches";
  Frames(50, FRAME);
  EXPECT_EQ(enemy->enemyMeshTr->GetLocalScale(), glm::vec3(2)) << "and comes back to its rest scale";
}

TEST_F(CountObstacleTest, ADeadEnemyTakesItsDeathColourAndGoesWithItsPathFiveSecondsLater) {
  Enemy* enemy = MakeEnemy(4, false);
  // Watches the parent, since the whole path object is what disappears; the reference turns null
  // once it is destroyed.
  const Engine::Ref<GameObject> path = enemy->GetTransform()->GetParent()->GetGameObject();
  enemy->TakeDamage(4);
  EXPECT_FALSE(enemy->obstacleCollider->IsEnabled());
  // The colour is checked after 0.2 s, not at once, to give the tint time to reach its final
  // value.
  Frames(12, FRAME);
  const Engine::Color tint = enemy->enemyMesh->GetMaterial()->GetColor();
  EXPECT_NEAR(tint.r, 0.2f, 1e-3f);
  EXPECT_NEAR(tint.g, 0.2f, 1e-3f);
  Frames(240, FRAME);  // about 4.2 s
  EXPECT_NE(path, nullptr);
  // Brings the total to 312 frames, or 5.2 s, just past the five seconds.
  Frames(60, FRAME);
  EXPECT_EQ(path, nullptr);
}

TEST_F(CountObstacleTest, ADeadEnemyStopsThePathMoverOnItsObject) {
  Enemy* enemy = MakeEnemy(4, true);
  GameObject* end = GameObject::Create("End", enemy->GetTransform()->GetParent());
  end->GetTransform()->SetLocalPosition({1, 0, 40});
  // The mover needs its object and end marker before StartMovement. Both share x 1, so the walk
  // runs straight along z from 12 towards 40.
  patrol->patrolObj = enemy->GetTransform();
  patrol->patrolEndTr = end->GetTransform();
  patrol->StartMovement();
  Frames(10, FRAME);
  const glm::vec3 walking = enemy->GetTransform()->GetPosition();
  ASSERT_GT(walking.z, 12.5f) << "on its way to the end marker";
  enemy->TakeDamage(4);
  Frames(30, FRAME);
  // An exact match after half a second shows that the mover stopped at the hit and did not coast
  // on.
  EXPECT_EQ(enemy->GetTransform()->GetPosition(), walking);
}

class ShippedEnemyWalk : public CountObstacleTest, public ::testing::WithParamInterface<bool> {};

// The shipped enemy walks only when its path mover moves, and plays its death from either state.
TEST_P(ShippedEnemyWalk, WalksOnlyWhenItsPathMovesAndDiesFromEitherState) {
  const bool moving = GetParam();
  GameObject* shipped = Engine::Content::Current().Instantiate("templates/obstacles/enemy.template.json");
  ASSERT_NE(shipped, nullptr);
  auto* enemy = shipped->GetComponentInChildren<Enemy>();
  ASSERT_NE(enemy, nullptr);
  // Set before the first frame, so that the enemy already sees it when it starts and picks its
  // walking state.
  enemy->GetComponent<PatrolObject>()->isMovementEnabled = moving;
  Frames(2, FRAME);
  ASSERT_TRUE(enemy->enemyAC);
  EXPECT_EQ(enemy->enemyAC->GetBool("isWalking"), moving);
  EXPECT_EQ(enemy->healthText->GetText(), std::to_string(enemy->GetHealth()));
  // Hits for the enemy's whole health, so the test does not depend on the number in the shipped
  // content.
  enemy->TakeDamage(enemy->GetHealth());
  Frames(3, FRAME);
  EXPECT_TRUE(enemy->enemyAC->IsInState("Death"));
}

INSTANTIATE_TEST_SUITE_P(Paths, ShippedEnemyWalk, ::testing::Values(false, true),
                         [](const auto& param) { return std::string(param.param ? "Moving" : "Standing"); });

}  // namespace
