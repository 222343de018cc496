// The effect service: lookup by id, the two warnings, where and how a created effect is placed, the
// clean-up of finished effects, and the effects the game ships.

#include "feedback/vfx_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/content/content.h"
#include "engine/render/particle_system.h"
#include "feedback/vfx_auto_destroy.h"
#include "tests/support/test_world.h"

namespace {

using Engine::GameObject;
using Engine::ParticleSystem;

// Checks the effect service against a small hand-made effect list and, in the last test, against
// the shipped one. The fixture fills the manager's list from two templates; a test asks for an
// effect by id and then looks in the world for an object with the template's name, which the clone
// keeps. This lookup relies on templates not being found by name, and on a clone being destroyed
// before the next one of that name is made. Refusals are read from the captured log, and the
// clean-up is checked by running frames.
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// Adds the outcome of each name comparison as 0 or 1, so duplicates and leftover children show up,
// which a find by name would not reveal.
int CountNamed(Engine::World& world, const std::string& name) {
  int count = 0;
  world.ForEachObject([&](GameObject* object) { count += object->GetName() == name; });
  return count;
}

class VfxManagerTest : public Engine::Testing::WorldTest {
 protected:
  // The spark template gets a rotation and a scale of its own, so a test can tell a kept value
  // from a replaced one; with default values both would look alike.
  VfxManagerTest() {
    spark->GetTransform()->SetRotation(Engine::EulerToQuat({-90, 0, 0}));
    spark->GetTransform()->SetLocalScale(glm::vec3(2));
    // "Smoke" is listed twice, first with a template and last without one. "Big" shares the spark
    // template, so its clones are named SparkFx as well.
    manager->vfxList = {{.vfxId = "Spark", .vfxPrefab = spark},
                        {.vfxId = "Smoke", .vfxPrefab = smoke},
                        {.vfxId = "Big", .useCustomScale = true, .vfxSpawnScale = {3, 4, 5}, .vfxPrefab = spark},
                        {.vfxId = "Smoke", .vfxPrefab = nullptr}};
  }

  /// The one live clone of `name`, or null.
  GameObject* Clone(const std::string& name) {
    EXPECT_LE(CountNamed(*world, name), 1);
    return GameObject::Find(name);
  }

