/*
 * Turns the registered reflected types into JSON Schema files, so that an editor can check and
 * complete hand-written content. WriteContentSchemas gathers the types from the registry, then
 * writes one schema per type under types/ and four at the top: scene, template, data asset and
 * project settings. TypeSchema builds a type's schema by passing each field to ValueSchema, which
 * maps the field's kind to a JSON shape. The files point to each other by relative $ref, so they
 * must stay together in the folder layout written here.
 */
#include "engine/content/schema_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"

namespace Engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The schemas below keep shared parts under "definitions", the draft-07 keyword; later drafts call
// it "$defs", so changing the draft means more than changing this string.
constexpr const char* DRAFT = "http://json-schema.org/draft-07/schema#";

// An array of exactly `count` numbers, since both bounds are the same: Numbers(3) accepts [0, 1,
// 0] and refuses [0, 1].
json Numbers(int count) {
  return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", count}, {"maxItems", count}};
}

// Both the files written and each $ref to a type take their name from here, so the two agree. It
// also means registered types need distinct short names: a second type with the same one would
// overwrite the first one's file.
std::string TypeFile(const TypeInfo& type) { return type.shortName + ".schema.json"; }

json ObjectRefSchema() {
  return {{"description", "a scene object or component by local id (and child path), or a template"},
          {"type", "object"},
          {"properties",
           {{"id", {{"type", "string"}}},
            {"path", {{"type", "string"}}},
            {"component", {{"type", "string"}}},
            {"template", {{"type", "string"}}}}},
          {"additionalProperties", false}};
}

json WiredCallSchema() {
  // "argument" has the empty schema, which accepts a value of any type, because what a call takes
  // depends on its method. Only the target and the method must be given.
  return {{"type", "object"},
          {"properties",
           {{"target", {{"type", "string"}, {"description", "the local id of an object or component"}}},
            {"path", {{"type", "string"}}},
            {"component", {{"type", "string"}}},
            {"method", {{"type", "string"}}},
            {"argument", json::object()},
            {"passEventArgument", {{"type", "boolean"}}}}},
          {"required", {"target", "method"}},
          {"additionalProperties", false}};
}

// `typesPrefix` is the path from the file being written to the types folder, put before the file
// name in each struct $ref. TypeSchema passes "" because its own file already lies in types/.
json ValueSchema(const ValueType& type, const std::string& typesPrefix) {
  switch (type.kind) {
    case ValueKind::Bool:
      return {{"type", "boolean"}};
    case ValueKind::Int:
      return {{"type", "integer"}};
    case ValueKind::Float:
      return {{"type", "number"}};
    case ValueKind::String:
      return {{"type", "string"}};
    case ValueKind::Enum: {
      json names = json::array();
      if (const EnumInfo* info = type.enumInfo())
        for (const auto& [name, value] : info->values) names.push_back(name);
      return {{"enum", names}};
    }
    case ValueKind::Vector2:
      return Numbers(2);
    case ValueKind::Vector3:
      return Numbers(3);
    case ValueKind::Vector4:
      return Numbers(4);
    case ValueKind::Quaternion:
      return {{"description", "Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
              {"type", "array"},
              {"items", {{"type", "number"}}},
              {"minItems", 3},
              {"maxItems", 4}};
    case ValueKind::Color:
      return {{"description", "[r, g, b] or [r, g, b, a], 0 to 1"},
              {"anyOf",
               {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}},
                {{"type", "object"},
                 {"properties",
                  {{"r", {{"type", "number"}}},
                   {"g", {{"type", "number"}}},
                   {"b", {{"type", "number"}}},
                   {"a", {{"type", "number"}}}}},
                 {"additionalProperties", false}}}}};
    case ValueKind::List:
      // Recurses on the element type with the same prefix, so a list of lists of floats becomes an
      // array of arrays of numbers.
      return {{"type", "array"}, {"items", ValueSchema(*type.element(), typesPrefix)}};
    case ValueKind::Struct:
      // Refers to the struct's own file instead of expanding its fields here, so a struct holding
      // a list of its own type does not recurse without end.
      if (const TypeInfo* structType = type.structType()) return {{"$ref", typesPrefix + TypeFile(*structType)}};
      return {{"type", "object"}};
    case ValueKind::ObjectRef:
      return ObjectRefSchema();
    case ValueKind::AssetRef:
      return {{"description", "the path of a data asset, relative to the assets folder"}, {"type", "string"}};
    case ValueKind::WiredEvent:
      return {{"description", "calls made when the event is raised"}, {"type", "array"}, {"items", WiredCallSchema()}};
  }
  // Reached by a kind with no case above; an empty schema accepts any value.
  return json::object();
}

