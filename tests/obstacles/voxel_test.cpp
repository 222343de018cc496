// Voxel walls: how the patterns hand out materials and kinds, how a shot block falls out and the blocks
// above it settle, the bumps a wall takes, the experience a carried block gives, bad walls, and a
// model cut from a glTF mesh.

#include "obstacles/voxel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "conveyor/conveyor.h"
#include "conveyor/conveyor_machine.h"
#include "conveyor/transportable_element.h"
#include "core/level_generator.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/gltf_mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_voxelizer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "obstacles/voxel_group.h"
#include "obstacles/voxel_obstacle_generator.h"
#include "obstacles/voxel_part_group.h"
#include "runner/movement_controller.h"
#include "shooting/gun_controller.h"
#include "tests/support/test_world.h"
#include "tools/meshgen/mesh_shapes.h"

namespace {

using Engine::GameObject;

// Builds small walls from a hand-made block template, then plays shots, contacts and frames on
// them and checks where the blocks end up. The fixture's Wall sets up a VoxelGroup and a generator
// on a dormant root and wakes it; Block then finds single blocks by row, column and slice. A shot
// block leaves the group's count at once, but falling, removal and the ride to the conveyor need
// frames to pass, so most checks follow a Frames call. The last test builds its blocks from a mesh
// through VoxelPartGroup instead of the generator.
constexpr int PLAYER_LAYER = 8, GROUND_LAYER = 9, DESTROYER_LAYER = 10, IGNORE_PROJECTILE_LAYER = 11;

class VoxelTest : public Engine::Testing::WorldTest {
 protected:
  VoxelTest() {
    Engine::Layers::SetName(PLAYER_LAYER, "Player");
    Engine::Layers::SetName(GROUND_LAYER, "Ground");
    Engine::Layers::SetName(DESTROYER_LAYER, "VoxelDestroyer");
    Engine::Layers::SetName(IGNORE_PROJECTILE_LAYER, "IgnoreProjectile");
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(GROUND_LAYER);
    // The box is 1 high and centred at -0.5, so its top is at y = 0 and a unit block resting on it
    // has its centre at 0.5. The height checks below count from there.
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxCollider>()->SetSize({100, 1, 100});

    // One block as the shipped template builds it: body, collider, a hidden label under a canvas.
    blockTemplate = GameObject::CreateDormant("Block");
    blockTemplate->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
    blockTemplate->AddComponent<Engine::MeshRenderer>();
    blockTemplate->AddComponent<Engine::BoxCollider>();
    // Kinematic bodies are not moved by gravity, so a block keeps its place until it is freed.
    blockTemplate->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    auto* element = blockTemplate->AddComponent<Corvale::Conveyor::TransportableElement>();
    element->jumpDuration = 0.5f;
    element->zOffSetOnConveyor = 2;
    blockTemplate->AddComponent<Voxel>();
    // The canvas must stay the block's first child, because HealthCanvas looks it up by index 0.
    // It starts inactive, so a label that shows later was switched on by the health setup.
    GameObject* canvas = GameObject::Create("HealthCanvas", blockTemplate->GetTransform());
    canvas->SetActive(false);
    GameObject::Create("HealthText", canvas->GetTransform())->AddComponent<Engine::TextMesh>();

    // As the shipped walls: a block shot out slides clear of the column it leaves.
    slippery->friction = 0;
    // Kinds 0, 1 and 2 get health 10, 20 and 30 and experience 1, 2 and 3, so a mix-up between
    // kinds shows in the numbers.
    for (int i = 0; i < 3; ++i) {
      materials.push_back(Engine::Asset::Make<Engine::Material>("M" + std::to_string(i)));
      kinds.push_back(Engine::Asset::Make<VoxelData>("K" + std::to_string(i)));
      kinds.back()->voxelHealth = 10 * (i + 1);
      kinds.back()->expValue = static_cast<float>(i + 1);
    }
  }
  // The layer names are static and would otherwise carry over into the next test.
  ~VoxelTest() override { Engine::Layers::Reset(); }

