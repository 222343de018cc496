#pragma once
// The reflection registry: for every registered type its name, factory, fields and methods, which
// content files, cloning and the content checker read. Types register through the blocks described in
// engine/core/type_builder.h; code that only registers types or adds components includes that header
// alone, so a change here rebuilds only the readers of the tables.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/type_builder.h"

namespace Engine {

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;

  const std::string* NameOf(int64_t value) const;
  const int64_t* ValueOf(std::string_view valueName) const;
};

struct FieldInfo {
  std::string name;
  const ValueType* type;
  /// The field inside `owner`, where owner is an Object* for object types and the struct itself otherwise.
  std::function<void*(void* owner)> address;
  /// What is wrong with a value that content just gave the field (empty: nothing); none checks nothing.
  std::function<std::string(const void* value)> check;
  /// For int and float fields, the values a designer may give; none means any the type holds.
  std::optional<ValueRange> range;
};

struct MethodInfo {
  std::string name;
  ParamKind param = ParamKind::None;
  /// Calls the method on `target`; an argument of another kind than `param` is converted or defaulted.
  std::function<void(Object& target, const MethodArg& argument)> invoke;
};

class TypeInfo {
 public:
  std::string name;       ///< full dotted name, "Managers.GameManager"
  std::string shortName;  ///< last part, "GameManager"
  std::type_index cppType = typeid(void);
  TypeCategory category = TypeCategory::Object;
  uint32_t hooks = 0;
  /// Dense and never 0, in the order types are first seen: a key for per-type tables.
  uint32_t index = 0;
  bool registered = false;  ///< false for types only seen through AddComponent<T> without a block
  std::function<Object*()> create;  ///< new object of this type (components and assets); caller owns it
  /// Destroys an object of exactly this type in place and makes a new one in its storage; null for types
  /// that cannot be made. Parked clones come back through it as if newly made.
  Object* (*renew)(Object* object) = nullptr;
  std::vector<FieldInfo> fields;    ///< own fields, in declaration order
  std::vector<MethodInfo> methods;  ///< own methods

  const TypeInfo* Base() const;
  bool IsA(const TypeInfo& other) const;
  /// Field or method of this type or a base; the most derived wins.
  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
  /// Every field, base fields first.
  void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;

 private:
  friend void detail::SetBase(TypeInfo& type, std::type_index base);
  std::type_index baseType = typeid(void);
};

class TypeRegistry {
 public:
  static TypeRegistry& Current();

  /// By full name, or by short name when exactly one type has it.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  const EnumInfo* FindEnum(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;
  /// The range declared for the stored value under `key` (TypeBuilder::Stored); null when none was.
  const ValueRange* StoredRange(std::string_view key) const;
  void DeclareStoredRange(std::string key, ValueRange range);

  /// The entry of an object's dynamic type; a minimal one (no factory) when nothing registered it.
  const TypeInfo& OfDynamic(const std::type_info& type);

 private:
  friend TypeInfo& detail::EntryOf(const std::type_info& type, TypeCategory category, uint32_t hooks,
                                   Object* (*create)(), Object* (*renew)(Object*));
  friend void detail::AddEnum(std::type_index type, std::string name,
                              std::vector<std::pair<std::string, int64_t>> values);
  /// The entry of `type`, named and indexed on first use.
  TypeInfo& Entry(const std::type_info& type, TypeCategory category);

  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::string, std::vector<TypeInfo*>> byShortName;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums;
  std::unordered_map<std::string, EnumInfo*> enumsByName;
  std::map<std::string, ValueRange, std::less<>> storedRanges;
};

/// The range declared for T's field `fieldName`, for stored values named by data (an upgrade's id, a
/// currency's key) that the field holds once read; null when it declares none.
template <class T>
const ValueRange* FieldRange(std::string_view fieldName) {
  const FieldInfo* field = TypeOf<T>().FindField(fieldName);
  return field && field->range ? &*field->range : nullptr;
}

}  // namespace Engine
