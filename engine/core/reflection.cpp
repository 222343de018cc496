/*
 * Keeps one entry per type and answers lookups by C++ type, full name or short name. The functions
 * in `detail` fill the tables: EntryOf makes or finds an entry, then the others add its base,
 * fields, checks, ranges and methods. Inherited members are not copied; lookups walk the chain of
 * bases each time. Entries are held by unique_ptr, so the raw pointers in the name tables stay
 * valid when the maps grow.
 */
#include "engine/core/reflection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Engine {

double ValueRange::Nearest(double value, double fallback) const {
  // NaN compares false with both bounds, so clamp would let it through. The fallback is returned
  // as given, without clamping.
  if (std::isnan(value)) return fallback;
  return std::clamp(value, min, max);
}

std::string ValueRange::Text() const { return fmt::format("{}..{}", min, max); }

const std::string* EnumInfo::NameOf(int64_t value) const {
  // When two names share a number, the one declared first is returned.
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
  // void stands for "no base". The base is looked up on each call, so it may be registered after
  // the derived type; until it is, the chain ends here.
  return baseType == std::type_index(typeid(void)) ? nullptr : TypeRegistry::Current().Find(baseType);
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
  // Recursing before the own fields puts the root type's fields first. A name declared in both
  // base and derived type is visited twice.
  if (const TypeInfo* base = Base()) base->ForEachField(visit);
  for (const auto& field : fields) visit(field);
}

const ValueRange* TypeRegistry::StoredRange(std::string_view key) const {
  auto found = storedRanges.find(key);
  return found == storedRanges.end() ? nullptr : &found->second;
}

// Declaring the same key again replaces the earlier range.
void TypeRegistry::DeclareStoredRange(std::string key, ValueRange range) { storedRanges[std::move(key)] = range; }

TypeRegistry& TypeRegistry::Current() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Entry(const std::type_info& type, TypeCategory category) {
  auto& slot = types[std::type_index(type)];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    // The map already holds the new slot here, so the first type gets 1 and 0 stays free.
    slot->index = static_cast<uint32_t>(types.size());
  }
  TypeInfo& info = *slot;
  // Runs once per entry; a later call with another category leaves the first one in place.
  if (info.name.empty()) {
    info.name = DottedTypeName(type);
    const size_t dot = info.name.rfind('.');
    // "Managers.GameManager" gives "GameManager"; a name without a dot serves as both.
    info.shortName = dot == std::string::npos ? info.name : info.name.substr(dot + 1);
    info.cppType = std::type_index(type);
    info.category = category;
    byName[info.name] = &info;
    byShortName[info.shortName].push_back(&info);
  }
  return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  // A full name takes precedence over a short one. A short name shared by several types finds
  // nothing, so it cannot pick one of them by chance.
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
  // The map has no stable order; sorting by full name gives callers the same list each time.
  std::sort(all.begin(), all.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return all;
}

const TypeInfo& TypeRegistry::OfDynamic(const std::type_info& type) { return Entry(type, TypeCategory::Object); }

namespace detail {

TypeInfo& EntryOf(const std::type_info& type, TypeCategory category, uint32_t hooks, Object* (*create)(),
                  Object* (*renew)(Object*)) {
  TypeRegistry& registry = TypeRegistry::Current();
  // Must be asked before Entry, which creates the entry and would make every type look known.
  const bool fresh = !registry.Find(std::type_index(type));
  TypeInfo& info = registry.Entry(type, category);
  // Only the call that creates the entry sets these; later calls return it unchanged.
  if (fresh) {
    info.hooks = hooks;
    if (create) info.create = create;
    info.renew = renew;
  }
  return info;
}

void MarkRegistered(TypeInfo& type) { type.registered = true; }

void SetBase(TypeInfo& type, std::type_index base) { type.baseType = base; }

void AddField(TypeInfo& type, std::string name, const ValueType& valueType, std::function<void*(void*)> address) {
  // Stores the address of `valueType`, which therefore has to outlive the entry.
  type.fields.push_back(FieldInfo{std::move(name), &valueType, std::move(address), {}, std::nullopt});
}

void CheckLastField(TypeInfo& type, [[maybe_unused]] const ValueType& valueType,
                    std::function<std::string(const void*)> check) {
  // The check receives an untyped pointer, so a check written for another type would misread the
  // field. Where asserts are compiled out `valueType` goes unused, hence the attribute.
  assert(!type.fields.empty() && type.fields.back().type == &valueType &&
         "Check() takes the type of the field declared just before it");
  type.fields.back().check = std::move(check);
}

void SetLastFieldRange(TypeInfo& type, ValueRange range) {
  // Applies to the field added last, so it has to be called after AddField and before the next
  // field.
  FieldInfo& field = type.fields.back();
  if (field.type->kind != ValueKind::Int && field.type->kind != ValueKind::Float) {
    std::fprintf(stderr, "reflection: field '%s' of type %s cannot have a range\n", field.name.c_str(),
                 field.type->name.c_str());
    // A range on any other kind of field stops the program at registration.
    std::abort();
  }
  field.range = range;
}

void DeclareStoredRange(std::string key, ValueRange range) {
  TypeRegistry::Current().DeclareStoredRange(std::move(key), range);
}

void AddMethod(TypeInfo& type, std::string name, ParamKind param,
               std::function<void(Object& target, const MethodArg& argument)> invoke) {
  type.methods.push_back(MethodInfo{std::move(name), param, std::move(invoke)});
}

void AddEnum(std::type_index type, std::string name, std::vector<std::pair<std::string, int64_t>> values) {
  TypeRegistry& registry = TypeRegistry::Current();
  auto info = std::make_unique<EnumInfo>();
  info->name = std::move(name);
  info->values = std::move(values);
  // Taken before the move below, which empties `info` but leaves the EnumInfo at the same address.
  registry.enumsByName[info->name] = info.get();
  registry.enums[type] = std::move(info);
}

const TypeInfo* FindType(std::type_index type) { return TypeRegistry::Current().Find(type); }

const EnumInfo* FindEnum(std::type_index type) { return TypeRegistry::Current().FindEnum(type); }

}  // namespace detail
}  // namespace Engine
