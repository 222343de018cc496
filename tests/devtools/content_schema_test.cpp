// The content schemas against the shipped content: every scene, template and data asset the game ships
// is valid by the schema a designer's editor would check it with, and the schemas refuse what the game
// refuses (an unknown field, a name that is not one of an enum's, a value of the wrong kind).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/schema_writer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Writes the content schemas to a temporary folder and checks JSON against them with a small
// validator. The suite writes the schemas once, before any test, and each test then gets its own
// Validator, which loads schema files from that folder as references lead to them. Check walks a
// value and its schema together and returns the first problem as text, so an empty string means
// valid. One test expects that for the shipped assets, and the other expects a problem for each
// small broken entry.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The arguments mean no callback, exceptions on a parse error, and comments allowed. A file that
  // cannot be opened leaves the text empty, which also throws, so it cannot pass as valid.
  return json::parse(text.str(), nullptr, true, true);
}

// Just the keywords the writer uses, checked the way an editor's validator checks them.
class Validator {
 public:
  explicit Validator(fs::path schemaDir) : dir(std::move(schemaDir)) {}

  /// Empty when `value` is valid by the schema file; else the first problem, with its place.
  std::string Check(const json& value, const std::string& schemaFile) {
    const fs::path file = dir / schemaFile;
    return Check(value, Load(file), file, "");
  }

 private:
  // Parses each schema file once, keyed by its normalised path so that "a/../b" and "b" share an
  // entry. The cache is a std::map because its references stay valid while others are added: Check
  // still holds a reference into one schema when a nested $ref loads the next.
  const json& Load(const fs::path& file) {
    auto [at, added] = loaded.try_emplace(file.lexically_normal().string());
    if (added) at->second = ReadJson(file);
    return at->second;
  }

  // Goes depth first and stops at the first problem. `file` is the file that `schema` came from,
  // needed to resolve its references, and `where` is the path to the value, such as "/children/0".
  // A keyword the schema lacks is skipped, so an empty schema accepts everything.
  std::string Check(const json& value, const json& schema, const fs::path& file, const std::string& where) {
    // A $ref stands in for the whole schema: keywords written beside it are not looked at.
    if (const auto ref = schema.find("$ref"); ref != schema.end()) {
      const std::string target = *ref;
      // The prefix is 14 characters long, so what remains after substr(14) is the bare definition
      // name, looked up in the same file.
      if (target.starts_with("#/definitions/"))
        return Check(value, Load(file)["definitions"][target.substr(14)], file, where);
      // Any other target is a path relative to the folder of the referring file, and that file
      // becomes the base for references inside it.
      const fs::path next = file.parent_path() / target;
      return Check(value, Load(next), next, where);
    }
    const auto fail = [&](const std::string& why) { return (where.empty() ? "/" : where) + ": " + why; };
    if (const auto type = schema.find("type"); type != schema.end()) {
      const std::string t = *type;
      // is_number_integer goes by how the number was parsed, so 1.5 is refused as an integer and
      // so is 2.0. A type name outside these six matches nothing and fails.
      const bool ok = (t == "object" && value.is_object()) || (t == "array" && value.is_array()) ||
                      (t == "string" && value.is_string()) || (t == "number" && value.is_number()) ||
                      (t == "integer" && value.is_number_integer()) || (t == "boolean" && value.is_boolean());
      if (!ok) return fail("not " + t + ": " + value.dump());
    }
    if (const auto names = schema.find("enum"); names != schema.end())
      if (std::find(names->begin(), names->end(), value) == names->end()) return fail("not one of " + names->dump());
    if (const auto only = schema.find("const"); only != schema.end() && *only != value)
      return fail("not " + only->dump());
    // Bounds apply to numbers only and include the limit itself: with a maximum of 200, 200 passes
    // and 201 fails.
    if (const auto min = schema.find("minimum"); min != schema.end() && value.is_number() && value < *min)
      return fail("below " + min->dump());
    if (const auto max = schema.find("maximum"); max != schema.end() && value.is_number() && value > *max)
      return fail("above " + max->dump());
    if (value.is_array()) {
      if (const auto n = schema.find("minItems"); n != schema.end() && value.size() < n->get<size_t>())
        return fail("too few items");
      if (const auto n = schema.find("maxItems"); n != schema.end() && value.size() > n->get<size_t>())
        return fail("too many items");
      if (const auto items = schema.find("items"); items != schema.end())
        for (size_t i = 0; i < value.size(); ++i)
          if (std::string problem = Check(value[i], *items, file, where + "/" + std::to_string(i)); !problem.empty())
            return problem;
    }
    if (value.is_object()) {
      // This copy lives through the loop below, so the member schemas passed down by reference
      // stay valid during the nested checks.
      const json properties = schema.value("properties", json::object());
      for (const auto& key : schema.value("required", json::array()))
        if (!value.contains(key.get<std::string>())) return fail("no " + key.dump());
      for (const auto& [key, member] : value.items()) {
        // additionalProperties matters only for keys that `properties` does not list. As false it
        // refuses them, and as an object it is the schema they must meet; without it they are
        // accepted.
        if (const auto property = properties.find(key); property != properties.end()) {
          if (std::string problem = Check(member, *property, file, where + "/" + key); !problem.empty()) return problem;
        } else if (const auto other = schema.find("additionalProperties"); other != schema.end()) {
          if (other->is_boolean() && !other->get<bool>()) return fail("unknown key '" + key + "'");
          if (other->is_object())
            if (std::string problem = Check(member, *other, file, where + "/" + key); !problem.empty()) return problem;
        }
      }
    }
    // anyOf needs at least one matching choice and oneOf exactly one. Every choice is tried, as a
    // second match has to be counted to refuse a oneOf.
    for (const char* keyword : {"anyOf", "oneOf"}) {
      const auto choices = schema.find(keyword);
      if (choices == schema.end()) continue;
      int matching = 0;
      // Holds the result of the last choice tried, so a failure message explains that one and not
      // the closest match.
      std::string last;
      for (const json& choice : *choices) {
        last = Check(value, choice, file, where);
        if (last.empty()) ++matching;
      }
      if (matching == 0 || (keyword == std::string("oneOf") && matching > 1))
        return fail(std::string(keyword) + ": " + std::to_string(matching) + " matching; " + last);
    }
    return "";
  }

