// project.json applied to the engine, resources by name, non-JSON loaders, and the content checker.

#include "engine/content/project_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/content/content_checker.h"
#include "engine/content/resources.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/engine/content/content_test_types.h"

namespace ContentTests {
namespace {

using namespace Engine;

// Layers and tags are static state that outlives the world, so they are put back here. Otherwise
// the settings of one test would still hold in the next.
class ProjectTest : public ContentTest {
 protected:
  ~ProjectTest() override {
    Layers::Reset();
    Tags::Set({});
  }
};

// A layer's number is its place in the list, counting from 0 and including empty names: eight
// entries come before Player, so it is 8, IgnoreProjectile is 11 and Projectile is 12. A scene is
// either a bare path or an object that also gives a name.
constexpr const char* PROJECT = R"({
  "scenes": ["scenes/start.scene.json", {"name": "Second", "path": "scenes/second.scene.json"}],
  "tags": ["Obstacle"],
  "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
             "Player", "Ground", "VoxelDestroyer", "IgnoreProjectile", "Projectile"],
  "ignoreCollisions": [["IgnoreProjectile", "Projectile"]],
  "fixedTimeStep": 0.01
})";

// Follows one project.json to each place its values end up, then loads both scenes by build index
// to show that the tag and layer names in a scene resolve against it.
TEST_F(ProjectTest, ProjectSettingsFillLayersTagsTheFixedStepAndTheBuildList) {
  Write("project.json", PROJECT);
  Write("scenes/start.scene.json", R"({"objects": [{"name": "Start"}]})");
  Write("scenes/second.scene.json", R"({"objects": [{"name": "Hero", "tag": "Obstacle", "layer": "Player"}]})");
  ASSERT_TRUE(LoadProjectSettings());
  EXPECT_TRUE(content().Problems().empty()) << ProblemText();

  EXPECT_EQ(Layers::NameToLayer("Player"), 8);
  EXPECT_EQ(Layers::NameToLayer("Projectile"), 12);
  // The empty string at place 3 uses up a number without naming a layer.
  EXPECT_EQ(Layers::LayerToName(3), "");
  // The one pair in ignoreCollisions works in both directions. Pairs that are not listed still
  // collide, including a layer with itself.
  EXPECT_FALSE(Layers::Collide(11, 12));
  EXPECT_FALSE(Layers::Collide(12, 11));
  EXPECT_TRUE(Layers::Collide(12, 12));
  EXPECT_TRUE(Layers::Collide(8, 9));
  EXPECT_TRUE(Tags::Exists("Obstacle"));
  EXPECT_TRUE(Tags::Exists("Player")) << "built-in tags stay";
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.01f);

  ASSERT_EQ(world->SceneCount(), 2);
  // A bare path is named after its file, without the folder and .scene.json; the second entry
  // takes its name key instead.
  EXPECT_EQ(world->GetBuildScene(0)->name, "start");
  EXPECT_EQ(world->GetBuildScene(1)->name, "Second");
  // LoadSceneNow builds at once, so Start is there without a frame in between. LoadScene below
  // only asks for the change.
  ASSERT_TRUE(world->LoadSceneNow(0));
  EXPECT_NE(GameObject::Find("Start"), nullptr);
  world->LoadScene(1);
  EXPECT_NE(GameObject::Find("Start"), nullptr) << "a scene load waits for the next frame";
  Frames(1);
  EXPECT_EQ(GameObject::Find("Start"), nullptr);
  GameObject* hero = GameObject::Find("Hero");
  ASSERT_NE(hero, nullptr) << ProblemText();
  // The scene file gives the layer as "Player", and the object holds its number.
  EXPECT_EQ(hero->GetLayer(), 8);
  EXPECT_EQ(hero->GetTag(), "Obstacle");
  EXPECT_EQ(world->GetActiveSceneIndex(), 1);
}

// Loading has two stages: LoadScene reads the scene and its templates, and the next frame builds
// the objects. The test deletes the templates between the two, so a build that went back to the
// disk would fail.
TEST_F(ProjectTest, AskingForASceneReadsTheTemplatesItPlacesAndItIsBuiltInTheNextFrame) {
  Write("project.json", PROJECT);
  Write("scenes/start.scene.json", R"({"objects": [{"name": "Start"}]})");
  Write("scenes/second.scene.json", R"({"objects": [
      {"template": "templates/gun.template.json"},
      {"name": "Rack", "children": [{"template": "templates/barrel.template.json", "name": "Spare"}]},
      {"template": "templates/missing.template.json"}]})");
  Write("templates/gun.template.json", R"({"name": "Gun", "components": [{"type": "CtGun", "rate": 3}]})");
  Write("templates/barrel.template.json", R"({"components": [{"type": "CtBarrel", "power": 2}]})");
  ASSERT_TRUE(LoadProjectSettings());
  ASSERT_TRUE(world->LoadSceneNow(0));

  world->LoadScene(1);
  EXPECT_EQ(GameObject::Find("Rack"), nullptr) << "nothing of the scene is built before its frame";
  // What was read when the load was asked for is all the build needs.
  std::filesystem::remove(dir / "templates/gun.template.json");
  // This template is placed under Rack and not at the top level, so reading ahead has to go down
  // into children as well.
  std::filesystem::remove(dir / "templates/barrel.template.json");
  Frames(1);
  ASSERT_NE(GameObject::Find("Gun"), nullptr) << ProblemText();
  // 3 can only come from the deleted file, because a CtGun starts with a rate of 1. In the same
  // way, the power of 2 below differs from the barrel's default of 0.
  EXPECT_FLOAT_EQ(GameObject::Find("Gun")->GetComponent<CtGun>()->rate, 3);
  ASSERT_NE(GameObject::Find("Spare"), nullptr) << ProblemText();
  EXPECT_EQ(GameObject::Find("Spare")->GetComponent<CtBarrel>()->power, 2);
  EXPECT_EQ(GameObject::Find("Start"), nullptr);
  // The template that is not there is reported once, at the place its scene names it.
  EXPECT_EQ(ProblemText(),
            "scenes/second.scene.json: /objects/2/template: file 'templates/missing.template.json' not found\n");
}

