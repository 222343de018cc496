#pragma once
// How the value tweens of tweens.h (To, for floats, vectors, rotations and colours) keep their value in
// the four numbers every tween record has.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/inline_function.h"

namespace Engine::detail {

/// How a Value tween's vec4 storage is read: which components count, and whether it is a rotation.
enum class TweenValueType : uint8_t { Float, Vec2, Vec3, Vec4, Quat, Color };

template <class T>
struct TweenValueOf;
template <>
struct TweenValueOf<float> {
  static constexpr TweenValueType type = TweenValueType::Float;
  static glm::vec4 To(float v) { return {v, 0, 0, 0}; }
  static float From(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenValueOf<glm::vec2> {
  static constexpr TweenValueType type = TweenValueType::Vec2;
  static glm::vec4 To(const glm::vec2& v) { return {v, 0, 0}; }
  static glm::vec2 From(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValueOf<glm::vec3> {
  static constexpr TweenValueType type = TweenValueType::Vec3;
  static glm::vec4 To(const glm::vec3& v) { return {v, 0}; }
  static glm::vec3 From(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValueOf<glm::vec4> {
  static constexpr TweenValueType type = TweenValueType::Vec4;
  static glm::vec4 To(const glm::vec4& v) { return v; }
  static glm::vec4 From(const glm::vec4& v) { return v; }
};
template <>
struct TweenValueOf<glm::quat> {
  static constexpr TweenValueType type = TweenValueType::Quat;
  static glm::vec4 To(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  static glm::quat From(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};
template <>
struct TweenValueOf<Color> {
  static constexpr TweenValueType type = TweenValueType::Color;
  static glm::vec4 To(const Color& c) { return c.ToVec4(); }
  static Color From(const glm::vec4& v) { return Color::FromVec4(v); }
};

/// A value tween's accessors as the manager keeps them: roomy enough for a tween callback (48 bytes of
/// captures) wrapped to read and write the value as a vec4.
using TweenGetter = InlineFunction<glm::vec4(), 64>;
using TweenSetter = InlineFunction<void(const glm::vec4&), 64>;

/// Wraps accessors of a T (empty ones stay empty) into the vec4 form.
template <class T, class Get>
TweenGetter VectorGetter(Get get) {
  if (!get) return {};
  return [get = std::move(get)] { return TweenValueOf<T>::To(get()); };
}
template <class T, class Set>
TweenSetter VectorSetter(Set set) {
  if (!set) return {};
  return [set = std::move(set)](const glm::vec4& v) { set(TweenValueOf<T>::From(v)); };
}

}  // namespace Engine::detail