  // Tests name just the settings they change. Designated initialisers must follow the order of
  // declaration, so a reordering here breaks the calls below.
  struct WallSettings {
    int width = 3, height = 3, depth = 1;
    ObstacleType paint = ObstacleType::Layers;
    // At most 3, the number of materials the fixture makes; Wall indexes that list without a
    // check. The same holds for kindCount.
    int materialCount = 2;
    bool withHealth = false;
    ObstacleType health = ObstacleType::Layers;
    int kindCount = 2;
    // Lowest height at which a settling block's centre may stop; 0.5 is the centre of a unit block
    // standing on the ground.
    float heightLimit = 0.5f;
  };
  /// A generated wall of unit blocks standing on the ground at the origin.
  GameObject* Wall(const WallSettings& s, const char* name = "Wall") {
    // Kept dormant while the settings go in, because the blocks are generated from them once the
    // root wakes. Blocks can be looked up after that.
    GameObject* root = GameObject::CreateDormant(name);
    auto* group = root->AddComponent<VoxelGroup>();
    // The group's own kind, which supplies the experience for blocks that were given none by a
    // health pattern.
    group->voxelData = kinds[0].get();
    group->voxelVerticalPositionLimit = s.heightLimit;
    group->voxelPhysicMaterial = slippery.get();
    auto* generator = root->AddComponent<VoxelObstacleGenerator>();
    generator->voxel = blockTemplate;
    generator->voxelScale = {1, 1, 1};
    generator->width = s.width;
    generator->height = s.height;
    generator->depth = s.depth;
    generator->paintType = s.paint;
    for (int i = 0; i < s.materialCount; ++i)
      generator->materials.emplace_back(materials[static_cast<size_t>(i)].get());
    generator->isVoxelDataSetEnabled = s.withHealth;
    generator->healthType = s.health;
    for (int i = 0; i < s.kindCount; ++i) generator->voxelDataList.emplace_back(kinds[static_cast<size_t>(i)].get());
    root->Wake();
    return root;
  }
  // Row 0 is the bottom row and column 0 the left one. The indices are not checked, and the wall
  // must still exist, so tests fetch the blocks they need before shooting a wall away.
  static Voxel* Block(GameObject* wall, int row, int column, int slice = 0) {
    const auto& list = wall->GetComponent<VoxelObstacleGenerator>()->GetVoxelContainerList();
    return list[static_cast<size_t>(slice)]
        .voxelContainer[static_cast<size_t>(row)][static_cast<size_t>(column)]
        ->GetComponent<Voxel>();
  }
  // Compares by address, since the walls share the fixture's materials instead of copying them. A
  // result of -1 means the block carries none of these, which no expected pattern matches.
  int MaterialIndexOf(const Voxel* block) const {
    const Engine::Material* m = block->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial();
    for (size_t i = 0; i < materials.size(); ++i)
      if (materials[i].get() == m) return static_cast<int>(i);
    return -1;
  }
  int KindIndexOf(const Voxel* block) const {
    for (size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i].get() == block->voxelData.Get()) return static_cast<int>(i);
    return -1;
  }
  /// The block's first child, which holds its label.
  static GameObject* HealthCanvas(const Voxel* block) { return block->GetTransform()->GetChild(0)->GetGameObject(); }
  static std::string Label(const Voxel* block) {
    return block->GetHealthText()->GetComponent<Engine::TextMesh>()->text;
  }

  GameObject* blockTemplate = nullptr;
  std::unique_ptr<Engine::PhysicsMaterial> slippery = Engine::Asset::Make<Engine::PhysicsMaterial>("Slippery");
  // Owned by the fixture; walls are handed plain pointers to these, and the index in the list is
  // the digit used in the expected patterns.
  std::vector<std::unique_ptr<Engine::Material>> materials;
  std::vector<std::unique_ptr<VoxelData>> kinds;
};

// ---- patterns --------------------------------------------------------------------------------------

struct PatternCase {
  const char* name;
  int width, height;
  ObstacleType pattern;
  // How many materials or kinds the wall gets, which can be fewer than the pattern has steps.
  int listLength;
  // True applies the pattern to the kinds and their health, false to the materials.
  bool health;
  const char* expected;  ///< index per block, rows top to bottom, columns left to right
};

class VoxelPatterns : public VoxelTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(VoxelPatterns, HandOutMaterialsAndKindsByPattern) {
  const PatternCase& c = GetParam();
  // Two slices deep, to show that the pattern repeats unchanged through the depth.
  WallSettings s{.width = c.width, .height = c.height, .depth = 2, .paint = c.pattern, .materialCount = c.listLength};
  if (c.health)
    s = {.width = c.width,
         .height = c.height,
         .depth = 2,
         .materialCount = 1,
         .withHealth = true,
         .health = c.pattern,
         .kindCount = c.listLength};
  GameObject* wall = Wall(s);
  std::string seen;
  for (int slice = 0; slice < 2; ++slice) {
    std::string rows;
    // Rows are read from the top down so that the string looks like the wall seen from the front,
    // though row 0 is stored first.
    for (int r = c.height - 1; r >= 0; --r) {
      for (int col = 0; col < c.width; ++col) {
        const Voxel* block = Block(wall, r, col, slice);
        rows += std::to_string(c.health ? KindIndexOf(block) : MaterialIndexOf(block));
        if (c.health) {
          // The kind must reach the block's health and its visible label, not just its data
          // pointer.
          EXPECT_EQ(block->GetVoxelHealth(), kinds[static_cast<size_t>(KindIndexOf(block))]->voxelHealth);
          EXPECT_EQ(Label(block), std::to_string(block->GetVoxelHealth()));
          EXPECT_TRUE(HealthCanvas(block)->ActiveSelf());
        }
      }
      // Puts a slash between rows and none after the bottom one.
      rows += r ? "/" : "";
    }
    EXPECT_EQ(rows, c.expected) << "slice " << slice;
  }
}

