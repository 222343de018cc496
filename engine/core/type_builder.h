#pragma once
// Registering types for reflection: the macros and the builder their blocks fill. Every component, data
// asset and plain designer struct registers its name, a factory, the fields a designer sets and the
// methods that may be called by name (wired events, delayed calls). The registry they fill is in
// engine/core/reflection.h; content files, cloning and the content checker work from it.
//
// Registration is one block next to the class:
//
//   // gun_controller.h, inside the class:   REFLECTED(GunController);
//   // gun_controller.cpp:
//   REFLECT_TYPE(GunController) {
//     type.Field("fireRate", &GunController::fireRate)
//         .Field("gun", &GunController::gun)
//         .Method("Shoot", &GunController::Shoot);
//   }
//
// A derived class names its reflected base with .Base<Parent>() so that inherited fields and methods
// are found through it.
//
// Numbers that a file or a save can make too large for the game to survive (counts that size loops and
// grids, rates, times) declare their valid range right after the field, and stored values declare
// theirs under their store key in the block of the type that owns them:
//
//   type.Field("roadCount", &RoadGenerator::roadCount).Range(0, 200)
//       .Stored("widthCapacity", 0, 20);
//
// The content loader and checker refuse a field value outside its range (the field keeps its default);
// the save store and the remote configuration warn and take the nearest value in range.
//
// Most source files hold a block, so this header knows the registry only through the few calls in
// `detail`: a change to the registry's tables rebuilds the files that read them, not every file that
// registers a type.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/type_name.h"

namespace Engine {

class Asset;
class Component;
class Collider;
struct Collision;
class GameObject;
class TypeInfo;
class WiredEventBase;
struct EnumInfo;

enum class ValueKind {
  Bool,
  Int,
  Float,
  String,
  Enum,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  List,
  Struct,
  ObjectRef,  ///< a scene object, a component (or interface) on one, or a template
  AssetRef,   ///< a data asset, by path
  WiredEvent,
};

/// How to read, write and copy one kind of field value, without knowing its C++ type.
struct ValueType {
  ValueKind kind;
  std::string name;
  void (*copy)(void* destination, const void* source) = nullptr;

  // Enum
  const EnumInfo* (*enumInfo)() = nullptr;
  int64_t (*getEnum)(const void* value) = nullptr;
  void (*setEnum)(void* value, int64_t number) = nullptr;

  // List
  const ValueType* (*element)() = nullptr;
  size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, size_t count) = nullptr;
  void* (*at)(void* list, size_t index) = nullptr;

  // Struct
  const TypeInfo* (*structType)() = nullptr;

  // ObjectRef and AssetRef
  const TypeInfo* (*targetType)() = nullptr;  ///< null when the target is an interface without an entry
  Object* (*getRef)(const void* value) = nullptr;
  /// Stores `object` if it is (or, for a GameObject, carries) the target type; false otherwise.
  bool (*setRef)(void* value, Object* object) = nullptr;

  // WiredEvent
  WiredEventBase* (*asWiredEvent)(void* value) = nullptr;
};

/// The closed interval a number must lie in; NaN lies in none.
struct ValueRange {
  double min = 0;
  double max = 0;

  bool Contains(double value) const { return value >= min && value <= max; }
  /// The value in range closest to `value`; `fallback` for NaN, which is close to nothing.
  double Nearest(double value, double fallback) const;
  /// "0..500", as messages show it.
  std::string Text() const;
};

enum class ParamKind { None, Bool, Int, Float, String, Object };

/// An argument given to a method called by name.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class TypeCategory { Component, Asset, Struct, Object };

/// Lifecycle hooks a component type overrides; the engine only schedules what a type has.
enum HookBits : uint32_t {
  HookUpdate = 1,
  HookFixedUpdate = 2,
  HookLateUpdate = 4,
  HookContacts = 8,
  HookParentChanged = 16,
};

template <class T>
class TypeBuilder;