  GameObject* spark = GameObject::CreateTemplate("SparkFx");
  GameObject* smoke = GameObject::CreateTemplate("SmokeFx");
  VFXManager* manager = GameObject::Create("VFXManager")->AddComponent<VFXManager>();
};

TEST_F(VfxManagerTest, LookupIsExactAndTheLastDuplicateWins) {
  // Comparing addresses tells the two "Smoke" entries apart: the one at index 3 must come back,
  // not the one at index 1.
  EXPECT_EQ(manager->GetCvVfxById("Spark"), &manager->vfxList[0]);
  EXPECT_EQ(manager->GetCvVfxById("Smoke"), &manager->vfxList[3]);
  for (const char* missing : {"spark", "SPARK", "Spark ", ""}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(manager->GetCvVfxById(missing), nullptr);
  }
}

TEST_F(VfxManagerTest, MissingIdOrTemplateIsReportedAndNothingIsCreated) {
  // Taken once the fixture's own objects exist, so an equal count at the end means the three calls
  // added nothing.
  const size_t before = world->ObjectCount();
  manager->CreateVfxOnPosition("spark", {0, 0, 0});
  EXPECT_TRUE(log.Contains("There is no vfx element created with this id: 'spark'"));
  // The later "Smoke" entry has no template, although an earlier one has.
  manager->CreateVfxOnTransform("Smoke", manager->GetTransform(), true);
  EXPECT_TRUE(log.Contains("There is no vfx prefab assigned with this id: 'Smoke'"));
  manager->CreateVfxOnPosition("Smoke", {0, 0, 0}, {0, 90, 0});
  // One warning for the unknown id and two for the missing template, one from each way of placing
  // an effect.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 3);
  EXPECT_EQ(world->ObjectCount(), before);
}

TEST_F(VfxManagerTest, EachCallPlacesANewEffectAtTheTopOfTheScene) {
  GameObject* parent = GameObject::Create("Enemy");
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetEulerAngles({0, 90, 0});
  // The anchor hangs under a moved and turned parent, so its world position and rotation differ
  // from its local ones; an effect placed with the local values would fail the comparison.
  GameObject* anchor = GameObject::Create("BloodTarget", parent->GetTransform());
  anchor->GetTransform()->SetLocalPosition({0, 1, 2});
  anchor->GetTransform()->SetLocalEulerAngles({0, 0, 30});
  Engine::Transform* tr = anchor->GetTransform();
  const glm::quat templateRotation = spark->GetTransform()->GetRotation();

  // The expected values are worked out while the table is built, but the closures run only in the
  // loop, so a single effect exists at a time.
  const struct {
    const char* what;
    std::function<void()> create;
    glm::vec3 position;
    glm::quat rotation;
  } cases[] = {
      {"on a transform, aligned with it", [&] { manager->CreateVfxOnTransform("Spark", tr, false); }, tr->GetPosition(),
       tr->GetRotation()},
      {"on a transform, keeping the template's rotation", [&] { manager->CreateVfxOnTransform("Spark", tr, true); },
       tr->GetPosition(), templateRotation},
      {"at a point",
       [&] {
         manager->CreateVfxOnPosition("Spark", {1, 2, 3});
       },
       {1, 2, 3},
       templateRotation},
      {"at a point with angles",
       [&] {
         // Angles given by the caller replace the template's -90 degrees about x; they are not
         // added to them.
         manager->CreateVfxOnPosition("Spark", {1, 2, 3}, {0, 45, 10});
       },
       {1, 2, 3},
       Engine::EulerToQuat({0, 45, 10})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.create();
    GameObject* clone = Clone("SparkFx");
    ASSERT_NE(clone, nullptr);
    // The effect is put where the anchor is but not attached to it, so it neither follows the
    // anchor nor goes away with it.
    EXPECT_EQ(clone->GetTransform()->GetParent(), nullptr);
    const glm::vec3 position = clone->GetTransform()->GetPosition();
    EXPECT_NEAR(glm::distance(position, c.position), 0.0f, 1e-4f);
    // Near takes the absolute dot product because q and -q are the same rotation; its limit of 1 -
    // 1e-5 lets a difference of about half a degree pass.
    EXPECT_TRUE(Near(clone->GetTransform()->GetRotation(), c.rotation));
    EXPECT_EQ(clone->GetTransform()->GetLocalScale(), glm::vec3(2)) << "the template's own scale";
    // Each case makes a SparkFx, so without this the next Clone call would count two.
    Engine::DestroyImmediate(clone);
  }
}

TEST_F(VfxManagerTest, CustomScaleReplacesTheTemplateScale) {
  // The template's scale is 2, so (3, 4, 5) shows that the entry's scale is set outright;
  // multiplying would give (6, 8, 10).
  manager->CreateVfxOnPosition("Big", {0, 0, 0});
  GameObject* clone = Clone("SparkFx");
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetTransform()->GetLocalScale(), glm::vec3(3, 4, 5));
}

TEST_F(VfxManagerTest, GoneAnchorIsReportedInsteadOfCrashing) {
  manager->CreateVfxOnTransform("Spark", nullptr, false);
  EXPECT_TRUE(log.Contains("VFXManager: 'Spark' was asked for on no transform; nothing is created"));
  EXPECT_EQ(Clone("SparkFx"), nullptr);
}

// A burst whose layers die at different times: the object must stay until the longest-lived layer is over.
TEST_F(VfxManagerTest, EffectRemovesItselfOnceItsLastLayerEnds) {
  // With no looping, no steady rate and a single burst at time 0, a layer is over once its
  // particles' lifetime has passed.
  auto layer = [](GameObject* object, float lifetime) {
    auto* system = object->AddComponent<ParticleSystem>();
    system->looping = false;
    system->duration = 0.1f;
    system->rateOverTime = 0;
    system->bursts = {{.time = 0, .count = 8}};
    system->startLifetime = lifetime;
    return system;
  };
  GameObject* burst = GameObject::CreateTemplate("Burst");
  layer(burst, 0.2f);
  layer(GameObject::Create("Sparks", burst->GetTransform()), 0.6f);
  // Only the root carries the clean-up component, so it has to take the child's particles into
  // account as well as its own.
  burst->AddComponent<VfxAutoDestroy>();
  manager->vfxList.push_back({.vfxId = "Burst", .vfxPrefab = burst});

  manager->CreateVfxOnPosition("Burst", {0, 0, 0});
  Frames(24);  // 0.4 s: the root layer is over, its child is not
  GameObject* clone = Clone("Burst");
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(clone->GetComponent<ParticleSystem>()->IsAlive());
  EXPECT_GT(clone->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<ParticleSystem>()->GetParticleCount(), 0);
  Frames(18);  // 0.7 s
  EXPECT_EQ(Clone("Burst"), nullptr);
  // The child must go with the root instead of staying behind in the scene.
  EXPECT_EQ(CountNamed(*world, "Sparks"), 0);
}

// The ids the game's code uses, against the effect list of the shared gameplay set-up.
TEST_F(VfxManagerTest, ShippedEffectsAreShortBurstsThatClearThemselves) {
  GameObject* gameplay = Engine::Content::Current().LoadTemplate("templates/gameplay/gameplay.template.json");
  ASSERT_NE(gameplay, nullptr);
  Engine::Transform* holder = gameplay->GetTransform()->Find("VFXManager");
  ASSERT_NE(holder, nullptr);
  const auto* shipped = holder->GetGameObject()->GetComponent<VFXManager>();
  ASSERT_NE(shipped, nullptr);
  for (const char* id : {"GunUpgrade", "BarrelUp", "EnemyBlood", "VoxelGroundHit", "BlueGate Particle"}) {
    SCOPED_TRACE(id);
    const CvVfx* entry = shipped->GetCvVfxById(id);
    ASSERT_NE(entry, nullptr);
    // Spawning is static and takes the entry itself, so the shipped manager is only read from its
    // template and never has to run.
    GameObject* clone = VFXManager::SpawnVfx(*entry, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(clone, nullptr);
    // The reference turns false when the object is destroyed; the raw pointer could not be tested
    // after that.
    Engine::Ref<GameObject> alive(clone);
    Frames(1);
    // Summed over the layers, so a layer that shows nothing on the first frame is fine as long as
    // another does.
    int particles = 0;
    for (ParticleSystem* system : clone->GetComponentsInChildren<ParticleSystem>())
      particles += system->GetParticleCount();
    EXPECT_GT(particles, 0) << "visible on its first frame";
    Frames(60 * 4);
    EXPECT_FALSE(alive) << "gone within four seconds";
  }
  // The set-up holds other subsystems' content too; only the effects' own files are judged here.
  for (const std::string& problem : Engine::Content::Current().Problems())
    EXPECT_EQ(problem.find("templates/vfx/"), std::string::npos) << problem;
}

}  // namespace
