#pragma once
// Tween: a handle to one running tween. Tweens live in the world's TweenManager; the handle is a slot and
// a generation, so a handle to a tween that has finished or been killed (or that belongs to an earlier
// world) is harmless: its setters do nothing and it reports itself inactive.
//
// Settings are meant to be chained right after the tween is made; they are read when the tween starts,
// at its first step after the delay, which is also when the start value is taken from the target.

#include <cstdint>
#include <string>

#include "engine/core/inline_function.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace Engine {

class AnimationCurve;

enum class LoopType : uint8_t {
  Restart,  ///< each loop starts again from the start value
  Yoyo,     ///< every second loop plays backwards
};

enum class RotateMode : uint8_t {
  Shortest,   ///< to the target orientation along the shortest arc
  Beyond360,  ///< the Euler angles are interpolated as numbers: 0 to 720 turns twice
};

/// A callback given to a tween (an on-complete, an accessor): held inside the tween, never on the heap, so
/// that tweens started every frame cost no allocation. Captures up to 48 bytes; a larger capture does not
/// compile (capture a pointer to the state instead).
template <class Signature>
using TweenCallback = InlineFunction<Signature, 48>;

namespace detail {
struct TweenRecord;
struct TweenActions;
}  // namespace detail

class Tween {
 public:
  Tween() = default;

  Tween SetEase(Ease ease) const;
  /// A keyframed ease; the curve maps normalised time 0..1 to progress (usually 0 to 1).
  Tween SetEase(const AnimationCurve& curve) const;
  Tween SetDelay(float seconds) const;
  /// Plays `loops` times in all; -1 (any negative) loops forever, 0 plays once.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  /// Reads the duration given at creation as a speed: units per second (degrees per second for rotations).
  Tween SetSpeedBased(bool value = true) const;
  /// The end value is an offset from the start value (for rotations: Euler angles added to the start).
  Tween SetRelative(bool value = true) const;
  /// Rounds the values written to whole numbers. Off by default.
  Tween SetSnapping(bool value = true) const;
  /// Runs on real time (Time::UnscaledDeltaTime) instead of scaled game time.
  Tween SetUnscaledTime(bool value = true) const;
  /// Registers the tween under an id for Tweens::KillById.
  Tween SetId(std::string id) const;
  Tween SetId(Ref<Object> id) const;
  /// Binds a target-less tween (Float, To) to an object: it stops with it and is killed by target.
  Tween SetTarget(Ref<Object> target) const;
  /// Runs after every step that wrote a value, also the last one.
  Tween OnUpdate(TweenCallback<void()> action) const;
  /// Runs once when the tween ends normally or is completed by a kill; never when its target is gone.
  Tween OnComplete(TweenCallback<void()> action) const;

  /// Not yet completed or killed (also while in its delay or paused).
  bool IsActive() const;
  /// Active, past its delay and not paused.
  bool IsPlaying() const;
  /// Seconds of one loop; for speed-based tweens known only once started. 0 for an inactive handle.
  float Duration() const;
  /// Seconds into the current loop.
  float Elapsed() const;
  int CompletedLoops() const;
  void Pause() const;
  void Play() const;
  /// Stops the tween. With `complete` it first jumps to its end value and runs its on-complete.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }

  explicit operator bool() const { return IsActive(); }
  friend bool operator==(Tween, Tween) = default;

 private:
  friend class TweenManager;
  Tween(uint32_t slotIndex, uint32_t generationNumber) : slot(slotIndex), generation(generationNumber) {}
  detail::TweenRecord* Record() const;
  detail::TweenActions* Actions() const;

  uint32_t slot = 0;
  uint32_t generation = 0;
};

}  // namespace Engine
