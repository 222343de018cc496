#include "engine/core/parse.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace Engine {

std::optional<float> ParseFloat(std::string_view text) {
  // One reader on every platform: the browser's libc++ has no floating-point std::from_chars, so strtof
  // reads the number, after refusing the forms it takes that from_chars does not (leading spaces, '+',
  // hexadecimal). The program never changes the C locale, so '.' stays the separator.
  if (text.empty()) return std::nullopt;
  const char first = text.front();
  if (first == '+' || first == ' ' || (first >= '\t' && first <= '\r')) return std::nullopt;
  const std::string copy(text);
  if (copy.find_first_of("xX") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace Engine
