// Scenes and templates from files: values of every kind, local references, nested templates with
// overrides, cloning, wired events.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/transform.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/engine/content/content_test_types.h"

namespace ContentTests {
namespace {

using namespace Engine;
using SceneLoaderTest = ContentTest;

// A barrel template, a gun template holding two barrel instances (one overridden), and data assets
// that refer to each other and to the barrel template.
void WriteGunContent(ContentTest& test) {
  // gun1 and gun2 name each other as "next", and gun1 also names the barrel template whose own
  // component names gun1 again. Loading therefore has to cope with two reference cycles. The
  // second price leaves out "amount" on purpose, so that the default can be checked.
  test.Write("data/gun1.json", R"({"type": "CtGunData", "level": 1, "distance": 0.5,
      "barrel": {"template": "templates/barrel.template.json"}, "next": "data/gun2.json",
      "prices": [{"price": 10, "amount": 0.5}, {"price": 20}]})");
  test.Write("data/gun2.json", R"({"type": "CtGunData", "level": 2, "next": "data/gun1.json"})");
  // Power 1 is the base value the overrides are measured against. A barrel that still shows 1 was
  // not reached by an override.
  test.Write("templates/barrel.template.json", R"({
      "layer": 0,
      "components": [{"type": "CtBarrel", "power": 1, "color": [1, 0, 0, 1], "data": "data/gun1.json"}]})");
  // The file carries a comment line, so the loader has to accept comments in its JSON. The gun's
  // references name b0, b1 and barrels, which are declared further down under "children", so they
  // can only be resolved once the whole tree has been read. "tint" has no alpha and "grid" has
  // rows of different lengths.
  test.Write("templates/gun.template.json", R"({
      // the gun's root
      "name": "Gun", "id": "root",
      "components": [{"type": "CtGun", "rate": 2.5, "flag": true, "label": "pistol", "mode": "Run",
                      "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": {"r": 0.5, "g": 0.25, "b": 0},
                      "grid": [[1, 2], [3]],
                      "barrels": [{"id": "b0"}, {"id": "b1"}], "other": {"id": "root"},
                      "holder": {"id": "barrels"}, "data": "data/gun1.json"}],
      "children": [{"name": "Barrels", "id": "barrels", "position": [0, 1, 0], "children": [
        {"template": "templates/barrel.template.json", "id": "b0", "name": "B0"},
        {"template": "templates/barrel.template.json", "id": "b1", "name": "B1", "position": [0.5, 0, 0],
         "overrides": [{"component": "CtBarrel", "power": 5}]}
      ]}]})");
}

