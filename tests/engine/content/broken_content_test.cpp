// Broken content: every problem is reported as "file: JSON pointer: what is wrong", nothing crashes,
// and the rest of the file still loads with defaults where the problem was.

#include <gtest/gtest.h>

#include <map>

#include "engine/content/internal/asset_path.h"
#include "engine/content/content_checker.h"
#include "engine/core/transform.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/engine/content/content_test_types.h"

namespace ContentTests {
namespace {

using namespace Engine;

// One piece of broken content and the complaint it must cause. The files are written to a fresh
// place for each case, so cases cannot disturb each other.
struct BrokenCase {
  const char* name;
  // File text by path, relative to the assets folder. A case about a missing file just leaves that
  // file out.
  std::map<std::string, std::string> files;
  std::string load;  ///< the scene, template or asset to load
  // The whole line as reported, compared exactly; a change to the wording of a message has to be
  // made here too.
  std::string expected;
};

// GoogleTest finds this by argument type and uses it when it prints a parameter, so a failure
// names the case and does not dump its files.
void PrintTo(const BrokenCase& test, std::ostream* out) { *out << test.name; }

// The text may hold several objects separated by commas. The first is then found at /objects/0 and
// the second at /objects/1, which is what the expected pointers count on.
std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// One part longer than any file system allows in a name.
const std::string LONG_PART(300, 'a');

// The list is built at the first call and kept until the program ends. It uses LONG_PART, which
// stands above it so that it is initialised first.
const std::vector<BrokenCase>& BrokenCases() {
  // The file named in a message is the one holding the fault, which need not be the one loaded: in
  // TemplateContainsItselfThroughAnother a.template.json is loaded, but b.template.json has the
  // reference that closes the circle. That reference is written ./a.template.json and still counts
  // as the same file, so paths are compared in normal form. The large numbers in the range cases
  // fit their types, 2000000000 an int and 1e38 a float, so it is the field's declared range that
  // refuses them and not an overflow.
  static const std::vector<BrokenCase> cases = {
      {"UnknownComponentType",
       {{"s.scene.json", Scene(R"({"components": [{"type": "Nope"}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/type: unknown type 'Nope'"},
      {"AssetTypeUsedAsComponent",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtGunData"}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/type: 'CtGunData' is not a component type"},
      {"UnknownField",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtBarrel", "powr": 3}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/powr: CtBarrel has no field 'powr'; did you mean 'power'?"},
      {"MisspeltComponentType",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtBarel"}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/type: unknown type 'CtBarel'; did you mean 'CtBarrel'?"},
      {"MisspeltLocalId",
       {{"s.scene.json", Scene(R"({"id": "muzzle"}, {"components": [{"type": "CtGun", "other": {"id": "muzle"}}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/1/components/0/other/id: no object or component with id 'muzle' in this file; did you "
       "mean 'muzzle'?"},
      {"WrongKind",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtBarrel", "power": "high"}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/power: expected an int, got 'high'"},
      {"FractionForAnInt",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtBarrel", "power": 2.5}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/power: expected a whole number, got 2.5"},
      {"WrongListElement",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtGun", "grid": [[1, true]]}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/grid/0/1: expected an int, got true"},
      {"UnknownEnumName",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtGun", "mode": "Fly"}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/mode: expected one of ContentTests.CtMode's names (Idle, Run, Jump), "
       "got 'Fly'"},
      {"ShortVector",
       {{"s.scene.json", Scene(R"({"position": [1, 2]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/position: expected [x, y, z], got an array of 2"},
      {"DanglingReference",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtGun", "other": {"id": "ghost"}}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/other/id: no object or component with id 'ghost' in this file"},
      {"ReferenceToTheWrongComponent",
       {{"s.scene.json", Scene(R"({"id": "x", "components": [{"type": "CtGun", "barrels": [{"id": "x"}]}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/barrels/0: 'GameObject' (GameObject) is not and does not carry a "
       "CtBarrel"},
      {"DuplicateId",
       {{"s.scene.json", Scene(R"({"id": "a"}, {"id": "a"})")}},
       "s.scene.json",
       "s.scene.json: /objects/1/id: id 'a' is used twice in this file"},
      {"MissingTemplateFile",
       {{"s.scene.json", Scene(R"({"template": "t/none.template.json"})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/template: file 't/none.template.json' not found"},
      {"MissingAssetFile",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtBarrel", "data": "data/none.json"}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/data: file 'data/none.json' not found"},
      {"AssetOfAnotherType",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtBarrel", "data": "o.json"}]})")},
        {"o.json", R"({"type": "CtOtherData", "value": 1})"}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/data: asset 'o.json' is a CtOtherData, not a CtGunData"},
      {"TemplateContainsItself",
       {{"a.template.json", R"({"children": [{"template": "a.template.json"}]})"}},
       "a.template.json",
       "a.template.json: /children/0/template: template 'a.template.json' contains itself (a.template.json -> "
       "a.template.json)"},
      {"TemplateContainsItselfThroughAnother",
       {{"a.template.json", R"({"children": [{"template": "b.template.json"}]})"},
        {"b.template.json", R"({"children": [{"template": "./a.template.json"}]})"}},
       "a.template.json",
       "b.template.json: /children/0/template: template 'a.template.json' contains itself (a.template.json -> "
       "b.template.json -> a.template.json)"},
      {"PathLeavingTheAssetsFolder",
       {{"s.scene.json", Scene(R"({"template": "../../etc/x.template.json"})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/template: path '../../etc/x.template.json' leaves the assets folder"},
      {"AbsolutePath",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtBarrel", "data": "/etc/passwd"}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/data: path '/etc/passwd' is absolute; paths are relative to the assets "
       "folder"},
      {"InvalidJson",
       {{"s.scene.json", "{\"objects\": [\n  {\"name\": \"a\",,}\n]}"}},
       "s.scene.json",
       "s.scene.json: line 2, column 16: invalid JSON: syntax error while parsing object key - unexpected ','; "
       "expected string literal"},
      {"UnknownObjectKey",
       {{"s.scene.json", Scene(R"({"nmae": "typo"})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/nmae: unknown key 'nmae'; did you mean 'name'?"},
      {"UnknownTag",
       {{"s.scene.json", Scene(R"({"tag": "Enemy"})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/tag: unknown tag 'Enemy'; tags are listed in project.json"},
      {"UnknownMethod",
       {{"s.scene.json", Scene(R"({"id": "c", "components": [{"type": "CtCounter"}]},
                                  {"components": [{"type": "CtGun", "onFire": [{"target": "c", "component": "CtCounter",
                                                                                "method": "Explode"}]}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/1/components/0/onFire/0/method: CtCounter has no method 'Explode' that can be called "
       "by name"},
      {"WiredArgumentOfTheWrongKind",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtCounter", "id": "c"},
                                  {"type": "CtGun", "onFire": [{"target": "c", "method": "Add", "argument": "3"}]}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/1/onFire/0/argument: the method takes an int, got '3'"},
      {"WiredTargetPathToNoChild",
       {{"s.scene.json", Scene(R"({"id": "c", "components": [{"type": "CtCounter"}]},
                                  {"components": [{"type": "CtGun", "onFire": [{"target": "c", "path": "Arm/Hand",
                                                                                "method": "Hit"}]}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/1/components/0/onFire/0/target/path: 'GameObject' has no child at 'Arm/Hand'"},
      {"WiredArgumentMissing",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtCounter", "id": "c"},
                                  {"type": "CtGun", "onFire": [{"target": "c", "method": "Add"}]}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/1/onFire/0: CtCounter.Add takes an int; give \"argument\""},
      {"LocalIdInADataAsset",
       {{"d.json", R"({"type": "CtGunData", "barrel": {"id": "x"}})"}},
       "d.json",
       "d.json: /barrel/id: local ids exist only in scenes and templates; a data asset can refer to templates and "
       "other assets"},
      {"DataAssetOfUnknownType",
       {{"d.json", R"({"type": "Mystery"})"}},
       "d.json",
       "d.json: /type: unknown type 'Mystery'"},
      {"IntBelowItsRange",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtGun", "prices": [{"price": -5}]}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/prices/0/price: price -5 is outside its range 0..1000"},
      {"IntAboveItsRangeInADataAsset",
       {{"d.json", R"({"type": "CtGunData", "prices": [{"price": 2000000000}]})"}},
       "d.json",
       "d.json: /prices/0/price: price 2000000000 is outside its range 0..1000"},
      {"FloatAboveItsRange",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtGun", "rate": 1e38}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/rate: rate 1e+38 is outside its range 0..100"},
      {"OverrideOutsideItsRange",
       {{"t.template.json", R"({"components": [{"type": "CtGun"}]})"},
        {"s.scene.json",
         Scene(R"({"template": "t.template.json", "overrides": [{"component": "CtGun", "rate": -1}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/overrides/0/rate: rate -1 is outside its range 0..100"},
      {"TemplatePathWithAPartTooLongForAName",
       {{"s.scene.json", Scene(R"({"template": ")" + LONG_PART + R"(/x.template.json"})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/template: path '" + LONG_PART +
           "/x.template.json' cannot be resolved (File name too long)"},
      {"AssetPathWithAPartTooLongForAName",
       {{"s.scene.json", Scene(R"({"components": [{"type": "CtBarrel", "data": ")" + LONG_PART + R"(.json"}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/components/0/data: path '" + LONG_PART +
           ".json' cannot be resolved (File name too long)"},
      {"OverrideOfAMissingChild",
       {{"t.template.json", R"({"children": [{"name": "Inner"}]})"},
        {"s.scene.json",
         Scene(R"({"template": "t.template.json", "overrides": [{"path": "Outer", "active": false}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/overrides/0/path: 't' has no child at 'Outer'"},
      {"OverrideOfAMissingComponent",
       {{"t.template.json", R"({"name": "T"})"},
        {"s.scene.json",
         Scene(R"({"template": "t.template.json", "overrides": [{"component": "CtBarrel", "power": 1}]})")}},
       "s.scene.json",
       "s.scene.json: /objects/0/overrides/0/component: 'T' has no CtBarrel"},
  };
  return cases;
}

// ContentTest is a plain fixture that other tests use without parameters, so the parameter is
// mixed in here through WithParamInterface.
class BrokenContentTest : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

// Writes the files of the case, loads the one it names and looks for the expected line in both the
// problem list and the log.
TEST_P(BrokenContentTest, ReportsTheExactProblem) {
  const BrokenCase& test = GetParam();
  // All files have to be on disk before loading starts, because a scene or template pulls in the
  // others while it is being read.
  for (const auto& [path, text] : test.files) Write(path, text);
  // The kind comes from the file's name, such as s.scene.json or a.template.json, so the name in a
  // case decides which loader is tested. Plain names such as d.json fall through to the asset
  // loader.
  switch (ContentKindOf(test.load)) {
    case ContentFileKind::Scene:
      // A scene reports failure if anything in it was wrong, even though the good parts have been
      // built.
      EXPECT_FALSE(content().LoadScene(test.load));
      break;
    case ContentFileKind::Template:
      // What a template or asset load returns is not judged here; the problem list alone decides
      // these cases.
      content().LoadTemplate(test.load);
      break;
    default:
      content().LoadAsset(test.load);
      break;
  }
  const auto& problems = content().Problems();
  // The expected line must be there word for word, but other problems may stand beside it, since
  // one fault can lead to further reports.
  EXPECT_NE(std::find(problems.begin(), problems.end(), test.expected), problems.end())
      << "expected: " << test.expected << "\nreported:\n"
      << ProblemText();
  EXPECT_TRUE(log.Contains(test.expected)) << "each problem is also logged as a warning";
  Frames(2);  // the partly built world still runs
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& param) { return std::string(param.param.name); });

using PartlyBrokenTest = ContentTest;

// One scene with several faults side by side, each next to something good. It shows that a fault
// costs only its own field, component or child, and that reading goes on behind it.
TEST_F(PartlyBrokenTest, TheRestOfTheFileLoadsAndBrokenFieldsKeepTheirDefaults) {
  Write("s.scene.json", Scene(R"(
      {"name": "Gun", "components": [{"type": "CtGun", "rate": "fast", "label": "kept", "turn": [0, 0],
                                      "prices": [{"price": 3}, {"price": "x", "amount": 2}]},
                                     {"type": "Nope"}, {"type": "CtBarrel", "power": 2}],
       "children": [{"name": "Child"}, 42, {"template": "missing.template.json"}]},
      {"name": "Next"})"));
  EXPECT_FALSE(content().LoadScene("s.scene.json"));
  // The six are the rate given as a word, the turn with two numbers, the price 'x', the type Nope,
  // the child 42 and the missing template.
  EXPECT_EQ(content().Problems().size(), 6u) << ProblemText();
  GameObject* gunObject = GameObject::Find("Gun");
  // The pointers are asserted before use, so a scene that was not built fails the test and does
  // not crash it.
  ASSERT_NE(gunObject, nullptr);
  auto* gun = gunObject->GetComponent<CtGun>();
  ASSERT_NE(gun, nullptr);
  EXPECT_FLOAT_EQ(gun->rate, 1) << "wrong kind: default kept";
  // The constructor takes w first, so this is the identity rotation, the default that the
  // two-number turn could not replace.
  EXPECT_EQ(gun->turn, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(gun->label, "kept");
  // The broken second element keeps its place in the list. Dropping it would shift the elements
  // after it and break anything that counts on their position.
  ASSERT_EQ(gun->prices.size(), 2u);
  EXPECT_EQ(gun->prices[0].price, 3);
  EXPECT_EQ(gun->prices[1].price, 0);
  EXPECT_FLOAT_EQ(gun->prices[1].amount, 2) << "the good field of a broken element is still read";
  ASSERT_NE(gunObject->GetComponent<CtBarrel>(), nullptr) << "components after an unknown one are still made";
  EXPECT_EQ(gunObject->GetComponent<CtBarrel>()->power, 2);
  // Of the three entries only Child became an object; the number and the missing template leave no
  // empty object behind.
  EXPECT_EQ(gunObject->GetTransform()->GetChildCount(), 1);
  // The object after the broken one must exist too, so a fault does not end the reading of the
  // list.
  EXPECT_NE(GameObject::Find("Next"), nullptr);
}

// Two objects use the same unreadable template. The parse error belongs to the template and must
// appear once, while each use gets a report of its own at its place in the scene.
TEST_F(PartlyBrokenTest, ABrokenTemplateIsReadOnceAndEachUseIsReported) {
  Write("t.template.json", "{ not json");
  Write("s.scene.json", Scene(R"({"template": "t.template.json"}, {"template": "t.template.json"})"));
  EXPECT_FALSE(content().LoadScene("s.scene.json"));
  const std::string text = ProblemText();
  // The second use is the one to check: by then the template has already failed, and that failure
  // must be remembered and reported again without reading the file.
  EXPECT_EQ(std::count(content().Problems().begin(), content().Problems().end(),
                       "s.scene.json: /objects/1/template: template 't.template.json' could not be loaded"),
            1)
      << text;
  int invalid = 0;
  // Only the start of the line is compared, because the parser's own wording follows it.
  for (const auto& line : content().Problems()) invalid += line.starts_with("t.template.json: line 1") ? 1 : 0;
  EXPECT_EQ(invalid, 1) << text;
}

// Reads single records from text that is not a file. An unknown member is only ignored with a
// warning here, whereas in a scene it counts as a problem, as the UnknownField case shows.
TEST_F(PartlyBrokenTest, ARecordFromOutsideReadsByTheFieldRulesAndIgnoresMembersItDoesNotKnow) {
  struct Case {
    const char* text;
    bool reads;
    const char* message;  ///< the line logged for the record, or the ignored member's warning
  };
  // The first case is the one that reads. The others fail on a fraction for an int, on text that
  // breaks off and on a string where an object is needed, which is reported at (root) because no
  // member is to blame.
  const Case cases[] = {
      {R"({"price": 3, "since": "v2"})", true, "remote 'x': /since: CtPrice has no field 'since'; ignored"},
      {R"({"price": 2.5})", false, "remote 'x': /price: expected a whole number, got 2.5"},
      {R"({"price": 3,)", false, "remote 'x': line 1, column 13: invalid JSON"},
      {R"("three")", false, "remote 'x': (root): expected an object of CtPrice's fields, got 'three'"},
  };
  const TypeInfo& type = TypeOf<CtPrice>();
  for (const Case& c : cases) {
    // The amount is set before reading and appears in none of the texts, so finding 4 afterwards
    // proves that reading changes only the members given.
    CtPrice record{.price = 0, .amount = 4};
    // The type describes the memory behind the plain pointer, so the two must belong together: a
    // TypeInfo of another struct would write to the wrong places. The first argument stands where
    // a file name would in the messages.
    EXPECT_EQ(content().ReadRecord("remote 'x'", c.text, type, &record), c.reads) << c.text;
    // The log is not emptied between cases, which works because each message differs from the
    // others.
    EXPECT_TRUE(log.Contains(c.message)) << c.text;
    if (c.reads) {
      EXPECT_EQ(record.price, 3) << c.text;
      EXPECT_FLOAT_EQ(record.amount, 4) << "a member left out keeps the record's value";
    }
  }
  // Three of the four cases fail with one problem each; the ignored member shows in the log alone.
  EXPECT_EQ(content().Problems().size(), 3u) << "an ignored member is not a problem";
}

// Works on the text of the path alone, with no files involved. Dots and doubled slashes are
// resolved, and what is left must name something below the assets folder.
TEST(AssetPathTest, RefusesPathsOutsideTheAssetsFolder) {
  struct Case {
    const char* path;
    const char* normal;  ///< null: refused
  };
  const Case cases[] = {{"a/b.json", "a/b.json"},
                        {"./a//b.json", "a/b.json"},
                        {"a/../b.json", "b.json"},
                        {"../b.json", nullptr},
                        {"a/../../b.json", nullptr},
                        {"/etc/passwd", nullptr},
                        {"a\\b.json", nullptr},
                        {"", nullptr},
                        {"a/..", nullptr}};
  for (const Case& c : cases) {
    std::string error;
    const auto normal = NormalizeAssetPath(c.path, &error);
    if (c.normal) {
      // If a good path is refused, the reason takes the place of the result, so the failure
      // message tells why.
      EXPECT_EQ(normal.value_or("(refused: " + error + ")"), c.normal) << c.path;
    } else {
      EXPECT_FALSE(normal.has_value()) << c.path << " -> " << normal.value_or("");
      // A refusal must come with a reason, since callers put it into the problem they report.
      EXPECT_FALSE(error.empty()) << c.path;
    }
  }
}

TEST_F(PartlyBrokenTest, ALinkOutOfTheAssetsFolderIsRefused) {
  // The target is a real, well-formed asset, so the load cannot fail merely because the file is
  // missing or broken. The path climbs out of the assets folder to a sibling of it.
  Write("../outside/secret.json", R"({"type": "CtOtherData", "value": 7})");
  // The text linked/secret.json has no dots and would pass NormalizeAssetPath; only following the
  // link on disk shows that it leads outside.
  std::filesystem::create_directory_symlink(dir.parent_path() / "outside", dir / "linked");
  EXPECT_EQ(content().LoadAsset("linked/secret.json"), nullptr);
  // The place is (root) because the path was asked for directly and not read from a field of some
  // file.
  EXPECT_TRUE(
      log.Contains("linked/secret.json: (root): path 'linked/secret.json' leaves the assets folder through a link"))
      << ProblemText();
}

}  // namespace
}  // namespace ContentTests
