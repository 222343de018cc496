/*
 * Turns calls on a tween handle into edits of the record and actions that the manager holds for
 * it. Every call looks the tween up afresh, so a handle whose tween has ended finds nothing and
 * the setter changes nothing. Delay, relative and speed-based matter only up to the start and are
 * accepted only while the tween is waiting; ease, loops and snapping are read at each step and may
 * change midway.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <memory>

#include "engine/core/type_builder.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/internal/tween_manager.h"

namespace Engine {

REFLECT_ENUM(LoopType, {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
REFLECT_ENUM(RotateMode, {{"Shortest", RotateMode::Shortest}, {"Beyond360", RotateMode::Beyond360}});

using detail::TweenKind;
using detail::TweenStatus;

namespace {

// Asked anew on each call instead of kept, so that with no world or no manager the callers get
// null and do nothing.
TweenManager* Manager() { return World::Exists() ? World::Current().FindSubsystem<TweenManager>() : nullptr; }

}  // namespace

detail::TweenRecord* Tween::Record() const {
  TweenManager* manager = Manager();
  return manager ? manager->FindRecord(*this) : nullptr;
}

detail::TweenActions* Tween::Actions() const {
  TweenManager* manager = Manager();
  return manager ? manager->FindActions(*this) : nullptr;
}

Tween Tween::SetEase(Ease ease) const {
  if (auto* r = Record()) r->ease = ease;
  return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) const {
  if (auto* a = Actions()) {
    // The tween keeps its own copy, so the caller's curve may change or go away afterwards.
    a->curve = std::make_shared<const AnimationCurve>(curve);
    Record()->ease = Ease::Custom;
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (auto* r = Record(); r && r->status == TweenStatus::Waiting) r->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (auto* r = Record()) {
    // -5 becomes -1 and 0 becomes 1, so the manager can test `loops < 0` for forever and otherwise
    // count on at least one play.
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
  }
  return *this;
}

Tween Tween::SetSpeedBased(bool value) const {
  // At the start the speed is replaced by seconds in the same field, so a later change would
  // misread it.
  if (auto* r = Record(); r && r->status == TweenStatus::Waiting) r->speedBased = value;
  return *this;
}

Tween Tween::SetRelative(bool value) const {
  if (auto* r = Record(); r && r->status == TweenStatus::Waiting) r->relative = value;
  return *this;
}

Tween Tween::SetSnapping(bool value) const {
  if (auto* r = Record()) r->snapping = value;
  return *this;
}

Tween Tween::SetUnscaledTime(bool value) const {
  if (auto* r = Record()) r->unscaled = value;
  return *this;
}

Tween Tween::SetId(std::string id) const {
  if (auto* a = Actions()) a->id = std::move(id);
  return *this;
}

Tween Tween::SetId(Ref<Object> id) const {
  if (auto* a = Actions()) a->idObject = id.Id();
  return *this;
}

Tween Tween::SetTarget(Ref<Object> target) const {
  auto* r = Record();
  if (!r) return *this;
  // Transform tweens cast their target to a Transform; only tweens that work through accessors may rebind.
  const bool rebindable = r->kind == TweenKind::Value || r->kind == TweenKind::Alpha || r->kind == TweenKind::Float;
  // Where asserts are compiled out, the return below still leaves the tween as it was.
  assert(rebindable && "SetTarget is for tweens made without a transform");
  if (!rebindable) return *this;
  if (target) {
    r->target = target.Id();
  } else {
    // Bound to something already gone: it would outlive the object its callbacks reach.
    Kill(false);
  }
  return *this;
}

Tween Tween::OnUpdate(TweenCallback<void()> action) const {
  if (auto* a = Actions()) {
    // Read before the move, which may leave `action` empty.
    Record()->hasUpdate = static_cast<bool>(action);
    a->onUpdate = std::move(action);
  }
  return *this;
}

Tween Tween::OnComplete(TweenCallback<void()> action) const {
  if (auto* a = Actions()) a->onComplete = std::move(action);
  return *this;
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
  const auto* r = Record();
  return r && r->status == TweenStatus::Playing && !r->paused;
}

float Tween::Duration() const {
  const auto* r = Record();
  // Until the start, `duration` still holds a speed and not seconds.
  if (!r || (r->speedBased && r->status == TweenStatus::Waiting)) return 0;
  return r->duration;
}

float Tween::Elapsed() const {
  const auto* r = Record();
  return r ? r->time : 0;
}

int Tween::CompletedLoops() const {
  const auto* r = Record();
  return r ? r->loopsDone : 0;
}

void Tween::Pause() const {
  // The step skips paused tweens before it looks at their delay, so a pause holds the delay as
  // well.
  if (auto* r = Record()) r->paused = true;
}

void Tween::Play() const {
  if (auto* r = Record()) r->paused = false;
}

void Tween::Kill(bool complete) const {
  if (TweenManager* manager = Manager()) manager->KillOne(*this, complete);
}

}  // namespace Engine