// Override layers are checked through their final values: B0 goes from 1 in the barrel template to
// 7 in the scene, while B1 goes from 1 to 5 in the gun template and is then only switched off by
// the scene.
TEST_F(SceneLoaderTest, NestedTemplatesWithOverridesLoadTheRightValuesAndReferences) {
  WriteGunContent(*this);
  // An override's "path" starts at the root of the instance, and one without a path addresses that
  // root. Without "component" the override changes the object itself, as "active" does for B1.
  // Watcher stands outside the gun, so it reaches the barrels by the instance's id followed by a
  // child path.
  Write("scenes/level.scene.json", R"({"objects": [
      {"template": "templates/gun.template.json", "id": "gun", "position": [0, 0, 10], "overrides": [
        {"path": "Barrels/B0", "component": "CtBarrel", "power": 7},
        {"path": "Barrels/B1", "active": false},
        {"component": "CtGun", "label": "rifle"}
      ]},
      {"name": "Watcher", "tag": "Player", "components": [{"type": "CtGun", "other": {"id": "gun", "path": "Barrels/B1"},
                                                           "barrels": [{"id": "gun", "path": "Barrels/B0"}]}]}
  ]})");
  ASSERT_TRUE(content().LoadScene("scenes/level.scene.json")) << ProblemText();

  // The scene entry gives no name, so the instance keeps "Gun" from its template.
  GameObject* gunObject = GameObject::Find("Gun");
  ASSERT_NE(gunObject, nullptr);
  EXPECT_FALSE(gunObject->IsTemplate());
  // The template's root sets no position; this one comes from the scene entry that places the
  // instance.
  EXPECT_EQ(gunObject->GetTransform()->GetLocalPosition(), glm::vec3(0, 0, 10));
  auto* gun = gunObject->GetComponent<CtGun>();
  ASSERT_NE(gun, nullptr);
  EXPECT_FLOAT_EQ(gun->rate, 2.5f);
  EXPECT_TRUE(gun->flag);
  EXPECT_EQ(gun->label, "rifle");
  EXPECT_EQ(gun->mode, CtMode::Run);
  EXPECT_EQ(gun->offset, glm::vec3(1, 2, 3));
  // The angles went through a quaternion and back, so they are compared with a tolerance instead
  // of exactly.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(QuatToEuler(gun->turn), glm::vec3(0, 90, 0), 1e-3f)));
  // The file gives only r, g and b; alpha has to come out as 1.
  EXPECT_EQ(gun->tint, (Color{0.5f, 0.25f, 0, 1}));
  EXPECT_EQ(gun->grid, (std::vector<std::vector<int>>{{1, 2}, {3}}));

  // References inside the template point into this clone, not into the template.
  Transform* barrels = gunObject->GetTransform()->Find("Barrels");
  ASSERT_NE(barrels, nullptr);
  // The id names an object, but the field holds a transform, so the loader has to hand over the
  // transform of that object.
  EXPECT_EQ(gun->holder.Get(), barrels);
  EXPECT_EQ(gun->other.Get(), gunObject);
  // An ASSERT, because the lines below index the list and would read past its end if an entry were
  // missing.
  ASSERT_EQ(gun->barrels.size(), 2u);
  EXPECT_EQ(gun->barrels[0]->GetGameObject(), barrels->Find("B0")->GetGameObject());
  EXPECT_EQ(gun->barrels[1]->GetGameObject(), barrels->Find("B1")->GetGameObject());
  EXPECT_EQ(gun->barrels[0]->power, 7) << "the scene's override wins over the template's value";
  // The scene also overrides B1, but only its "active" flag. The 5 from the inner layer has to
  // survive that.
  EXPECT_EQ(gun->barrels[1]->power, 5) << "the gun template's override of its barrel instance";
  // 7 is the power B0 ends up with. A value of 1 would mean that Awake saw the barrel as its
  // template has it.
  EXPECT_EQ(gun->powerAtAwake, 7) << "Awake runs only after every override is in";
  EXPECT_FALSE(gun->barrels[1]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(gun->barrels[0]->color, (Color{1, 0, 0, 1}));

  // Data assets: shared, cross-referencing, with a template reference and a list of structs.
  CtGunData* data = gun->data.Get();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data, gun->barrels[0]->data.Get()) << "an asset is loaded once and shared";
  // The JSON holds no name; the expected one is the file name without folder and extension.
  EXPECT_EQ(data->GetName(), "gun1");
  EXPECT_EQ(data->level, 1);
  ASSERT_TRUE(data->next);
  EXPECT_EQ(data->next->level, 2);
  // Following "next" twice leads back to the same object, so the cycle is closed by sharing and
  // not by loading gun1 a second time.
  EXPECT_EQ(data->next->next.Get(), data);
  ASSERT_EQ(data->prices.size(), 2u);
  EXPECT_EQ(data->prices[1].price, 20);
  EXPECT_FLOAT_EQ(data->prices[1].amount, 0) << "a field a struct entry leaves out keeps its default";
  ASSERT_TRUE(data->barrel);
  // A data asset's template reference stays a reference to the template; loading the asset must
  // not make a clone of it in the scene.
  EXPECT_TRUE(data->barrel->IsTemplate());
  EXPECT_EQ(data->barrel.Get(), content().LoadTemplate("templates/barrel.template.json"));

  // A reference by id and child path, from another root of the scene.
  auto* watcher = GameObject::Find("Watcher")->GetComponent<CtGun>();
  // The path is followed from the object with id "gun". The barrel is found although it has been
  // switched off.
  EXPECT_EQ(watcher->other.Get(), gun->barrels[1]->GetGameObject());
  ASSERT_EQ(watcher->barrels.size(), 1u);
  // The list holds components, while the reference leads to the object B0.
  EXPECT_EQ(watcher->barrels[0].Get(), gun->barrels[0].Get()) << "an object reference finds the component it carries";
  EXPECT_EQ(GameObject::Find("Watcher")->GetTag(), "Player");
}

