#pragma once
// Suggestions for misspelt names in content: a designer who types "Cubee" or "powr" is told the name
// that was meant.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The name of `names` closest to `typed` when it is a likely slip (a letter or two wrong, missing,
/// extra or swapped, or another case); empty when none is close.
std::string ClosestName(std::string_view typed, const std::vector<std::string>& names);

/// "; did you mean 'power'?" for ClosestName, or empty: ready to append to a problem's message.
std::string DidYouMean(std::string_view typed, const std::vector<std::string>& names);

}  // namespace Engine
