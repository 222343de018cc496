/*
 * Turns a mangled runtime type name into readable dotted form, keeping the raw name when
 * demangling fails.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Engine {

std::string DottedTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence free; `full` below points into it.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  const std::string_view full = status == 0 && demangled ? demangled.get() : type.name();
  std::string name;
  name.reserve(full.size());
  for (size_t at = 0; at < full.size(); ++at) {
    if (full.compare(at, 2, "::") == 0) {
      name += '.';
      // Steps past the second colon, so "A::B" gives "A.B".
      ++at;
    } else {
      name += full[at];
    }
  }
  return name;
}

}  // namespace Engine
