/*
 * Turns calls from game code into a TweenRecord, plus TweenActions where accessors or callbacks
 * are involved, and hands them to the world's TweenManager, whose Add returns the handle.
 * Transform tweens pass through OnTransform and targeted accessor tweens through Accessed; both
 * check the target first and return a default Tween after a warning if it is gone. Apart from
 * Float, the functions here fill in only the end value, since the start is taken later. Stopping
 * and querying go through Existing instead, so they have nothing to do when there is no manager.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/internal/tween_manager.h"

namespace Engine::Tweens {

using Engine::detail::TweenActions;
using Engine::detail::TweenKind;
using Engine::detail::TweenRecord;
using Engine::detail::TweenValueType;

namespace {

// For the paths that start a tween: World::Current() is called without asking World::Exists(), so
// a world must be there.
TweenManager& Manager() { return World::Current().GetSubsystem<TweenManager>(); }
// Null when there is no world or the world has no manager yet, so callers test the result. The
// Exists() test must come before Current().
TweenManager* Existing() { return World::Exists() ? World::Current().FindSubsystem<TweenManager>() : nullptr; }

// A negative duration becomes 0, so -2 is stored as 0. Fields not set here or by the caller keep
// the record's defaults, such as one loop and local space.
TweenRecord MakeRecord(TweenKind kind, float duration) {
  TweenRecord r;
  r.kind = kind;
  r.duration = std::max(duration, 0.0f);
  return r;
}

// Common last step of the transform tweens. The record keeps the target's id rather than the
// pointer, so the tween does not hold on to an object that may be destroyed while it runs. The
// empty actions are enough because the kind and the numbers in the record describe the motion.
Tween OnTransform(const char* what, Ref<Transform> target, TweenRecord r) {
  Transform* transform = target.Get();
  if (!transform) {
    Log::Warning("{}: the target transform is missing or destroyed; no tween started", what);
    return {};
  }
  r.target = transform->GetId();
  return Manager().Add(r, {});
}

Tween Whole(const char* what, Ref<Transform> target, TweenKind kind, bool local, const glm::vec3& end, float duration) {
  TweenRecord r = MakeRecord(kind, duration);
  r.local = local;
  r.end = glm::vec4(end, 0);
  return OnTransform(what, target, r);
}

// The end value goes into x whichever coordinate moves: MoveY to 5 stores axis 1 and end.x 5, not
// end.y.
Tween Axis(const char* what, Ref<Transform> target, bool local, uint8_t axis, float end, float duration) {
  TweenRecord r = MakeRecord(TweenKind::PositionAxis, duration);
  r.local = local;
  r.axis = axis;
  r.end.x = end;
  return OnTransform(what, target, r);
}

// `local` keeps its default of true, as punches work on local values. The number of half-swings is
// not worked out here: count stays 0 until the start. An elasticity of 1.5 is stored as 1.
Tween Punch(const char* what, Ref<Transform> target, TweenKind kind, const glm::vec3& punch, float duration,
            const PunchSettings& settings) {
  TweenRecord r = MakeRecord(kind, duration);
  r.end = glm::vec4(punch, 0);
  r.vibrato = settings.vibrato;
  r.elasticity = std::clamp(settings.elasticity, 0.0f, 1.0f);
  return OnTransform(what, target, r);
}

Tween JumpTo(const char* what, Ref<Transform> target, bool local, const glm::vec3& end, float duration,
             const JumpSettings& settings) {
  TweenRecord r = MakeRecord(TweenKind::Jump, duration);
  r.local = local;
  r.end = glm::vec4(end, 0);
  r.height = settings.height;
  // JumpArc is flat for fewer than one hop, so 0 or a negative number is raised to 1 to keep a
  // visible arc.
  r.count = std::max(settings.hops, 1);
  return OnTransform(what, target, r);
}

// Takes the actions by rvalue reference and moves them only into Add, so a refused call leaves
// them with the caller. The target is tested before the accessors, so one call logs at most one
// warning.
Tween Accessed(const char* what, Ref<Object> target, TweenRecord r, TweenActions&& actions) {
  Object* object = target.Get();
  if (!object) {
    Log::Warning("{}: the target is missing or destroyed; no tween started", what);
    return {};
  }
  // VectorGetter and VectorSetter keep an empty callback empty, which is why a missing accessor
  // still shows up here after wrapping.
  if (!actions.get || !actions.set) {
    Log::Warning("{}: a getter and a setter are needed; no tween started", what);
    return {};
  }
  r.target = object->GetId();
  return Manager().Add(r, std::move(actions));
}

}  // namespace

Tween Move(Ref<Transform> target, const glm::vec3& end, float duration) {
  return Whole("Move", target, TweenKind::Position, false, end, duration);
}
Tween LocalMove(Ref<Transform> target, const glm::vec3& end, float duration) {
  return Whole("LocalMove", target, TweenKind::Position, true, end, duration);
}
Tween MoveX(Ref<Transform> target, float end, float duration) { return Axis("MoveX", target, false, 0, end, duration); }
Tween MoveY(Ref<Transform> target, float end, float duration) { return Axis("MoveY", target, false, 1, end, duration); }
Tween MoveZ(Ref<Transform> target, float end, float duration) { return Axis("MoveZ", target, false, 2, end, duration); }
Tween LocalMoveX(Ref<Transform> target, float end, float duration) {
  return Axis("LocalMoveX", target, true, 0, end, duration);
}
Tween LocalMoveY(Ref<Transform> target, float end, float duration) {
  return Axis("LocalMoveY", target, true, 1, end, duration);
}
Tween LocalMoveZ(Ref<Transform> target, float end, float duration) {
  return Axis("LocalMoveZ", target, true, 2, end, duration);
}

// Both modes store the angles in degrees; only the kind differs. From y = 0 to y = 270, Shortest
// turns 90 degrees backwards, while the Euler kind counts up through 270.
Tween Rotate(Ref<Transform> target, const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
  return Whole("Rotate", target, mode == RotateMode::Shortest ? TweenKind::Rotation : TweenKind::RotationEuler, false,
               endEulerDegrees, duration);
}
Tween LocalRotate(Ref<Transform> target, const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
  return Whole("LocalRotate", target, mode == RotateMode::Shortest ? TweenKind::Rotation : TweenKind::RotationEuler,
               true, endEulerDegrees, duration);
}

Tween Scale(Ref<Transform> target, const glm::vec3& end, float duration) {
  return Whole("Scale", target, TweenKind::Scale, true, end, duration);
}
// The single number is spread over the three axes: 2 becomes (2, 2, 2).
Tween Scale(Ref<Transform> target, float uniformEnd, float duration) {
  return Whole("Scale", target, TweenKind::Scale, true, glm::vec3(uniformEnd), duration);
}

Tween PunchScale(Ref<Transform> target, const glm::vec3& punch, float duration, PunchSettings settings) {
  return Punch("PunchScale", target, TweenKind::PunchScale, punch, duration, settings);
}
Tween PunchPosition(Ref<Transform> target, const glm::vec3& punch, float duration, PunchSettings settings) {
  return Punch("PunchPosition", target, TweenKind::PunchPosition, punch, duration, settings);
}

Tween Jump(Ref<Transform> target, const glm::vec3& end, float duration, JumpSettings settings) {
  return JumpTo("Jump", target, false, end, duration, settings);
}
Tween LocalJump(Ref<Transform> target, const glm::vec3& end, float duration, JumpSettings settings) {
  return JumpTo("LocalJump", target, true, end, duration, settings);
}

// Inside Engine::Tweens a plain `detail` means Tweens::detail, where MakeValue lives; the wrappers
// need the full Engine::detail name.
Tween ColorTo(Ref<Object> target, TweenCallback<Color()> get, TweenCallback<void(const Color&)> set, const Color& end,
              float duration) {
  return detail::MakeValue(target.Id(), true, TweenValueType::Color, end.ToVec4(), duration,
                           Engine::detail::VectorGetter<Color>(std::move(get)),
                           Engine::detail::VectorSetter<Color>(std::move(set)));
}

// The accessors still carry a whole Color, but the end value is a lone number in x. The Alpha kind
// tells the manager to read it that way, so this builds its own record instead of using MakeValue.
Tween AlphaTo(Ref<Object> target, TweenCallback<Color()> get, TweenCallback<void(const Color&)> set, float end,
              float duration) {
  TweenRecord r = MakeRecord(TweenKind::Alpha, duration);
  r.end.x = end;
  TweenActions actions;
  actions.get = Engine::detail::VectorGetter<Color>(std::move(get));
  actions.set = Engine::detail::VectorSetter<Color>(std::move(set));
  return Accessed("AlphaTo", target, r, std::move(actions));
}

Tween FillTo(Ref<Object> target, TweenCallback<float()> get, TweenCallback<void(float)> set, float end,
             float duration) {
  Tween tween = detail::MakeValue(target.Id(), true, TweenValueType::Float, glm::vec4(end, 0, 0, 0), duration,
                                  Engine::detail::VectorGetter<float>(std::move(get)),
                                  Engine::detail::VectorSetter<float>(std::move(set)));
  // MakeValue has no parameter for the clamp, so it is set on the record after the tween is added.
  // FindRecord gives null for the inert handle of a refused tween, hence the test.
  if (TweenRecord* r = Manager().FindRecord(tween)) r->clampUnit = true;
  return tween;
}

// The one tween here whose start is known at the call, so it is stored at once. It has no target
// to check and goes straight to Add.
Tween Float(float from, float to, float duration, TweenCallback<void(float)> onValue) {
  TweenRecord r = MakeRecord(TweenKind::Float, duration);
  r.start.x = from;
  r.end.x = to;
  TweenActions actions;
  actions.onValue = std::move(onValue);
  return Manager().Add(r, std::move(actions));
}

// needsTarget separates a tween that wants no target from one whose target is missing; the id
// alone could not, being empty in both cases. When it is true, the id is looked up again so that
// Accessed can check the object and the accessors. When it is false, `target` is ignored and the
// accessors are checked here.
Tween detail::MakeValue(ObjectId target, bool needsTarget, TweenValueType type, const glm::vec4& end, float duration,
                        Engine::detail::TweenGetter get, Engine::detail::TweenSetter set) {
  TweenRecord r = MakeRecord(TweenKind::Value, duration);
  r.valueType = type;
  r.end = end;
  TweenActions actions;
  actions.get = std::move(get);
  actions.set = std::move(set);
  if (needsTarget) return Accessed("To", Ref<Object>(ObjectRegistry::Get(target)), r, std::move(actions));
  if (!actions.get || !actions.set) {
    Log::Warning("To: a getter and a setter are needed; no tween started");
    return {};
  }
  return Manager().Add(r, std::move(actions));
}

// Passes on the id without resolving the object. Returns 0 when no manager exists, so stopping
// tweens is harmless before the first one or without a world.
int Kill(Ref<Object> target, bool complete) {
  TweenManager* manager = Existing();
  return manager ? manager->Kill(target.Id(), complete) : 0;
}

int KillById(std::string_view id, bool complete) {
  TweenManager* manager = Existing();
  return manager ? manager->KillById(id, complete) : 0;
}

int KillById(Ref<Object> id, bool complete) {
  TweenManager* manager = Existing();
  return manager ? manager->KillById(id.Id(), complete) : 0;
}

int KillAll(bool complete) {
  TweenManager* manager = Existing();
  return manager ? manager->KillAll(complete) : 0;
}

// The null test comes first, so without a manager the answer is false.
bool IsTweening(Ref<Object> target) {
  TweenManager* manager = Existing();
  return manager && manager->IsTweening(target.Id());
}

}  // namespace Engine::Tweens