// A profile's list takes the place of the default one. Broken holds a string where a list belongs,
// and it is reported although neither load asks for that profile.
TEST_F(ProjectTest, BuildProfileReplacesTheSceneListAndAMissingOneKeepsTheDefault) {
  Write("project.json", R"({
    "scenes": ["scenes/start.scene.json", "scenes/second.scene.json"],
    "buildProfiles": {"OnePerLevel": ["scenes/start.scene.json", "scenes/l1.scene.json", "scenes/l2.scene.json"],
                      "Broken": "scenes/start.scene.json"}
  })");
  // Creates each scene that the valid lists name, so none of them is missing.
  for (const char* scene : {"start", "second", "l1", "l2"})
    Write(std::string("scenes/") + scene + ".scene.json", R"({"objects": []})");

  ASSERT_TRUE(LoadProjectSettings("OnePerLevel"));
  ASSERT_EQ(world->SceneCount(), 3);
  EXPECT_EQ(world->GetBuildScene(2)->name, "l2");

  // An unknown profile is logged but is not a failure, so the call still returns true. The list is
  // replaced and not added to: the count goes from 3 back to 2.
  ASSERT_TRUE(LoadProjectSettings("Nowhere"));
  EXPECT_TRUE(log.Contains("project.json: no build profile 'Nowhere'; using the default scene list"));
  ASSERT_EQ(world->SceneCount(), 2);
  EXPECT_EQ(world->GetBuildScene(1)->name, "second");
  EXPECT_NE(ProblemText().find("project.json: /buildProfiles/Broken: expected a list of scene paths"),
            std::string::npos)
      << ProblemText();
}

