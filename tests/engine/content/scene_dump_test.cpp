// The scene dump: the live objects written as a scene file that reads back as themselves, with
// references by local id or template, combinations of flags, assets made at run time marked, and what
// the format cannot name reported.

#include "engine/content/scene_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/engine/content/content_test_types.h"

namespace ContentTests {
namespace {

using namespace Engine;
using nlohmann::json;
using SceneDumpTest = ContentTest;

// References point forward in the file: the gun names b0, mount and counter before those ids
// appear, so they can only be resolved once the whole scene is known. The id "gun" is there
// without anything referring to it. Rotations are written with three numbers and, on the second
// root, with four.
constexpr const char* SCENE = R"({"objects": [
  {"name": "Gun", "id": "gun", "position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [1, 2, 1],
   "tag": "Player", "components": [
     {"type": "CtGun", "id": "cannon", "rate": 2.5, "flag": true, "label": "pistol", "mode": "Jump",
      "offset": [0.1, 0.2, 0.3], "turn": [0, 33, 0], "tint": [0.5, 0.25, 0, 1],
      "prices": [{"price": 10, "amount": 0.5}], "grid": [[1, 2], [3]],
      "barrels": [{"id": "b0"}, {"id": "b0"}], "other": {"template": "templates/barrel.template.json"},
      "holder": {"id": "mount"}, "data": "data/gun.json",
      "onFire": [{"target": "counter", "method": "Hit"}],
      "onScore": [{"target": "counter", "method": "Add", "passEventArgument": true},
                  {"target": "counter", "method": "Name", "argument": "scored"}]},
     {"type": "Rigidbody", "isKinematic": true, "constraints": ["FreezePositionY", "FreezeRotation"]}],
   "children": [
     {"name": "Mount", "id": "mount", "active": false, "children": [
       {"name": "Barrel", "components": [{"type": "CtBarrel", "id": "b0", "enabled": false, "power": 3}]}]},
     {"name": "Counter", "components": [{"type": "CtCounter", "id": "counter", "total": 4}]}]},
  {"name": "Second root", "rotation": [0.1, 0.7, 0.2, 0.6], "children": [
    {"rotation": [0, 7, 0]}, {"rotation": [0, 56, 0]}, {"rotation": [3, 35, 0]}, {"rotation": [45, 45, 45]}]}
]})";

class SceneDumpFixture : public SceneDumpTest {
 protected:
  SceneDumpFixture() {
    Write("data/gun.json", R"({"type": "CtGunData", "level": 2})");
    Write("templates/barrel.template.json",
          R"({"name": "Barrel", "components": [{"type": "CtBarrel", "power": 1}],
              "children": [{"name": "Tip"}]})");
  }

  // Each call replaces notes, so they belong to the latest dump only.
  std::string DumpOfTheWorld() {
    SceneDump dump = DumpScene(World::Current(), content());
    notes = dump.notes;
    return dump.text;
  }

  // The roots are gathered first and destroyed afterwards, so the world's objects do not change
  // while they are being walked. Children go with their root.
  void ClearTheWorld() {
    std::vector<GameObject*> roots;
    World::Current().ForEachObject([&](GameObject* object) {
      if (!object->GetTransform()->GetParent()) roots.push_back(object);
    });
    for (GameObject* root : roots) DestroyImmediate(root);
  }

  std::vector<std::string> notes;
};

// Compares text with text: the first dump is loaded and dumped again, and anything lost, reordered
// or rounded differently on the way would show up as a difference.
TEST_F(SceneDumpFixture, ADumpReadBackAsASceneDumpsTheSameText) {
  ASSERT_TRUE(content().LoadSceneFromText("s.scene.json", SCENE)) << ProblemText();
  const std::string first = DumpOfTheWorld();
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(notes.empty()) << notes.front();

  ClearTheWorld();
  ASSERT_TRUE(content().LoadSceneFromText("dump.scene.json", first)) << ProblemText();
  EXPECT_EQ(DumpOfTheWorld(), first);

  ClearTheWorld();
  // Here the scene is built under a holder object without waking it. The holder is not part of the
  // scene, so its children are collected and dumped as the roots.
  GameObject* holder = content().BuildSceneAsleep("dump.scene.json", first);
  ASSERT_NE(holder, nullptr);
  std::vector<GameObject*> roots;
  for (int i = 0; i < holder->GetTransform()->GetChildCount(); ++i)
    roots.push_back(holder->GetTransform()->GetChild(i)->GetGameObject());
  EXPECT_EQ(DumpObjects(roots, content()).text, first) << "the same, read without waking";
  DestroyImmediate(holder);
}

