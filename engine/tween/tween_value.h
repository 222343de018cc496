#pragma once
// How the value tweens of tweens.h (To, for floats, vectors, rotations and colours) keep their value in
// the four numbers every tween record has.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"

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

}  // namespace Engine::detail