// A list shorter than the pattern repeats its last entry: four columns with three kinds give 0122,
// and four rows with two kinds give 0 at the bottom and 1 in the rest. Layers count rings inward
// from the edge, so a wall of five by four has two rings and never reaches its third material.
INSTANTIATE_TEST_SUITE_P(
    Walls, VoxelPatterns,
    ::testing::Values(PatternCase{"LayersThreeByThreeTwoMaterials", 3, 3, ObstacleType::Layers, 2, false,
                                  "000/010/000"},
                      PatternCase{"LayersOneMaterialForAll", 3, 3, ObstacleType::Layers, 1, false, "000/000/000"},
                      PatternCase{"LayersFiveByFour", 5, 4, ObstacleType::Layers, 3, false, "00000/01110/01110/00000"},
                      PatternCase{"RowsHealthFourHigh", 2, 4, ObstacleType::Rows, 2, true, "11/11/11/00"},
                      PatternCase{"ColumnsHealth", 4, 2, ObstacleType::Columns, 3, true, "0122/0122"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- shots, falls and settling ----------------------------------------------------------------------

TEST_F(VoxelTest, AHitLowersTheLabelAndTheKillingHitDropsTheBlockAndFreesTheOneAbove) {
  // Set before the wall is built, because the blocks take their health from the kind at that
  // point.
  kinds[0]->voxelHealth = 3;
  GameObject* wall = Wall({.width = 1, .height = 2, .materialCount = 1, .withHealth = true, .kindCount = 1});
  Frames(2);
  Voxel* bottom = Block(wall, 0, 0);
  Voxel* top = Block(wall, 1, 0);
  bottom->TakeDamage(2);
  EXPECT_EQ(bottom->GetVoxelHealth(), 1);
  EXPECT_EQ(Label(bottom), "1");
  EXPECT_TRUE(Engine::Tweens::IsTweening(HealthCanvas(bottom)->GetTransform())) << "the label punches";
  EXPECT_FALSE(bottom->IsCollectEnabled());

  // Two damage on one remaining health ends at 0, not -1, and this hit knocks the block out.
  bottom->TakeDamage(2);
  EXPECT_EQ(bottom->GetVoxelHealth(), 0);
  EXPECT_TRUE(bottom->IsCollectEnabled());
  EXPECT_FALSE(HealthCanvas(bottom)->ActiveSelf());
  EXPECT_EQ(bottom->GetGameObject()->GetLayer(), IGNORE_PROJECTILE_LAYER);
  // The block flies towards -z. With these numbers the speed must lie between -(9 - 1) - 3 = -11
  // and -3 - 3 = -6.
  const float kick = bottom->GetComponent<Engine::Rigidbody>()->GetVelocity().z;
  EXPECT_GE(kick, -(9 - 1) - 1.5f * 2) << "towards the player at most maxForce - 1 + 1.5 depthForce";
  EXPECT_LE(kick, -3 - 1.5f * 2);
  // The count drops during the hit itself, before a frame has run.
  EXPECT_EQ(wall->GetComponent<VoxelGroup>()->GetVoxelCount(), 1);

  // A hit on a block already knocked out must neither undo its state nor cancel the move to the
  // conveyor that is waiting.
  bottom->TakeDamage(5);  // a second shot of the same step
  EXPECT_EQ(bottom->GetGameObject()->GetLayer(), IGNORE_PROJECTILE_LAYER);
  EXPECT_TRUE(bottom->IsInvoking("MoveToConveyor"));
  // Measured before the next frame, as the reference for both checks: the block above is first
  // held still and then falls.
  const float topBefore = top->GetTransform()->GetPosition().y;
  Frames(1);
  EXPECT_FLOAT_EQ(top->GetTransform()->GetPosition().y, topBefore) << "held while the shot block slides out";
  Frames(20);
  EXPECT_LT(top->GetTransform()->GetPosition().y, topBefore - 0.01f) << "the block above lost its support";
}

TEST_F(VoxelTest, ShootingTheBottomOfAStackOfFourSettlesTheRestByOneBlockAndTheyStayShootable) {
  GameObject* wall = Wall({.width = 1, .height = 4, .materialCount = 1});
  Frames(2);
  Voxel* stack[4] = {Block(wall, 0, 0), Block(wall, 1, 0), Block(wall, 2, 0), Block(wall, 3, 0)};
  // Built without health kinds, so the block has nothing to lose and one point of damage is
  // enough.
  stack[0]->TakeDamage(1);  // health 0: the first hit knocks it out
  // At 60 frames a second this is 5 s, which leaves room for the fall as well as the rest period.
  Frames(300);              // settled, then the physics engine's two seconds of rest before it sleeps
  for (int i = 1; i < 4; ++i) {
    const glm::vec3 at = stack[i]->GetTransform()->GetPosition();
    // Each block drops by one: block 1 ends at 0.5, block 2 at 1.5 and block 3 at 2.5.
    EXPECT_NEAR(at.y, 0.5f + static_cast<float>(i - 1), 0.05f) << "block " << i;
    EXPECT_NEAR(at.x, 0.0f, 1e-4f) << "held to its column";
    EXPECT_NE(stack[i]->GetGameObject()->GetLayer(), IGNORE_PROJECTILE_LAYER);
    EXPECT_TRUE(stack[i]->GetComponent<Engine::Rigidbody>()->IsSleeping())
        << "a settled block costs the physics nothing";
  }
  // A block that has settled and gone to sleep must still react to a shot.
  stack[1]->TakeDamage(1);
  EXPECT_TRUE(stack[1]->IsCollectEnabled());
}

TEST_F(VoxelTest, AColumnSettlesOntoWhatIsLeftBelowItHoweverItsBlocksAreShot) {
  struct Shot {
    // Row in the wall as it was built; it does not change when the block settles lower.
    int row;
    int wait;           ///< frames after the shot
    bool gone = false;  ///< the block shot out is destroyed after the wait (carried off)
  };
  const struct {
    const char* name;
    std::vector<Shot> shots;
    // Blocks keep their order while settling, so with five built and two shot out the other three
    // should end at 0.5, 1.5 and 2.5.
    const char* heights;  ///< where blocks still in the wall end, bottom to top
  } cases[] = {
      {"the middle: the blocks below stay, the ones above drop one", {{2, 0}}, "0.5 1.5 2.5 3.5"},
      {"the bottom, then the new bottom while it still falls", {{0, 6}, {1, 0}}, "0.5 1.5 2.5"},
      {"the bottom, then one of the falling blocks above", {{0, 4}, {3, 0}}, "0.5 1.5 2.5"},
      {"two apart at once: each part settles on the next", {{1, 0}, {3, 0}}, "0.5 1.5 2.5"},
      {"one carried off, then the one below it: the rest still settle", {{1, 120, true}, {0, 0}}, "0.5 1.5 2.5"},
  };
  // Cases run one after another at the same spot, so each wall is destroyed, and a frame run,
  // before the next is built.
  for (const auto& c : cases) {
    GameObject* wall = Wall({.width = 1, .height = 5, .materialCount = 1}, c.name);
    Frames(2);
    std::vector<Voxel*> column;
    for (int r = 0; r < 5; ++r) column.push_back(Block(wall, r, 0));
    // A carried-off block is destroyed during the case. These refs turn null for it, while the
    // plain pointers in column are used for the shots alone.
    std::vector<Engine::Ref<Voxel>> blocks(column.begin(), column.end());
    for (const Shot& shot : c.shots) {
      column[static_cast<size_t>(shot.row)]->TakeDamage(1);
      Frames(shot.wait);
      // Stands in for the conveyor taking the block away. In the last case the next shot follows
      // with no frame in between.
      if (shot.gone) Engine::Destroy(column[static_cast<size_t>(shot.row)]->GetGameObject());
    }
    // Two seconds for the column to come to rest after the last shot.
    Frames(120);
    std::string heights;
    for (const Engine::Ref<Voxel>& ref : blocks) {
      Voxel* block = ref.Get();
      // Leaves out destroyed blocks and those shot out, which may be lying anywhere.
      if (!block || block->IsCollectEnabled()) continue;
      char at[16];
      std::snprintf(at, sizeof at, "%.1f", block->GetTransform()->GetPosition().y);
      heights += (heights.empty() ? "" : " ") + std::string(at);
      // Rounding to one decimal would hide a block that stopped short: 1.46 prints as 1.5 but is
      // 0.04 away, so it fails here.
      EXPECT_NEAR(block->GetTransform()->GetPosition().y, std::stof(at), 0.01f) << c.name << ": resting, not between";
    }
    EXPECT_EQ(heights, c.heights) << c.name;
    Engine::Destroy(wall);
    Frames(1);
  }
}

TEST_F(VoxelTest, SettlingBlocksStopAtTheHeightLimit) {
  // The limit equals the middle block's starting height, so with the bottom block gone it has room
  // to fall but must stay at 1.5, with the top one resting on it at 2.5.
  GameObject* wall = Wall({.width = 1, .height = 3, .materialCount = 1, .heightLimit = 1.5f});
  Frames(2);
  Voxel* middle = Block(wall, 1, 0);
  Voxel* top = Block(wall, 2, 0);
  Block(wall, 0, 0)->TakeDamage(1);
  Frames(120);
  EXPECT_NEAR(middle->GetTransform()->GetPosition().y, 1.5f, 0.02f) << "held at the limit, not on the ground";
  EXPECT_NEAR(top->GetTransform()->GetPosition().y, 2.5f, 0.05f);
}

TEST_F(VoxelTest, ShootingOutTheLastBlockRemovesTheWall) {
  GameObject* wall = Wall({.width = 2, .height = 1, .materialCount = 1});
  const Engine::Ref<GameObject> wallRef = wall;
  Frames(2);
  Voxel* left = Block(wall, 0, 0);
  Voxel* right = Block(wall, 0, 1);
  // Kept as a ref to show that a block which has been shot out is not destroyed together with its
  // wall.
  const Engine::Ref<GameObject> leftRef = left->GetGameObject();
  left->TakeDamage(1);
  Frames(1);
  // One of the two blocks is still standing, so the wall must stay.
  EXPECT_NE(wallRef, nullptr);
  right->TakeDamage(1);
  Frames(1);
  EXPECT_EQ(wallRef, nullptr);
  EXPECT_NE(leftRef, nullptr) << "blocks already shot out have left the wall and live on";
}

// ---- bumps -------------------------------------------------------------------------------------------

TEST_F(VoxelTest, EveryBlockTouchingTheRunnerInOneStepIsOneBumpAndTheSecondBumpRemovesTheWall) {
  using CorvalePackages::StraightRunnerStarterSetup::MovementController;
  // The runner is dormant until its collider is assigned. Its movement is never switched on, so z
  // changes by the pushes alone.
  GameObject* runner = GameObject::CreateDormant("Runner");
  GameObject* body = GameObject::Create("Player", runner->GetTransform());
  body->SetLayer(PLAYER_LAYER);
  auto* capsule = body->AddComponent<Engine::CapsuleCollider>();
  capsule->SetIsTrigger(true);
  auto* movement = runner->AddComponent<MovementController>();
  movement->playerCollider = capsule;
  runner->GetTransform()->SetPosition({0, 0, -10});  // clear of the wall: only the bumps below count
  runner->Wake();

  GameObject* wall = Wall({.width = 20, .height = 2, .materialCount = 1});
  const Engine::Ref<GameObject> wallRef = wall;
  Frames(2);
  // Read from the wall instead of written as a number, since the check is about the difference of
  // one.
  const int bounceBefore = wall->GetComponent<VoxelGroup>()->GetBounceCount();
  const auto bumpAll = [&] {
    // Forty contacts, 20 columns by 2 rows, with no frame between them, so they fall in one step.
    for (int c = 0; c < 20; ++c)
      for (int r = 0; r < 2; ++r) Block(wall, r, c)->OnTriggerEnter(capsule);
  };
  bumpAll();
  EXPECT_EQ(wall->GetComponent<VoxelGroup>()->GetBounceCount(), bounceBefore - 1);
  EXPECT_FALSE(capsule->IsEnabled()) << "the runner is being pushed back";
  Frames(45);
  // One push of 5 takes the runner from -10 to -15.
  EXPECT_NEAR(runner->GetTransform()->GetPosition().z, -15.0f, 1e-3f) << "one push, not forty";
  EXPECT_NE(wallRef, nullptr);
  // By now 45 frames have passed, so these contacts belong to a new step and count as the second
  // bump.
  bumpAll();
  Frames(1);
  EXPECT_EQ(wallRef, nullptr);
}

TEST_F(VoxelTest, ABlockShotOutNoLongerBumpsAndADestroyerRemovesIt) {
  // Two blocks, so that the wall is still there to be asked for its bounce count after one is shot
  // out.
  GameObject* wall = Wall({.width = 2, .height = 1, .materialCount = 1});
  Frames(2);
  GameObject* player = GameObject::Create("Player");
  player->SetLayer(PLAYER_LAYER);
  auto* touch = player->AddComponent<Engine::BoxCollider>();
  Voxel* block = Block(wall, 0, 0);
  block->TakeDamage(1);
  block->OnTriggerEnter(touch);
  // Still the full count: the contact came from a block that had already left the wall.
  EXPECT_EQ(wall->GetComponent<VoxelGroup>()->GetBounceCount(), 2);
  GameObject* destroyer = GameObject::Create("Pit");
  destroyer->SetLayer(DESTROYER_LAYER);
  const Engine::Ref<GameObject> blockRef = block->GetGameObject();
  // The layer of the touching object decides: the same call with a player did nothing to the
  // block, while one on the destroyer layer removes it.
  block->OnTriggerEnter(destroyer->AddComponent<Engine::BoxCollider>());
  Frames(1);
  EXPECT_EQ(blockRef, nullptr);
}

// ---- experience --------------------------------------------------------------------------------------

TEST_F(VoxelTest, ABlockCarriedToTheEndGivesItsKindsExperienceOnce) {
  // All three cases give 1 because the health pattern and the group both lead to kind 0, whose
  // experience is 1; what differs is the way the block finds it.
  const struct {
    const char* name;
    bool withHealth;
    bool shotOut;  ///< the wall's only block, so the wall is gone before the block's ride ends
    float expected;
  } cases[] = {{"own kind from the health pattern", true, false, 1.0f},
               {"a wall without kinds gives the group's", false, false, 1.0f},
               {"the group's kind, with the wall already gone", false, true, 1.0f}};
  for (const auto& c : cases) {
    GameObject* wall = Wall({.width = 1, .height = 1, .materialCount = 1, .withHealth = c.withHealth, .kindCount = 1});
    const Engine::Ref<GameObject> wallRef = wall;
    Frames(2);
    Voxel* block = Block(wall, 0, 0);
    if (c.shotOut) {
      block->TakeDamage(1);
      Frames(1);
      // Makes sure the wall has really gone, as the case depends on the block no longer being able
      // to ask it.
      ASSERT_EQ(wallRef, nullptr) << c.name;
    }
    // The total carries over from one case to the next, so the gain is measured as a difference.
    const float before = GunController::I()->GetTotalExp();
    const Engine::Ref<GameObject> blockRef = block->GetGameObject();
    block->TransportableFinished();
    // The second call comes before the block is removed and must add nothing.
    block->TransportableFinished();
    EXPECT_FLOAT_EQ(GunController::I()->GetTotalExp() - before, c.expected) << c.name;
    Frames(1);
    EXPECT_EQ(blockRef, nullptr) << c.name;
  }
}

TEST_F(VoxelTest, AShotOutBlockRidesTheBeltToTheMachineAndOnlyThenGivesExperience) {
  using Corvale::Conveyor::Conveyor;
  using Corvale::Conveyor::ConveyorMachine;
  // The level's parent, a belt along +z at x = 4 and a machine on it further on, a gun behind the wall.
  GameObject* level = GameObject::Create("Level");
  LevelGenerator::I()->levelParent = level->GetTransform();
  // Dormant until the centre and the machine are in place, so the belt wakes complete.
  GameObject* beltObject = GameObject::CreateDormant("Belt");
  auto* belt = beltObject->AddComponent<Conveyor>();
  GameObject* centre = GameObject::Create("Centre", beltObject->GetTransform());
  centre->GetTransform()->SetPosition({4, 0.4f, 0});
  belt->conveyorCenterRefTr = centre->GetTransform();
  GameObject* machine = GameObject::Create("Machine", beltObject->GetTransform());
  machine->GetTransform()->SetPosition({4, 0.4f, 8});
  machine->AddComponent<Engine::BoxCollider>()->SetSize({1.4f, 2, 0.6f});
  // A trigger, so the machine notices a block without blocking its way.
  machine->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
  machine->AddComponent<ConveyorMachine>();
  beltObject->Wake();
  GameObject* gun = GameObject::Create("Gun");
  gun->AddComponent<GunController>();
  // Starts well behind the wall and is moved past it later in the test.
  gun->GetTransform()->SetPosition({0, 0, -20});

  GameObject* wall = Wall({.width = 2, .height = 2, .materialCount = 1}, "RideWall");
  // Passing false keeps the local position instead of the world one; with the level at the origin
  // the wall stays where it was.
  wall->GetTransform()->SetParent(level->GetTransform(), false);
  Frames(2);
  Voxel* shot = Block(wall, 0, 0);
  Voxel* standing = Block(wall, 0, 1);
  int broken = 0;
  // The event is static and the callback holds a reference to a local variable, so it has to be
  // removed again before the test ends.
  const Engine::Delegate<> count = Voxel::onVoxelBroken.Add([&broken] { ++broken; });
  const Engine::Ref<GameObject> shotRef = shot->GetGameObject();
  shot->TakeDamage(1);
  Voxel::onVoxelBroken.Remove(count);
  EXPECT_EQ(broken, 1);

  // Neither the gun drawing level nor the runner touching it puts a block still in the wall on the belt.
  gun->GetTransform()->SetPosition({0, 0, 5});
  gun->GetComponent<GunController>()->OnTriggerEnter(standing->GetComponent<Engine::BoxCollider>());
  // Half a second after the shot, which is inside the one-second wait.
  Frames(30);
  EXPECT_FALSE(standing->GetComponent<Corvale::Conveyor::TransportableElement>()->IsTransportationStarted());
  EXPECT_FALSE(shot->GetComponent<Corvale::Conveyor::TransportableElement>()->IsTransportationStarted())
      << "it waits for its delay";
  // Taken before the ride begins, so both later checks measure from the same total.
  const float before = GunController::I()->GetTotalExp();

  // With the 30 frames above this makes 65, about 1.08 s after the shot.
  Frames(35);  // past the one-second delay: the jump has begun
  ASSERT_NE(shotRef, nullptr);
  EXPECT_TRUE(shot->GetComponent<Corvale::Conveyor::TransportableElement>()->IsTransportationStarted());
  EXPECT_TRUE(shot->GetComponent<Engine::Rigidbody>()->IsKinematic()) << "the jump owns the block, not the physics";
  EXPECT_EQ(shot->GetTransform()->GetParent(), level->GetTransform()) << "cleared with the level";
  EXPECT_FLOAT_EQ(GunController::I()->GetTotalExp(), before) << "no experience before the machine";

  // Runs up to 3 s and stops as soon as the block is gone, so the exact length of the ride does
  // not matter.
  for (int frame = 0; frame < 180 && shotRef; ++frame) Frames(1);
  EXPECT_EQ(shotRef, nullptr) << "the machine took it off the belt";
  EXPECT_FLOAT_EQ(GunController::I()->GetTotalExp() - before, kinds[0]->expValue);
  // The belt must not keep an entry for a block that has been destroyed.
  EXPECT_TRUE(belt->conveyorElements.empty());
}

// ---- bad walls ---------------------------------------------------------------------------------------

TEST_F(VoxelTest, WallsThatCannotBeBuiltAreLeftOutWithAWarningNamingThem) {
  // Each case changes one setting and leaves the rest at their valid defaults, so the warning can
  // come from that one alone. The cast 7 is a value outside the patterns used here.
  const struct {
    const char* name;
    WallSettings settings;
    const char* said;
  } cases[] = {
      {"ZeroWide", {.width = 0}, "width 0"},
      {"NegativeHigh", {.height = -2}, "height -2"},
      {"TooDeep", {.depth = 65}, "depth 65"},
      {"UnknownPattern", {.paint = static_cast<ObstacleType>(7)}, "unknown pattern 7"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that a warning from an earlier wall cannot satisfy the checks.
    log.Clear();
    // Held as a ref because the wall is expected to be destroyed by the next frame.
    const Engine::Ref<GameObject> wall = Wall(c.settings, c.name);
    Frames(1);
    EXPECT_EQ(wall, nullptr) << c.name;
    EXPECT_TRUE(log.Contains(std::string("voxel wall '") + c.name + "'")) << c.name;
    EXPECT_TRUE(log.Contains(c.said)) << c.name;
  }
}

TEST_F(VoxelTest, ABlockWithoutAGroupIsLeftOutWithAWarning) {
  // Placed in the world on its own, without a parent that could supply a VoxelGroup. It is renamed
  // before any frame runs, so the warning shows the new name.
  GameObject* loose = Engine::World::Current().Instantiate(*blockTemplate);
  loose->SetName("LooseBlock");
  const Engine::Ref<GameObject> ref = loose;
  Frames(2);
  EXPECT_EQ(ref, nullptr);
  EXPECT_TRUE(log.Contains("voxel block 'LooseBlock' lacks a VoxelGroup"));
}

// ---- a model cut from a mesh ------------------------------------------------------------------------

TEST_F(VoxelTest, AModelCutFromAGltfMeshSharesOneBlockMeshAndDrawsInOneBatchPerMaterial) {
  // Saving and loading the disc sends it through a real file, so the blocks are cut from what the
  // loader returns and not from the mesh in memory.
  const std::string path = (std::filesystem::path(testing::TempDir()) / "voxel_test_disc.gltf").string();
  ASSERT_TRUE(Engine::SaveGltfMesh(*MeshGen::ToothedDisc(), path));
  const std::unique_ptr<Engine::Mesh> disc = Engine::LoadGltfMesh(path);
  ASSERT_NE(disc, nullptr);
  // Cut with the same size as the group uses below, so that block i can be compared with entry i.
  const Engine::VoxelizedMesh expected = Engine::VoxelizeMesh(*disc, 0.1f);

  GameObject* camera = GameObject::Create("Camera");
  camera->SetTag("MainCamera");
  camera->GetTransform()->SetPosition({0, 0, -5});
  camera->AddComponent<Engine::Camera>();
  GameObject* root = GameObject::CreateDormant("Saw model");
  // The VoxelGroup sits on the root and the part group on a child, so the blocks have to find
  // their group further up the hierarchy.
  root->AddComponent<VoxelGroup>();
  GameObject* model = GameObject::Create("Model", root->GetTransform());
  auto* group = model->AddComponent<VoxelPartGroup>();
  group->voxelMesh = Engine::GetPrimitiveMesh(Engine::PrimitiveType::Cube);
  group->sourceMesh = disc.get();
  group->sourceVoxelSize = 0.1f;
  // Textured, as a model's materials are: blocks of two textured materials cannot share a draw.
  std::vector<std::unique_ptr<Engine::Texture>> textures;
  // The two pixels differ in green, 0 and 100. The list has to outlive the render below, because
  // the materials hold plain pointers into it.
  for (int i = 0; i < 2; ++i) {
    textures.push_back(Engine::Texture::FromPixels(1, 1, {255, static_cast<uint8_t>(100 * i), 0, 255}));
    materials[static_cast<size_t>(i)]->mainTexture = textures.back().get();
  }
  group->voxelMaterials = {materials[0].get(), materials[1].get()};
  group->voxelTemplate = blockTemplate;
  root->Wake();
  Frames(2);

  // Stops the test on a mismatch, as the loop uses one index for both lists.
  ASSERT_EQ(group->voxels.size(), expected.outerPositions.size());
  // Guards against a cut so small that the checks in the loop would prove little.
  ASSERT_GT(group->voxels.size(), 40u);
  int rim = 0;
  for (size_t i = 0; i < group->voxels.size(); ++i) {
    GameObject* block = group->voxels[i]->GetGameObject();
    EXPECT_EQ(block->GetComponent<Engine::MeshFilter>()->GetSharedMesh(), group->GetBlockMesh());
    const auto* renderer = block->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(renderer->HasInstanceUv());
    EXPECT_EQ(renderer->GetInstanceUv(), expected.outerUvs[i]);
    // The sub-mesh number is also the index into voxelMaterials, so sub-mesh 1, the rim, takes the
    // second material.
    EXPECT_EQ(renderer->GetSharedMaterial(), materials[static_cast<size_t>(expected.outerSubMeshes[i])].get());
    EXPECT_NE(block->GetComponent<Voxel>(), nullptr);
    rim += expected.outerSubMeshes[i] == 1;
    // The collider is as wide as the cut size of 0.1, which leaves no gap between neighbours.
    EXPECT_NEAR(block->GetComponent<Engine::BoxCollider>()->GetSize().x, 0.1f, 1e-5f) << "blocks meet";
  }
  EXPECT_GT(rim, 0) << "the teeth take the rim's material";
  auto& renderer = Engine::World::Current().GetSubsystem<Engine::Renderer>();
  // Has to be set before Render, since the batch count is read from that call's statistics.
  renderer.settings.batchWithoutGpu = true;
  renderer.Render();
  // The ground has a collider but no renderer and the template is dormant, so the two draws are
  // those of the blocks.
  EXPECT_EQ(renderer.GetStats().batches, 2) << "every block of one material in one draw";
  EXPECT_EQ(root->GetComponent<VoxelGroup>()->GetVoxelCount(), static_cast<int>(group->voxels.size()));

  // Moved far from its place first, so that the reset has something to undo.
  group->voxels[0]->GetTransform()->SetLocalPosition({9, 9, 9});
  group->ResetVoxels();
  EXPECT_EQ(group->voxels[0]->GetTransform()->GetLocalPosition(), expected.outerPositions[0]);
}

}  // namespace