// Parses the dump and looks at single values, because the round trip above would also pass if the
// same thing were missing from both dumps.
TEST_F(SceneDumpFixture, ReferencesNameLocalIdsTemplatesAndAssetsAndFlagsAreListedByName) {
  ASSERT_TRUE(content().LoadSceneFromText("s.scene.json", SCENE)) << ProblemText();
  const json dump = json::parse(DumpOfTheWorld());
  const json& gun = dump["objects"][0];
  const json& cannon = gun["components"][0];
  const json& mount = gun["children"][0];
  const json& counter = gun["children"][1]["components"][0];

  EXPECT_EQ(gun["tag"], "Player");
  EXPECT_EQ(mount["active"], false);
  EXPECT_EQ(mount["children"][0]["components"][0]["enabled"], false);
  EXPECT_EQ(cannon["mode"], "Jump");
  EXPECT_EQ(cannon["grid"], json::parse("[[1, 2], [3]]"));
  EXPECT_EQ(cannon["data"], "data/gun.json");
  EXPECT_EQ(cannon["other"], json::parse(R"({"template": "templates/barrel.template.json"})"));
  EXPECT_EQ(cannon["holder"]["id"], mount["id"]) << "a Transform is named by its object";
  // Ids are compared with each other and not with "b0", so the dump is free to choose its own.
  EXPECT_EQ(cannon["barrels"][0]["id"], mount["children"][0]["components"][0]["id"]);
  EXPECT_EQ(cannon["barrels"][1], cannon["barrels"][0]);
  EXPECT_EQ(cannon["onScore"][0]["target"], counter["id"]);
  EXPECT_EQ(cannon["onScore"][0]["passEventArgument"], true);
  EXPECT_EQ(cannon["onScore"][1]["argument"], "scored");
  // The scene lists FreezePositionY first. JSON arrays compare in order, so the dump has to write
  // the flags in its own order, whatever the source had.
  EXPECT_EQ(gun["components"][1]["constraints"], json::parse(R"(["FreezeRotation", "FreezePositionY"])"));
  EXPECT_FALSE(cannon.contains("id")) << "nothing refers to the gun itself";
  EXPECT_FALSE(dump["objects"][1].contains("components")) << "the Transform is the object's own keys";
  EXPECT_EQ(dump["objects"][1]["children"].size(), 4u);
}

// Changes the loaded scene into three cases that a file cannot express: an asset made in code that
// refers to itself, a reference to a child inside a template, and an event call whose target is a
// template.
TEST_F(SceneDumpFixture, WhatTheFormatCannotNameIsMarkedOrReported) {
  ASSERT_TRUE(content().LoadSceneFromText("s.scene.json", SCENE)) << ProblemText();
  auto* gun = GameObject::Find("Gun")->GetComponent<CtGun>();
  CtBarrel* barrel = gun->barrels[0].Get();
  const std::unique_ptr<CtGunData> made = Asset::Make<CtGunData>("made in code");
  made->level = 7;
  // The circle tests that the dump stops: when it meets the asset inside itself, it writes only
  // the madeAtRunTime mark.
  made->next = made.get();
  barrel->data = made.get();
  GameObject* templateRoot = content().LoadTemplate("templates/barrel.template.json");
  // Tip is a child of the template. A template reference can name only the root, so this one
  // becomes null.
  gun->other = templateRoot->GetTransform()->GetChild(0)->GetGameObject();
  gun->onFire.calls[0].target = templateRoot;

  const json dump = json::parse(DumpOfTheWorld());
  const json& cannon = dump["objects"][0]["components"][0];
  // The path goes from Gun to Mount to Barrel, whose component holds the asset made in code.
  const json& data = dump["objects"][0]["children"][0]["children"][0]["components"][0]["data"];
  EXPECT_EQ(data["madeAtRunTime"], "CtGunData");
  EXPECT_EQ(data["name"], "made in code");
  EXPECT_EQ(data["level"], 7);
  EXPECT_EQ(data["next"], json::parse(R"({"madeAtRunTime": "CtGunData"})")) << "itself, met inside itself";
  EXPECT_TRUE(cannon["other"].is_null());
  EXPECT_TRUE(cannon["onFire"].empty());
  // Notes come in the order the dump walks the scene: the gun's own fields first, then the barrel
  // two levels down.
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0],
            "/objects/0/components/0/other: 'Tip' (GameObject) is neither in the scene nor a template's root; "
            "written as null");
  EXPECT_EQ(notes[1], "/objects/0/components/0/onFire/0: the call of Hit has no target in the scene; left out");
  EXPECT_EQ(notes[2],
            "/objects/0/children/0/children/0/components/0/data/next: a CtGunData made at run time cannot be "
            "written out; it reads back as none");

  // The marked asset is read back with its name and level, while its link to itself comes back
  // empty, as the third note says.
  ClearTheWorld();
  EXPECT_TRUE(content().LoadSceneFromText("dump.scene.json", dump.dump())) << ProblemText();
  const CtGunData* read = GameObject::Find("Gun")->GetComponent<CtGun>()->barrels[0]->data.Get();
  ASSERT_NE(read, nullptr) << "an asset written out reads back";
  EXPECT_EQ(read->GetName(), "made in code");
  EXPECT_EQ(read->level, 7);
  EXPECT_EQ(read->next.Get(), nullptr);
}

}  // namespace
}  // namespace ContentTests