/// The fields of `type` (its bases' first) as schema properties; in a file under types/.
json TypeSchema(const TypeInfo& type) {
  json properties = json::object();
  type.ForEachField([&](const FieldInfo& field) {
    json property = ValueSchema(*field.type, "");
    // The same bounds the content reader holds the field to, so the editor marks what the game refuses.
    if (field.range) {
      property["minimum"] = field.range->min;
      property["maximum"] = field.range->max;
    }
    // Fields come bases first, so a derived field with the name of a base's field replaces it.
    properties[field.name] = std::move(property);
  });
  json schema = {{"$schema", DRAFT}, {"title", type.shortName}, {"type", "object"}};
  switch (type.category) {
    case TypeCategory::Component:
      // Set after the fields, so these reserved keys win over a field of the same name. The
      // "const" ties the schema to one type, which lets the anyOf and oneOf lists tell their
      // entries apart by "type".
      properties["type"] = {{"const", type.shortName}};
      properties["id"] = {{"type", "string"}, {"description", "a local id other entries refer to"}};
      properties["enabled"] = {{"type", "boolean"}};
      schema["required"] = {"type"};
      break;
    case TypeCategory::Asset:
      properties["type"] = {{"const", type.shortName}};
      schema["required"] = {"type"};
      break;
    case TypeCategory::Struct:
    case TypeCategory::Object:
      break;
  }
  schema["properties"] = std::move(properties);
  // Refuses keys that are neither a field nor a reserved key, which is how a misspelt field name
  // gets marked.
  schema["additionalProperties"] = false;
  return schema;
}

json RefsTo(const std::vector<const TypeInfo*>& types) {
  json refs = json::array();
  // The "types/" prefix is right only for schemas in the top folder, one level above the type
  // files.
  for (const TypeInfo* type : types) refs.push_back({{"$ref", "types/" + TypeFile(*type)}});
  return refs;
}

/// One object entry of a scene or template: a plain object or a template instance with overrides.
json ObjectSchema(const std::vector<const TypeInfo*>& components) {
  json component = {{"anyOf", RefsTo(components)}};
  // Children nest to any depth through this reference. "#" is the root of the file holding it, so
  // every file that uses the object schema must carry "definitions/object" at its root.
  json self = {{"$ref", "#/definitions/object"}};
  json object = {
      {"type", "object"},
      {"properties",
       {{"id", {{"type", "string"}}},
        {"name", {{"type", "string"}}},
        {"tag", {{"type", "string"}}},
        {"layer", {{"type", "string"}}},
        {"active", {{"type", "boolean"}}},
        {"position", Numbers(3)},
        {"rotation", {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}}},
        {"scale", Numbers(3)},
        {"components", {{"type", "array"}, {"items", component}}},
        {"children", {{"type", "array"}, {"items", self}}},
        {"template", {{"type", "string"}, {"description", "a template file to place, relative to the assets folder"}}},
        {"overrides",
         {{"type", "array"},
          {"items",
           {{"type", "object"},
            {"description", "a child (\"path\") and a component's fields, or the child's own keys"},
            {"properties", {{"path", {{"type", "string"}}}, {"component", {{"type", "string"}}}}}}}}}}},
      {"additionalProperties", false}};
  return object;
}

}  // namespace