// Bad entries do not make the load fail. Each is reported, and the rest of the file is still
// applied.
TEST_F(ProjectTest, BrokenProjectEntriesAreReportedAndKeepTheirPlaces) {
  Write("project.json", R"({
    "scenes": ["scenes/a.scene.json", "../b.scene.json", "scenes/c.json"],
    "layers": ["Default", "Default"],
    "ignoreCollisions": [["Default", "Nowhere"]],
    "fixedTimeStep": 0,
    "generatedFiles": [{"files": "sounds/*.wav"}],
    "extra": 1
  })");
  ASSERT_TRUE(LoadProjectSettings());
  const std::string text = ProblemText();
  // A message gives the file, then the path to the value with places counted from 0:
  // /ignoreCollisions/0/1 is the second name of the first pair. Each message is searched for on
  // its own, so their order does not matter here.
  for (const char* expected : {
           "project.json: /scenes/1: path '../b.scene.json' leaves the assets folder",
           "project.json: /scenes/2: 'scenes/c.json' is not a scene file (scene files end in .scene.json)",
           "project.json: /layers/1: layer name 'Default' is used twice",
           "project.json: /ignoreCollisions/0/1: unknown layer 'Nowhere'",
           "project.json: /fixedTimeStep: expected seconds between 0.0001 and 1, got 0",
           "project.json: /extra: unknown key 'extra'",
           R"(project.json: /generatedFiles/0: expected {"files": "folder/*.ext", "madeBy": "tool"})",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(world->SceneCount(), 3) << "build indices after a broken entry stay as written";
  // 0 lies outside the range of 0.0001 to 1, so it is refused and the step stays at 0.02.
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  // Index 1 belongs to the refused '../b.scene.json'. It keeps its place in the list, but there is
  // nothing to load from it.
  EXPECT_FALSE(world->LoadSceneNow(1));
}

// Has no reflected fields: text is filled by the loader that the test registers, not from JSON
// keys.
class CtText : public Asset {
 public:
  std::string text;
  REFLECTED(CtText);
};
REFLECT_TYPE(CtText) {}

TEST_F(ProjectTest, ResourcesAreFoundByNameAndNonJsonFilesThroughTheirLoader) {
  Write("resources/CorvaleConfig.json", R"({"type": "CtOtherData", "value": 3})");
  Write("resources/notes/Hello.greet", "hello there");
  // The extension is registered in capitals while the file ends in .greet, so the match ignores
  // case. The loader passes ownership to the caller, as a pointer to the Asset base.
  Content::RegisterLoader(".GREET", [](const std::string& absolutePath, const std::string&) {
    auto asset = Asset::Make<CtText>();
    std::ifstream in(absolutePath);
    std::getline(in, asset->text);
    return std::unique_ptr<Asset>(std::move(asset));
  });
  // A resource name is the path under the resources folder without its extension; a subfolder
  // stays part of it, as in notes/Hello below.
  auto* config = Resources::Load<CtOtherData>("CorvaleConfig");
  ASSERT_NE(config, nullptr) << ProblemText();
  EXPECT_EQ(config->value, 3);
  EXPECT_EQ(config->GetName(), "CorvaleConfig");
  // A second load gives back the same object, so resources can be compared by pointer.
  EXPECT_EQ(Resources::Load<CtOtherData>("CorvaleConfig"), config);
  EXPECT_EQ(Resources::Load<CtGunData>("CorvaleConfig"), nullptr) << "another type is not this resource";

  auto* greeting = Resources::Load<CtText>("notes/Hello");
  ASSERT_NE(greeting, nullptr) << ProblemText();
  EXPECT_EQ(greeting->text, "hello there");
  EXPECT_EQ(greeting->GetPath(), "resources/notes/Hello.greet");

  EXPECT_EQ(Resources::Load("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("resource 'Missing' not found"));
  // A name that climbs out with ".." gets a message of its own instead of "not found".
  EXPECT_EQ(Resources::Load("../project"), nullptr);
  EXPECT_TRUE(log.Contains("resource '../project': the name leaves the resources folder"));
}

// Three barrels name files that do not exist. Only the first path matches the generatedFiles
// pattern, so only that message tells the reader to run the build.
TEST_F(ProjectTest, AMissingFileThatTheBuildMakesSaysSo) {
  Write("project.json", R"({"generatedFiles": [{"files": "data/made/*.json", "madeBy": "tools/maker"}]})");
  Write("scenes/uses.scene.json", R"({"objects": [
    {"components": [{"type": "CtBarrel", "data": "data/made/gun.json"}]},
    {"components": [{"type": "CtBarrel", "data": "data/made/deeper/gun.json"}]},
    {"components": [{"type": "CtBarrel", "data": "data/kept/gun.json"}]}]})");
  std::ostringstream out;
  // The return value counts problems, here one for each barrel.
  EXPECT_EQ(CheckContent(dir.string(), out), 3);
  const std::string text = out.str();
  for (const char* expected : {
           "/objects/0/components/0/data: file 'data/made/gun.json' not found: it is made by the build "
           "(tools/maker); build the game once (./play or tools/build)\n",
           // A pattern's '*' stays within its folder.
           "/objects/1/components/0/data: file 'data/made/deeper/gun.json' not found\n",
           "/objects/2/components/0/data: file 'data/kept/gun.json' not found\n",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Five mistakes are planted: a listed scene that does not exist, a bool for an int, a template
// that contains itself, a misspelled field and a file type without a loader. README.md must not
// add a sixth.
TEST_F(ProjectTest, TheCheckerReportsEveryProblemOfEveryFile) {
  Write("project.json", R"({"scenes": ["scenes/ok.scene.json", "scenes/gone.scene.json"], "tags": ["Obstacle"]})");
  Write("scenes/ok.scene.json", R"({"objects": [{"name": "A", "tag": "Obstacle",
                                      "components": [{"type": "CtBarrel", "data": "data/gun.json"}]}]})");
  // This scene is not in the project's scene list, yet the checker must find it in the folder.
  Write("scenes/bad.scene.json", R"({"objects": [{"components": [{"type": "CtBarrel", "power": true}]}]})");
  Write("templates/bad.template.json", R"({"children": [{"template": "templates/bad.template.json"}]})");
  Write("data/gun.json", R"({"type": "CtGunData", "level": 2})");
  Write("data/bad.json", R"({"type": "CtGunData", "levl": 2})");
  Write("README.md", "notes");
  Write("sounds/hit.zzz", "");
  std::ostringstream out;
  const int problems = CheckContent(dir.string(), out);
  const std::string text = out.str();
  EXPECT_EQ(problems, 5) << text;
  for (const char* expected : {
           "project.json: /scenes: scene file 'scenes/gone.scene.json' not found",
           "scenes/bad.scene.json: /objects/0/components/0/power: expected an int, got true",
           "templates/bad.template.json: /children/0/template: template 'templates/bad.template.json' contains "
           "itself",
           "data/bad.json: /levl: CtGunData has no field 'levl'",
           "sounds/hit.zzz: (root): no loader for '.zzz' files",
           "6 files checked, 5 problems",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(GameObject::Find("A"), nullptr) << "checked scenes are not left in the world";
  EXPECT_FALSE(Tags::Exists("Obstacle")) << "the checker puts the running project's tags back";
}

}  // namespace
}  // namespace ContentTests
