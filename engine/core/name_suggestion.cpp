/*
 * Finds the listed name that takes the fewest edits to reach from the typed one, and words it as a
 * suggestion. ClosestName sets a limit from the typed length and measures each candidate against
 * it; DidYouMean turns an empty result into an empty string.
 */
#include "engine/core/name_suggestion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits (insert, delete, replace, swap of neighbours) between the two names, ignoring case.
size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Two swapped neighbours count as one edit, where replacing both would cost two.
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string ClosestName(std::string_view typed, const std::vector<std::string>& names) {
  // Short names are a letter or two from many others: allow fewer edits the shorter the name.
  const size_t allowed = std::min<size_t>(2, std::max<size_t>(typed.size() / 3, 1));
  const std::string* best = nullptr;
  // One above the limit, so the strict comparison below admits distances up to `allowed` and the
  // earliest name wins a tie. "powr" allows max(4 / 3, 1) = 1 edit, which "power" meets.
  size_t bestDistance = allowed + 1;
  for (const std::string& name : names) {
    if (name == typed) continue;
    const size_t distance = EditDistance(typed, name);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &name;
    }
  }
  return best ? *best : std::string();
}

std::string DidYouMean(std::string_view typed, const std::vector<std::string>& names) {
  const std::string closest = ClosestName(typed, names);
  return closest.empty() ? std::string() : fmt::format("; did you mean '{}'?", closest);
}

}  // namespace Engine