// What the templates below need of the registry, out of line (engine/core/reflection.cpp).
namespace detail {
/// The entry of `type`, made on first use with these traits; later calls return it unchanged.
TypeInfo& EntryOf(const std::type_info& type, TypeCategory category, uint32_t hooks, Object* (*create)(),
                  Object* (*renew)(Object*));
void MarkRegistered(TypeInfo& type);
void SetBase(TypeInfo& type, std::type_index base);
void AddField(TypeInfo& type, std::string name, const ValueType& valueType, std::function<void*(void*)> address);
/// Gives the field declared last a check; that field must be of `valueType` (asserted).
void CheckLastField(TypeInfo& type, const ValueType& valueType, std::function<std::string(const void*)> check);
/// Bounds the field added last; a field that is not a number is a programming error and aborts, naming it.
void SetLastFieldRange(TypeInfo& type, ValueRange range);
void DeclareStoredRange(std::string key, ValueRange range);
void AddMethod(TypeInfo& type, std::string name, ParamKind param,
               std::function<void(Object& target, const MethodArg& argument)> invoke);
void AddEnum(std::type_index type, std::string name, std::vector<std::pair<std::string, int64_t>> values);
/// The entry made for `type`; null when nothing made one.
const TypeInfo* FindType(std::type_index type);
const EnumInfo* FindEnum(std::type_index type);
}  // namespace detail

/// The registry entry of T, made on first use (a minimal one when T has no registration block).
template <class T>
TypeInfo& TypeOf() {
  static TypeInfo& info = []() -> TypeInfo& {
    constexpr TypeCategory category = std::is_base_of_v<Component, T> ? TypeCategory::Component
                                      : std::is_base_of_v<Asset, T>   ? TypeCategory::Asset
                                      : std::is_base_of_v<Object, T>  ? TypeCategory::Object
                                                                      : TypeCategory::Struct;
    uint32_t hooks = 0;
    if constexpr (std::is_base_of_v<Component, T>) {
      // A hook counts as overridden when T (or a base between T and Component) declares its own.
      const auto own = [](bool inherited, uint32_t bit) { return inherited ? 0u : bit; };
      hooks = own(std::is_same_v<decltype(&T::Update), void (Component::*)()>, HookUpdate) |
              own(std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>, HookFixedUpdate) |
              own(std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>, HookLateUpdate);
      using TriggerHook = void (Component::*)(Collider*);
      using CollisionHook = void (Component::*)(const Collision&);
      const bool inheritsContacts = std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> &&
                                    std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> &&
                                    std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook> &&
                                    std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> &&
                                    std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> &&
                                    std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>;
      hooks |= own(inheritsContacts, HookContacts);
      hooks |= own(std::is_same_v<decltype(&T::OnTransformParentChanged), void (Component::*)()>, HookParentChanged);
    }
    Object* (*create)() = nullptr;
    Object* (*renew)(Object*) = nullptr;
    if constexpr ((std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>) && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
      create = []() -> Object* { return new T(); };
      renew = [](Object* object) -> Object* {
        T* old = static_cast<T*>(object);
        old->~T();
        return ::new (static_cast<void*>(old)) T();
      };
    }
    return detail::EntryOf(typeid(T), category, hooks, create, renew);
  }();
  return info;
}

// ---- value types ------------------------------------------------------------------------------------

template <class T>
struct ValueTraits;  // specialised below for every field type a designer can set

template <class T>
const ValueType& ValueTypeOf() {
  static const ValueType type = ValueTraits<T>::Make();
  return type;
}