  fs::path dir;
  std::map<std::string, json> loaded;
};

// The schemas are shared by the suite and removed after it. The process id in the folder name
// keeps test processes that run at the same time from deleting each other's files.
class ContentSchemaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::remove_all(Dir());
    std::string error;
    written = Engine::WriteContentSchemas(Dir().string(), error);
    ASSERT_GT(written, 0) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(Dir()); }
  static fs::path Dir() { return fs::temp_directory_path() / ("runner-shooter-schema-" + std::to_string(getpid())); }

  static inline int written = 0;
  Validator validator{Dir()};
};

TEST_F(ContentSchemaTest, EveryShippedContentFileIsValidByTheSchemaOfItsKind) {
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(RS_ASSETS_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || !name.ends_with(".json")) continue;
    // The first match wins, and data.schema.json takes every .json file that has none of the
    // special names.
    const std::string schema = name == "project.json"             ? "project.schema.json"
                               : name.ends_with(".scene.json")    ? "scene.schema.json"
                               : name.ends_with(".template.json") ? "template.schema.json"
                                                                  : "data.schema.json";
    EXPECT_EQ(validator.Check(ReadJson(entry.path()), schema), "") << entry.path();
    ++checked;
  }
  // Guards against a walk that finds little or nothing, which would otherwise pass without having
  // checked anything.
  EXPECT_GT(checked, 100);
}

TEST_F(ContentSchemaTest, TheSchemasRefuseWhatTheGameRefuses) {
  struct Case {
    const char* what;
    const char* schema;
    const char* text;
  };
  const Case cases[] = {
      {"a misspelt field", "data.schema.json", R"({"type": "GunData", "gunLevl": 2})"},
      {"an int field given a fraction", "data.schema.json", R"({"type": "GunData", "gunLevel": 1.5})"},
      {"an unknown asset type", "data.schema.json", R"({"type": "GunDatta"})"},
      {"an unknown object key", "template.schema.json", R"({"name": "A", "postion": [0, 0, 0]})"},
      {"a position of two numbers", "template.schema.json", R"({"position": [0, 1]})"},
      {"an unknown component", "template.schema.json", R"({"components": [{"type": "Sawblade"}]})"},
      {"an enum name that is not one", "template.schema.json",
       R"({"components": [{"type": "Canvas", "renderMode": "Overlay"}]})"},
      {"a scene's object deep down", "scene.schema.json",
       R"({"objects": [{"children": [{"components": [{"type": "Camera", "fieldOfVew": 60}]}]}]})"},
      {"a count above its range", "template.schema.json",
       R"({"components": [{"type": "StraightPartGenerator", "roadCount": 201}]})"},
      {"a rate below its range", "data.schema.json", R"({"type": "ShootingData", "initialFireRate": -0.5})"},
  };
  for (const Case& c : cases) EXPECT_NE(validator.Check(json::parse(c.text), c.schema), "") << c.what;
  // This entry and the next are the valid twins of two refused above, WorldSpace for Overlay and
  // 200 for 201. They show that the refusals come from the slip and not from the rest of the
  // entry.
  EXPECT_EQ(validator.Check(json::parse(R"({"components": [{"type": "Canvas", "renderMode": "WorldSpace"}]})"),
                            "template.schema.json"),
            "")
      << "the same entry spelt right";
  EXPECT_EQ(validator.Check(json::parse(R"({"components": [{"type": "StraightPartGenerator", "roadCount": 200}]})"),
                            "template.schema.json"),
            "")
      << "a count at the top of its range";
}

}  // namespace
