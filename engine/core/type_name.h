#pragma once
// Readable C++ type names, namespaces joined with dots ("Managers.GameManager").

#include <string>
#include <typeinfo>

namespace Engine {

/// The demangled name of `type` with "::" written as ".".
std::string DottedTypeName(const std::type_info& type);

template <class T>
std::string DottedTypeName() {
  return DottedTypeName(typeid(T));
}

}  // namespace Engine