namespace detail {

template <class T>
void CopyValue(void* destination, const void* source) {
  *static_cast<T*>(destination) = *static_cast<const T*>(source);
}

template <class T>
ValueType Plain(ValueKind kind, std::string name) {
  ValueType type{kind, std::move(name)};
  type.copy = &CopyValue<T>;
  return type;
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
const TypeInfo* TypeOrNull() {
  if constexpr (std::is_base_of_v<Object, T> || std::is_class_v<T>) {
    return FindType(std::type_index(typeid(T)));
  } else {
    return nullptr;
  }
}

}  // namespace detail

template <> struct ValueTraits<bool> { static ValueType Make() { return detail::Plain<bool>(ValueKind::Bool, "bool"); } };
template <> struct ValueTraits<int> { static ValueType Make() { return detail::Plain<int>(ValueKind::Int, "int"); } };
template <> struct ValueTraits<float> { static ValueType Make() { return detail::Plain<float>(ValueKind::Float, "float"); } };
template <> struct ValueTraits<std::string> { static ValueType Make() { return detail::Plain<std::string>(ValueKind::String, "string"); } };
template <> struct ValueTraits<glm::vec2> { static ValueType Make() { return detail::Plain<glm::vec2>(ValueKind::Vector2, "Vector2"); } };
template <> struct ValueTraits<glm::vec3> { static ValueType Make() { return detail::Plain<glm::vec3>(ValueKind::Vector3, "Vector3"); } };
template <> struct ValueTraits<glm::vec4> { static ValueType Make() { return detail::Plain<glm::vec4>(ValueKind::Vector4, "Vector4"); } };
template <> struct ValueTraits<glm::quat> { static ValueType Make() { return detail::Plain<glm::quat>(ValueKind::Quaternion, "Quaternion"); } };
template <> struct ValueTraits<Color> { static ValueType Make() { return detail::Plain<Color>(ValueKind::Color, "Color"); } };

template <class T>
  requires std::is_enum_v<T>
struct ValueTraits<T> {
  static ValueType Make() {
    ValueType type = detail::Plain<T>(ValueKind::Enum, DottedTypeName<T>());
    type.enumInfo = [] { return detail::FindEnum(std::type_index(typeid(T))); };
    type.getEnum = [](const void* value) { return static_cast<int64_t>(*static_cast<const T*>(value)); };
    type.setEnum = [](void* value, int64_t number) { *static_cast<T*>(value) = static_cast<T>(number); };
    return type;
  }
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static ValueType Make() {
    ValueType type = detail::Plain<std::vector<T>>(ValueKind::List, "List<" + ValueTypeOf<T>().name + ">");
    type.element = [] { return &ValueTypeOf<T>(); };
    type.size = [](const void* list) { return static_cast<const std::vector<T>*>(list)->size(); };
    type.resize = [](void* list, size_t count) { static_cast<std::vector<T>*>(list)->resize(count); };
    type.at = [](void* list, size_t index) -> void* { return &(*static_cast<std::vector<T>*>(list))[index]; };
    return type;
  }
};

/// Finds a component of type T on a game object; defined with GameObject.
template <class T>
T* FindComponentForRef(GameObject* object);
/// `object` as a GameObject, or null; kept out of line so that this header needs only a declaration.
GameObject* AsGameObject(Object* object);

template <class T>
struct ValueTraits<Ref<T>> {
  static ValueType Make() {
    constexpr bool isAsset = std::is_base_of_v<Asset, T>;
    ValueType type = detail::Plain<Ref<T>>(isAsset ? ValueKind::AssetRef : ValueKind::ObjectRef,
                                           "Ref<" + DottedTypeName<T>() + ">");
    type.targetType = [] { return detail::TypeOrNull<T>(); };
    type.getRef = [](const void* value) -> Object* {
      T* target = static_cast<const Ref<T>*>(value)->Get();
      if constexpr (std::is_base_of_v<Object, T>) {
        return target;
      } else {
        return dynamic_cast<Object*>(target);
      }
    };
    type.setRef = [](void* value, Object* object) {
      auto& ref = *static_cast<Ref<T>*>(value);
      if (!object) {
        ref = nullptr;
        return true;
      }
      if (T* typed = dynamic_cast<T*>(object)) {
        ref = typed;
        return true;
      }
      if constexpr (!isAsset && !std::is_same_v<T, GameObject>) {
        if (GameObject* carrier = AsGameObject(object)) {
          if (T* found = FindComponentForRef<T>(carrier)) {
            ref = found;
            return true;
          }
        }
      }
      return false;
    };
    return type;
  }
};

/// A plain struct registered with REFLECT_TYPE (BarrelProperty, AudioClipInfo, ...).
template <class T>
  requires(std::is_class_v<T> && !std::is_base_of_v<Object, T> && !detail::IsRef<T>::value &&
           !detail::IsVector<T>::value && !std::is_base_of_v<WiredEventBase, T> && !std::is_same_v<T, std::string> &&
           !std::is_same_v<T, Color>)
struct ValueTraits<T> {
  static ValueType Make() {
    ValueType type = detail::Plain<T>(ValueKind::Struct, DottedTypeName<T>());
    type.structType = [] { return detail::FindType(std::type_index(typeid(T))); };
    return type;
  }
};

// ---- builder ----------------------------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& entry) : info(entry) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    detail::SetBase(info, std::type_index(typeid(B)));
    return *this;
  }

  template <class F, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Field(std::string name, F C::*member) {
    F T::*own = member;
    detail::AddField(info, std::move(name), ValueTypeOf<F>(),
                     [own](void* owner) -> void* { return &(Self(owner)->*own); });
    return *this;
  }

  /// Checks every value content gives the field declared just before: `check` names the problem (the
  /// content reader reports it at the field) or returns an empty text.
  template <class F>
  TypeBuilder& Check(std::string (*check)(const F&)) {
    detail::CheckLastField(info, ValueTypeOf<F>(),
                           [check](const void* value) { return check(*static_cast<const F*>(value)); });
    return *this;
  }

  /// Bounds the number field declared just before.
  TypeBuilder& Range(double min, double max) {
    detail::SetLastFieldRange(info, ValueRange{min, max});
    return *this;
  }

  /// Bounds the value the save store keeps under `key`.
  TypeBuilder& Stored(std::string key, double min, double max) {
    detail::DeclareStoredRange(std::move(key), ValueRange{min, max});
    return *this;
  }

  template <class C, class P>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Method(std::string name, void (C::*method)(P)) {
    using Param = std::remove_cvref_t<P>;
    detail::AddMethod(info, std::move(name), KindOf<Param>(), [method](Object& target, const MethodArg& argument) {
      T& self = static_cast<T&>(target);
      (self.*method)(Convert<Param>(argument));
    });
    return *this;
  }

  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Method(std::string name, void (C::*method)()) {
    detail::AddMethod(info, std::move(name), ParamKind::None,
                      [method](Object& target, const MethodArg&) { (static_cast<T&>(target).*method)(); });
    return *this;
  }

 private:
  static T* Self(void* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(static_cast<Object*>(owner));
    } else {
      return static_cast<T*>(owner);
    }
  }

  template <class P>
  static constexpr ParamKind KindOf() {
    if constexpr (std::is_same_v<P, bool>) return ParamKind::Bool;
    else if constexpr (std::is_same_v<P, int>) return ParamKind::Int;
    else if constexpr (std::is_same_v<P, float>) return ParamKind::Float;
    else if constexpr (std::is_same_v<P, std::string>) return ParamKind::String;
    else {
      static_assert(std::is_pointer_v<P>, "methods called by name take bool, int, float, string or an object");
      return ParamKind::Object;
    }
  }

  template <class P>
  static P Convert(const MethodArg& argument) {
    if constexpr (std::is_pointer_v<P>) {
      const auto* ref = std::get_if<Ref<Object>>(&argument);
      if (!ref) return nullptr;
      if (P typed = dynamic_cast<P>(ref->Get())) return typed;
      // As with a reference field: an object named for a component argument stands for its component.
      using Target = std::remove_cv_t<std::remove_pointer_t<P>>;
      if constexpr (!std::is_base_of_v<Asset, Target> && !std::is_same_v<Target, GameObject>) {
        if (GameObject* carrier = AsGameObject(ref->Get())) return FindComponentForRef<Target>(carrier);
      }
      return nullptr;
    } else if constexpr (std::is_same_v<P, std::string>) {
      const auto* text = std::get_if<std::string>(&argument);
      return text ? *text : std::string();
    } else {
      return std::visit(
          [](const auto& value) -> P {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_arithmetic_v<V>) return static_cast<P>(value);
            else return P{};
          },
          argument);
    }
  }

  TypeInfo& info;
};

