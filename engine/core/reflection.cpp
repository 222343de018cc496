#include "engine/core/reflection.h"

#include <algorithm>

namespace Engine {

const std::string* EnumInfo::NameOf(int64_t value) const {
  for (const auto& [valueName, number] : values)
    if (number == value) return &valueName;
  return nullptr;
}

const int64_t* EnumInfo::ValueOf(std::string_view valueName) const {
  for (const auto& [valueNameEntry, number] : values)
    if (valueNameEntry == valueName) return &number;
  return nullptr;
}

const TypeInfo* TypeInfo::Base() const {
  return baseType == std::type_index(typeid(void)) ? nullptr : TypeRegistry::Instance().Find(baseType);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* at = this; at; at = at->Base())
    if (at == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* at = this; at; at = at->Base())
    for (const auto& field : at->fields)
      if (field.name == fieldName) return &field;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const TypeInfo* at = this; at; at = at->Base())
    for (const auto& method : at->methods)
      if (method.name == methodName) return &method;
  return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
  if (const TypeInfo* base = Base()) base->ForEachField(visit);
  for (const auto& field : fields) visit(field);
}

void SetTypeBase(TypeInfo& type, std::type_index base) { type.baseType = base; }

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Entry(std::type_index type) {
  auto& slot = types[type];
  if (!slot) slot = std::make_unique<TypeInfo>();
  return *slot;
}

void TypeRegistry::Index(TypeInfo& info) {
  byName[info.name] = &info;
  byShortName[info.shortName].push_back(&info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  if (auto it = byName.find(std::string(name)); it != byName.end()) return it->second;
  if (auto it = byShortName.find(std::string(name)); it != byShortName.end() && it->second.size() == 1)
    return it->second.front();
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = types.find(type);
  return it == types.end() || it->second->name.empty() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums.find(type);
  return it == enums.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
  auto it = enumsByName.find(std::string(name));
  return it == enumsByName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> all;
  for (const auto& [type, info] : types)
    if (!info->name.empty()) all.push_back(info.get());
  std::sort(all.begin(), all.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return all;
}

const TypeInfo& TypeRegistry::OfDynamic(const std::type_info& type) {
  TypeInfo& info = Entry(std::type_index(type));
  if (info.name.empty()) {
    detail::FillEntry(info, type, TypeCategory::Object);
    Index(info);
  }
  return info;
}

namespace detail {

void FillEntry(TypeInfo& info, const std::type_info& type, TypeCategory category) {
  info.name = DottedTypeName(type);
  const size_t dot = info.name.rfind('.');
  info.shortName = dot == std::string::npos ? info.name : info.name.substr(dot + 1);
  info.cppType = std::type_index(type);
  info.category = category;
}

}  // namespace detail
}  // namespace Engine