TEST_F(SceneLoaderTest, TemplateClonedTwiceGivesTwoIndependentTrees) {
  WriteGunContent(*this);
  GameObject* original = content().LoadTemplate("templates/gun.template.json");
  ASSERT_NE(original, nullptr) << ProblemText();
  EXPECT_EQ(content().LoadTemplate("templates/gun.template.json"), original) << "loaded once, then cached";
  // The template is loaded at this point and its root is named "Gun", so a null result shows that
  // it is being hidden and not that it is absent.
  EXPECT_EQ(GameObject::Find("Gun"), nullptr) << "templates are hidden from finds";

  GameObject* first = content().Instantiate("templates/gun.template.json");
  GameObject* second = content().Instantiate("templates/gun.template.json");
  ASSERT_TRUE(first && second);
  auto* a = first->GetComponent<CtGun>();
  auto* b = second->GetComponent<CtGun>();
  // No scene override is involved here and the gun template leaves B0 alone, so Awake sees the
  // barrel template's 1.
  EXPECT_EQ(a->powerAtAwake, 1);
  // The first clone is changed after both exist. A barrel or label shared with the second clone or
  // with the template would show up in the checks below.
  a->barrels[0]->power = 99;
  a->label = "changed";
  EXPECT_EQ(b->barrels[0]->power, 1);
  EXPECT_EQ(b->label, "pistol");
  EXPECT_EQ(original->GetComponent<CtGun>()->barrels[0]->power, 1) << "the template itself is untouched";
  EXPECT_EQ(a->other.Get(), first);
  EXPECT_EQ(b->other.Get(), second);
  EXPECT_NE(a->barrels[1].Get(), b->barrels[1].Get());
  // Two steps up from B1: first to Barrels, then to the clone's root. This shows that the nested
  // instance hangs in its own clone's tree.
  EXPECT_EQ(b->barrels[1]->GetGameObject()->GetTransform()->GetParent()->GetParent(), second->GetTransform());
  EXPECT_EQ(a->data.Get(), b->data.Get()) << "assets are shared, not cloned";
}