/// Runs T's registration block once, at start-up (REFLECT_TYPE).
template <class T>
bool RegisterType(void (*reflect)(TypeBuilder<T>&)) {
  TypeInfo& info = TypeOf<T>();
  detail::MarkRegistered(info);
  TypeBuilder<T> builder(info);
  reflect(builder);
  return true;
}

/// Registers the names of enum E under `name` (REFLECT_ENUM).
template <class E>
bool RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
  std::vector<std::pair<std::string, int64_t>> numbers;
  for (auto& [valueName, value] : values) numbers.emplace_back(std::move(valueName), static_cast<int64_t>(value));
  detail::AddEnum(std::type_index(typeid(E)), std::move(name), std::move(numbers));
  return true;
}

}  // namespace Engine

#define RS_CONCAT_INNER(a, b) a##b
#define RS_CONCAT(a, b) RS_CONCAT_INNER(a, b)

/// Declares the reflection block inside a class body.
#define REFLECTED(Type) static void Reflect(::Engine::TypeBuilder<Type>& type)

/// Registers Type at start-up and opens its reflection block (the body follows the macro).
#define REFLECT_TYPE(Type)                                                                                \
  [[maybe_unused]] static const bool RS_CONCAT(rsReflected_, __LINE__) =                                  \
      ::Engine::RegisterType<Type>(&Type::Reflect);                                                       \
  void Type::Reflect([[maybe_unused]] ::Engine::TypeBuilder<Type>& type)

/// Registers the names of an enum: REFLECT_ENUM(GunState, {{"Idle", GunState::Idle}, ...});
#define REFLECT_ENUM(Enum, ...)                                                                              \
  [[maybe_unused]] static const bool RS_CONCAT(rsReflectedEnum_, __LINE__) = ::Engine::RegisterEnum<Enum>( \
      ::Engine::DottedTypeName<Enum>(), std::vector<std::pair<std::string, Enum>> __VA_ARGS__)
