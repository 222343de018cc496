#pragma once
// Parameters that travel with an analytics or social event: named values of a few plain kinds.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

using EventValue = std::variant<bool, int, double, std::string>;
/// In the order given; a sink writes them in this order.
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

}  // namespace Engine
