#pragma once
// JSON Schemas of the content format, made from the reflection registry, for a designer's editor to
// complete field names and check values as they are typed: one per reflected type (components, data
// assets, designer structs) under types/, and one per kind of content file (scene.schema.json,
// template.schema.json, data.schema.json, project.schema.json) that ties them together.

#include <string>

namespace Engine {

/// Writes every schema into `dir` (made when missing). Returns the number of files written; on a
/// failure, -1 with `error` naming the file.
int WriteContentSchemas(const std::string& dir, std::string& error);

}  // namespace Engine
