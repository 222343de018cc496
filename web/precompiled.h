// The headers that nearly every unit of the game includes, parsed once per target in the browser build
// (cmake/web.cmake): the standard library, GLM and fmt are most of what each unit reads, and em++ reads
// them again for every unit otherwise. Only headers from outside the project, which change with no edit.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