// Returns the number of files written, or -1 at the first one that fails, with its path in
// `error`; files written before it stay. With 10 registered types a full run returns 14.
int WriteContentSchemas(const std::string& dir, std::string& error) {
  std::vector<const TypeInfo*> types;
  for (const TypeInfo* type : TypeRegistry::Current().All())
    if (type->registered) types.push_back(type);
  // Sorted by name so that the order of the refs in the written files does not depend on the
  // registry's order.
  std::sort(types.begin(), types.end(),
            [](const TypeInfo* a, const TypeInfo* b) { return a->shortName < b->shortName; });
  std::vector<const TypeInfo*> components, assets;
  for (const TypeInfo* type : types) {
    if (type->category == TypeCategory::Component) components.push_back(type);
    if (type->category == TypeCategory::Asset) assets.push_back(type);
  }

  std::error_code ec;
  // The error code is not read here: if a folder could not be made, opening a file in it fails and
  // `write` reports that.
  fs::create_directories(fs::path(dir) / "types", ec);
  int written = 0;
  const auto write = [&](const fs::path& file, const json& schema) {
    std::ofstream out(file);
    out << schema.dump(1) << "\n";
    if (!out) {
      error = file.string() + ": cannot be written";
      return false;
    }
    ++written;
    return true;
  };
  for (const TypeInfo* type : types)
    if (!write(fs::path(dir) / "types" / TypeFile(*type), TypeSchema(*type))) return -1;

  const json definitions = {{"object", ObjectSchema(components)}};
  const json scene = {{"$schema", DRAFT},
                      {"title", "scene (*.scene.json)"},
                      {"type", "object"},
                      {"definitions", definitions},
                      {"properties", {{"objects", {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}}}}},
                      {"additionalProperties", false}};
  // A template file is itself one object entry, so the object schema is copied to the root. The
  // definitions are added as well, because its "children" still refer to "#/definitions/object".
  json templateFile = definitions["object"];
  templateFile["$schema"] = DRAFT;
  templateFile["title"] = "template (*.template.json)";
  templateFile["definitions"] = definitions;
  // "oneOf" demands exactly one match, which works because each asset schema requires its own
  // "type" value.
  const json data = {{"$schema", DRAFT},
                     {"title", "data asset (any other *.json)"},
                     {"type", "object"},
                     {"required", {"type"}},
                     {"oneOf", RefsTo(assets)}};
  // An entry is either a bare string or an object that must have a "path" and may have a "name".
  // The default scene list and every build profile share this shape.
  const json buildList = {{"type", "array"},
                          {"items",
                           {{"anyOf",
                             {{{"type", "string"}},
                              {{"type", "object"},
                               {"properties", {{"name", {{"type", "string"}}}, {"path", {{"type", "string"}}}}},
                               {"required", {"path"}}}}}}}};
  const json project = {
      {"$schema", DRAFT},
      {"title", "project settings (project.json)"},
      {"type", "object"},
      {"properties",
       {{"scenes", buildList},
        {"buildProfiles", {{"type", "object"}, {"additionalProperties", buildList}}},
        {"tags", {{"type", "array"}, {"items", {{"type", "string"}}}}},
        {"layers", {{"type", "array"}, {"items", {{"type", "string"}}}, {"maxItems", 32}}},
        {"ignoreCollisions", {{"type", "array"}, {"items", {{"type", "array"}, {"items", {{"type", "string"}}}}}}},
        {"fixedTimeStep", {{"type", "number"}, {"minimum", 0.0001}, {"maximum", 1}}},
        {"generatedFiles",
         {{"type", "array"},
          {"items",
           {{"type", "object"},
            {"properties", {{"files", {{"type", "string"}}}, {"madeBy", {{"type", "string"}}}}},
            {"required", {"files", "madeBy"}}}}}}}},
      {"additionalProperties", false}};
  // The pairs hold references, so the schemas are not copied for the loop.
  for (const auto& [name, schema] : {std::pair<const char*, const json&>{"scene.schema.json", scene},
                                     {"template.schema.json", templateFile},
                                     {"data.schema.json", data},
                                     {"project.schema.json", project}})
    if (!write(fs::path(dir) / name, schema)) return -1;
  return written;
}

}  // namespace Engine
