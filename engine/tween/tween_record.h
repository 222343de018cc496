#pragma once
// What the TweenManager keeps per tween: a small record of numbers that every step walks, and the actions
// (callbacks, accessors, id, curve) beside it, touched only when a tween uses them. Engine-internal; game
// code starts tweens through tweens.h.

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace Engine {

class AnimationCurve;

namespace detail {

enum class TweenKind : uint8_t {
  Position,       ///< whole position; end in `end`
  PositionAxis,   ///< one coordinate (`axis`); values in x
  Rotation,       ///< to Euler angles the shortest way; end angles in `end` until the start, then a quaternion
  RotationEuler,  ///< Euler angles interpolated as numbers, so turns beyond 360 degrees are kept
  Scale,          ///< local scale
  PunchScale,     ///< local scale + punch vector (`end`) x PunchWave
  PunchPosition,  ///< local position + punch vector x PunchWave
  Jump,           ///< straight line to `end` plus hops of `height` on y
  Value,          ///< any lerpable value through the actions' accessors
  Alpha,          ///< the alpha of a colour through the accessors; values in x
  Float,          ///< a number handed to the actions' onValue; values in x
};

/// How a Value tween's vec4 storage is read: which components count, and whether it is a rotation.
enum class TweenValueType : uint8_t { Float, Vec2, Vec3, Vec4, Quat, Color };

enum class TweenStatus : uint8_t {
  Waiting,  ///< created, or in its delay; start value not taken yet
  Playing,
  Done,  ///< completed or killed; the slot is freed at the next compaction
};

struct TweenRecord {
  ObjectId target;  ///< zero: no target; otherwise the tween stops once this object is gone
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  float duration = 0;  ///< seconds of one loop (speed-based: units or degrees per second until the start)
  float delay = 0;     ///< seconds still to wait before the start
  float time = 0;      ///< seconds into the current loop
  float vibrato = 0;   ///< punch: oscillations per second
  float elasticity = 0;
  float height = 0;   ///< jump height
  int32_t count = 0;  ///< jump: hops; punch: half-swings (from the start)
  int32_t loops = 1;  ///< plays in all; -1 forever
  int32_t loopsDone = 0;
  uint32_t slot = 0;
  TweenKind kind = TweenKind::Float;
  TweenValueType valueType = TweenValueType::Float;
  Ease ease = Ease::Unset;
  LoopType loopType = LoopType::Restart;
  uint8_t axis = 0;
  TweenStatus status = TweenStatus::Waiting;
  bool local = true;
  bool relative = false;
  bool speedBased = false;
  bool snapping = false;
  bool unscaled = false;
  bool paused = false;
  bool clampUnit = false;  ///< fill amounts stay in 0..1
  bool hasUpdate = false;  ///< an on-update is set; kept here so that a step need not look at the actions
};

struct TweenActions {
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::function<glm::vec4()> get;
  std::function<void(const glm::vec4&)> set;
  std::function<void(float)> onValue;
  std::shared_ptr<const AnimationCurve> curve;
  std::string id;
  ObjectId idObject;
};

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

}  // namespace detail
}  // namespace Engine
