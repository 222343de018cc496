// The golden run: the real program, headless, with a fixed seed and frame time and the autoplay bot at
// the controls, plays the first level; the state at the end is hashed. The hash must be the one
// committed in golden_run.hash beside this file, so a change of behaviour shows up even when every
// build agrees; tools/refresh-golden-hash rewrites that file after an intended change. Two runs in one
// program must agree too, and the test command compares the hash of the sanitizer build with that of
// the plain build (golden_run_hash.txt in each build folder), so that debug and optimised code play the
// same game.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_startup.h"
#include "devtools/state_hash.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "shooting/shooting_manager.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_world.h"

namespace {

constexpr int FRAMES = 900;

struct RunResult {
  uint64_t hash = 0;
  int objects = 0;
  int volleys = 0;
};

void HashWorld(RunResult& result) {
  result.hash = StateHash::OfWorld(&result.objects);
  if (auto* shooting = Engine::FindObjectOfType<ShootingManager>()) result.volleys = shooting->GetVolleysFired();
}

std::string Hex(uint64_t hash) { return StateHash::Hex(hash); }

/// The first word of the committed file; empty when it cannot be read.
std::string ExpectedHash() {
  std::ifstream file(GOLDEN_HASH_FILE);
  std::string hash;
  file >> hash;
  return hash;
}

RunResult PlayGoldenRun() {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("runner-shooter-golden-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  Engine::ResetServices();
  Engine::RunSettings settings = Engine::Testing::HeadlessRun(FRAMES, dataDir.string(), 20261222);
  GameStartupOptions options;
  options.dataDir = settings.dataDir;
  options.sceneMode = false;
  options.autoplay = true;
  // The sweep, which plans nothing and buys nothing, so that the end state depends on the game alone.
  options.autoplaySkill = "sine";
  Engine::GameHooks hooks = GameStartup::MakeHooks(options);
  RunResult result;
  int frame = 0;
  auto play = hooks.beforeFrame;
  hooks.beforeFrame = [&](Engine::World& world) {
    if (play) play(world);
    if (++frame == FRAMES) HashWorld(result);
  };
  EXPECT_EQ(Engine::RunGame(settings, hooks), 0);
  Engine::ResetServices();
  Engine::KeyValueStore::Current().Close();
  std::filesystem::remove_all(dataDir);
  return result;
}

class GoldenHashTest : public Engine::Testing::WorldTest {
 protected:
  /// Three clones of one name under one parent, made in the order given, and a lone object.
  uint64_t HashOfClones(const std::vector<glm::vec3>& positions) {
    Engine::GameObject* parent = Engine::GameObject::Create("Pool");
    for (const glm::vec3& at : positions) {
      Engine::GameObject* clone = Engine::GameObject::Create("Projectile(Clone)");
      clone->GetTransform()->SetParent(parent->GetTransform());
      clone->GetTransform()->SetPosition(at);
    }
    Engine::GameObject* gun = Engine::GameObject::Create("Gun");
    gun->GetTransform()->SetPosition({0, 0, 5});
    RunResult result;
    HashWorld(result);
    Engine::DestroyImmediate(parent);
    Engine::DestroyImmediate(gun);
    return result.hash;
  }
};

TEST_F(GoldenHashTest, CreationOrderDoesNotMoveTheHashButAPoseOrAPlaceInTheTreeDoes) {
  const uint64_t made = HashOfClones({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(HashOfClones({{3, 0, 0}, {1, 0, 0}, {2, 0, 0}}), made) << "the same objects made in another order";
  EXPECT_NE(HashOfClones({{1, 0, 0}, {2, 0, 0}, {3, 0, 0.001f}}), made) << "one clone a millimetre away";
  Engine::GameObject* elsewhere = Engine::GameObject::Create("Elsewhere");
  Engine::GameObject* outsidePool = Engine::GameObject::Create("Projectile(Clone)");
  outsidePool->GetTransform()->SetParent(elsewhere->GetTransform());
  outsidePool->GetTransform()->SetPosition({3, 0, 0});
  EXPECT_NE(HashOfClones({{1, 0, 0}, {2, 0, 0}}), made) << "a clone under another parent";
}

TEST(GoldenRunTest, ScriptedRunEndsInTheSameStateEveryTime) {
  Engine::Log::SetConsole(true, Engine::LogLevel::Error);
  const RunResult first = PlayGoldenRun();
  const RunResult second = PlayGoldenRun();
  ASSERT_GT(first.objects, 100) << "the level was built";
  ASSERT_GT(first.volleys, 10) << "the bot started the run and the gun fired";
  EXPECT_EQ(first.volleys, second.volleys);
  EXPECT_EQ(first.objects, second.objects);
  // Only a repeatable end state is worth keeping; tools/refresh-golden-hash copies what is written here.
  ASSERT_EQ(first.hash, second.hash);
  std::ofstream("golden_run_hash.txt") << Hex(first.hash) << "\n";
  const std::string expected = ExpectedHash();
  ASSERT_FALSE(expected.empty()) << GOLDEN_HASH_FILE << ": cannot read the expected hash";
  EXPECT_EQ(Hex(first.hash), expected)
      << "the golden run no longer ends in the committed state. If the change of behaviour is intended, run "
         "tools/refresh-golden-hash and commit " GOLDEN_HASH_FILE " with the reason in the message.";
}

}  // namespace
