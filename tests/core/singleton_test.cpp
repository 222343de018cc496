// Singleton lookups and state managers, through the scene as game code sees them.

#include <gtest/gtest.h>

#include "core/event_manager.h"
#include "core/list_helper.h"
#include "core/manager_base.h"
#include "core/save_manager.h"
#include "core/singleton.h"
#include "tests/support/test_world.h"

namespace Demo {

// The demo types sit in a named namespace because it becomes part of the created object's name,
// which the tests look up as "Demo.Plain (Singleton)".
class Plain : public Corvale::Core::Singleton<Plain> {
 public:
  REFLECTED(Plain);
};
REFLECT_TYPE(Plain) {}

class Lasting : public Corvale::Core::PersistentSingleton<Lasting> {
 public:
  REFLECTED(Lasting);
};
REFLECT_TYPE(Lasting) {}

// Both managers use the same state type, so only the manager class itself can keep their static
// events apart.
enum class Phase { Init, Running };
class FirstManager : public Managers::ManagerBase<FirstManager, Phase> {
 public:
  REFLECTED(FirstManager);
};
REFLECT_TYPE(FirstManager) {}
class SecondManager : public Managers::ManagerBase<SecondManager, Phase> {
 public:
  REFLECTED(SecondManager);
};
REFLECT_TYPE(SecondManager) {}

}  // namespace Demo

namespace {

using Engine::GameObject;

class SingletonTest : public Engine::Testing::WorldTest {
 protected:
  int ObjectsNamed(const std::string& name) {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    world->ForEachObject([&](GameObject* o) { count += o->GetName() == name; });
    return count;
  }
};

TEST_F(SingletonTest, FirstAccessCreatesExactlyOneNamedObject) {
  Demo::Plain* first = Demo::Plain::I();
  Demo::Plain* second = Demo::Plain::I();
  EXPECT_EQ(first, second);
  EXPECT_EQ(ObjectsNamed("Demo.Plain (Singleton)"), 1);
}

TEST_F(SingletonTest, FindsAnInstancePlacedInTheScene) {
  auto* placed = GameObject::Create("placed")->AddComponent<Demo::Plain>();
  EXPECT_EQ(Demo::Plain::I(), placed);
  EXPECT_EQ(ObjectsNamed("Demo.Plain (Singleton)"), 0);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplaced) {
  Demo::Plain* first = Demo::Plain::I();
  // The id is taken before the object is destroyed. Ids are compared below because a new object
  // could get the old address.
  Engine::ObjectId firstId = first->GetId();
  Engine::Destroy(first->GetGameObject());
  // Destruction takes effect with the frame, so the lookup must come after it.
  Frames(1);
  Demo::Plain* second = Demo::Plain::I();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetId(), firstId);
}

TEST_F(SingletonTest, PersistentInstanceIsMarkedWhenEstablished) {
  world->SetBuildScenes({{"a", [] { return true; }}, {"b", [] { return true; }}});
  auto* placed = GameObject::Create("placed")->AddComponent<Demo::Lasting>();
  auto* plain = GameObject::Create("plain")->AddComponent<Demo::Plain>();
  // The Ref turns false once its object is gone, where the plain pointer would be left dangling.
  Engine::Ref<Demo::Plain> plainRef(plain);
  // This lookup comes before the load, so the placed object is already established as the instance
  // when its scene goes.
  EXPECT_EQ(Demo::Lasting::I(), placed);
  world->LoadScene(1);
  Frames(1);
  EXPECT_EQ(Demo::Lasting::I(), placed) << "the found instance survives the load";
  EXPECT_FALSE(plainRef) << "an object that was not marked goes with the scene";
}

TEST_F(SingletonTest, EachClosedTypeHasItsOwnStateEvent) {
  int first = 0, second = 0;
  // The returned handle is kept because a lambda can't be found again by value when it is time to
  // remove it.
  auto a = Demo::FirstManager::OnStateChange.Add([&] { ++first; });
  auto b = Demo::SecondManager::OnStateChange.Add([&] { ++second; });
  Demo::FirstManager::I()->SetState(Demo::Phase::Running);
  Demo::FirstManager::I()->SetState(Demo::Phase::Running);  // same value raises again
  Demo::SecondManager::I()->State = Demo::Phase::Running;   // a plain write raises nothing
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  // The events are static and outlive the test, while the handlers refer to its local counters, so
  // both must be removed here.
  Demo::FirstManager::OnStateChange.Remove(a);
  Demo::SecondManager::OnStateChange.Remove(b);
}

// Listeners are removed by passing the same function again, so this is a free function with its
// count at namespace scope.
int heard = 0;
void Hear(const Managers::EventManager::Message&) { ++heard; }

TEST_F(SingletonTest, EventManagerAddTwiceRemoveOnceAndUnknownNames) {
  // The count outlives a single test run, so it starts from zero here.
  heard = 0;
  Managers::EventManager::TriggerEvent("never added", {});
  Managers::EventManager::StartListening("hit", &Hear);
  // The second registration is kept as well, so one trigger calls the function twice. Each removal
  // takes away one registration: the next trigger adds one to reach 3, and the last adds none.
  Managers::EventManager::StartListening("hit", &Hear);
  Managers::EventManager::TriggerEvent("hit", {});
  EXPECT_EQ(heard, 2);
  Managers::EventManager::StopListening("hit", &Hear);
  Managers::EventManager::TriggerEvent("hit", {});
  EXPECT_EQ(heard, 3);
  Managers::EventManager::StopListening("hit", &Hear);
  Managers::EventManager::TriggerEvent("hit", {});
  EXPECT_EQ(heard, 3) << "a name whose listeners are all gone does nothing";
}

}  // namespace

namespace {

TEST_F(SingletonTest, SaveManagerReadsDefaultsOnAFreshInstallAndKeepsWhatItSaved) {
  using Corvale::SaveManager::SaveManager;
  // The value type is deduced from the default here, and the keys are written as literal text.
  EXPECT_EQ(SaveManager::LoadValue("playedLevelCount", 0), 0);
  EXPECT_EQ(SaveManager::LoadValue("lastSavedBestScore", 1), 1);
  EXPECT_TRUE(SaveManager::LoadValue("SoundsEnabled", true));
  SaveManager::SaveValue("currentLevel", 4);
  // Closing the store and naming the same path again makes the next read come from the saved file,
  // not from values still in memory.
  Engine::KeyValueStore::Current().Close();  // as a restart would
  Engine::SetDefaultStorePath(savePath);
  EXPECT_EQ(SaveManager::LoadValue("currentLevel", 0), 4);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

}  // namespace
