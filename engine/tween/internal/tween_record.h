#pragma once
// What the TweenManager keeps per tween: a small record of numbers that every step walks, and the actions
// (callbacks, accessors, id, curve) beside it, touched only when a tween uses them. Game code starts
// tweens through tweens.h.

#include <cstdint>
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
#include "engine/tween/tween_value.h"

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
  TweenCallback<void()> onUpdate;
  TweenCallback<void()> onComplete;
  TweenGetter get;
  TweenSetter set;
  TweenCallback<void(float)> onValue;
  std::shared_ptr<const AnimationCurve> curve;
  std::string id;
  ObjectId idObject;
};

}  // namespace detail
}  // namespace Engine