TEST_F(SceneLoaderTest, WiredEventsCallRegisteredMethodsWithTheirArguments) {
  // A target may be an object's id or a component's id. "counter" is an object, so the entry also
  // names the component; "counting" is the component itself and needs no such key. SetActive on
  // "lamp" names no component and goes to the object.
  Write("scenes/wired.scene.json", R"({"objects": [
      {"name": "Counter", "id": "counter", "components": [{"type": "CtCounter", "id": "counting"}]},
      {"name": "Lamp", "id": "lamp", "children": [{"name": "Shade", "children": [{"name": "Bulb"}]}]},
      {"name": "Trigger", "components": [{"type": "CtGun",
        "onFire": [{"target": "counter", "component": "CtCounter", "method": "Add", "argument": 3},
                   {"target": "counting", "method": "Hit"},
                   {"target": "counting", "method": "Name", "argument": "fired"},
                   {"target": "lamp", "path": "Shade/Bulb", "method": "SetActive", "argument": false},
                   {"target": "lamp", "method": "SetActive", "argument": false}],
        "onScore": [{"target": "counting", "method": "Add", "passEventArgument": true}]}]}
  ]})");
  ASSERT_TRUE(content().LoadScene("scenes/wired.scene.json")) << ProblemText();
  GameObject* lamp = GameObject::Find("Lamp");
  GameObject* bulb = GameObject::Find("Bulb");
  auto* counter = GameObject::Find("Counter")->GetComponent<CtCounter>();
  auto* trigger = GameObject::Find("Trigger")->GetComponent<CtGun>();
  ASSERT_TRUE(lamp && bulb && counter && trigger);
  EXPECT_EQ(trigger->onFire.GetPersistentEventCount(), 5);

  // Raised twice, so that each wired call is seen to repeat: Add with 3 gives 2 * 3 = 6, and Hit
  // gives 2.
  trigger->onFire.Invoke();
  trigger->onFire.Invoke();
  EXPECT_EQ(counter->total, 6);
  EXPECT_EQ(counter->hits, 2);
  EXPECT_EQ(counter->lastName, "fired");
  EXPECT_FALSE(lamp->ActiveSelf());
  // The object's own flag is read, so that Lamp being off as well cannot stand in for the call on
  // Bulb.
  EXPECT_FALSE(bulb->ActiveSelf()) << "a path leads the call to an object under the target";
  trigger->onScore.Invoke(10);
  // The 6 from before plus the 10 passed to Invoke; the wiring itself holds no argument for this
  // call.
  EXPECT_EQ(counter->total, 16) << "the event's own value reaches the method";
}

TEST_F(SceneLoaderTest, AnObjectGivenForAComponentArgumentPassesItsComponent) {
  // As a reference field does: the object by its id, or the component itself by the component's id.
  Write("scenes/wired_object.scene.json", R"({"objects": [
      {"name": "Counter", "id": "counter", "components": [{"type": "CtCounter"}]},
      {"name": "Barrel", "id": "barrelObject", "components": [{"type": "CtBarrel", "id": "barrel", "power": 4}]},
      {"name": "Trigger", "components": [{"type": "CtGun",
        "onFire": [{"target": "counter", "component": "CtCounter", "method": "AddPowerOf", "argument": {"id": "barrelObject"}},
                   {"target": "counter", "component": "CtCounter", "method": "AddPowerOf", "argument": {"id": "barrel"}}]}]}
  ]})");
  ASSERT_TRUE(content().LoadScene("scenes/wired_object.scene.json")) << ProblemText();
  GameObject::Find("Trigger")->GetComponent<CtGun>()->onFire.Invoke();
  // One raise makes two calls, and each adds the barrel's power of 4. A total of 4 would mean that
  // only one of the two forms of argument was resolved.
  EXPECT_EQ(GameObject::Find("Counter")->GetComponent<CtCounter>()->total, 8);
}

TEST_F(SceneLoaderTest, SceneObjectsWakeOnlyWhenTheWholeFileIsRead) {
  // The gun refers forward to a barrel declared after it; Awake must already see it filled in.
  Write("scenes/order.scene.json", R"({"objects": [
      {"name": "Gun", "components": [{"type": "CtGun", "barrels": [{"id": "late"}]}]},
      {"name": "Late", "components": [{"type": "CtBarrel", "id": "late", "power": 4}]}
  ]})");
  ASSERT_TRUE(content().LoadScene("scenes/order.scene.json")) << ProblemText();
  // 4 is the power in the file. Waking the gun as soon as it was read would have found no barrel
  // to take it from.
  EXPECT_EQ(GameObject::Find("Gun")->GetComponent<CtGun>()->powerAtAwake, 4);
  int roots = 0;
  // Counts the objects without a parent. Gun and Late are the two expected; anything the loader
  // had left behind as a root would make it three.
  world->ForEachObject([&](GameObject* object) { roots += object->GetTransform()->GetParent() ? 0 : 1; });
  EXPECT_EQ(roots, 2) << "the loading holder is gone";
}

}  // namespace
}  // namespace ContentTests
