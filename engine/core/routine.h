#pragma once
// Timed routines as C++20 coroutines. A member function returning Routine can co_await:
//   WaitForSeconds{s}          s seconds of scaled game time
//   WaitForSecondsRealtime{s}  s seconds of real (unscaled) time
//   NextFrame{}                the routine phase of the next frame
//   WaitForFixedUpdate{}       the end of the next fixed step (after physics)
//   WaitUntil{predicate}       the first routine phase where predicate() is true
//   another Routine            until that routine has finished
// Start one with Component::StartRoutine; it runs at once up to its first wait. Every wait resumes no
// earlier than the next frame.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/coroutine.h"

namespace Engine {

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class Routine;

/// What a suspended routine waits for; read by the scheduler.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, Frame, FixedStep, Until, Child } kind = Kind::None;
  double until = 0;          ///< GameTime / RealTime: resume when the clock reaches this
  int64_t suspendedFrame = 0;
  int64_t suspendedFixedStep = 0;
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::unique_ptr<Routine> child;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Coro::coroutine_handle<promise_type>::from_promise(*this)); }
    Coro::suspend_always initial_suspend() noexcept { return {}; }
    Coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    Coro::suspend_always await_transform(WaitForSeconds w);
    Coro::suspend_always await_transform(WaitForSecondsRealtime w);
    Coro::suspend_always await_transform(NextFrame);
    Coro::suspend_always await_transform(WaitForFixedUpdate);
    Coro::suspend_always await_transform(WaitUntil w);
    Coro::suspend_always await_transform(Routine&& nested);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return !handle || handle.done(); }
  /// Resumes the routine (or the routine it waits for) if its wait is over. Returns true while it runs.
  bool Tick(const struct RoutineClock& clock);
  /// Runs the routine up to its first wait.
  void Begin(const struct RoutineClock& clock);

 private:
  explicit Routine(Coro::coroutine_handle<promise_type> h) : handle(h) {}
  void Destroy() {
    if (handle) handle.destroy();
    handle = {};
  }
  void ResumeNow();

  Coro::coroutine_handle<promise_type> handle;
};

/// The clocks a routine's waits are measured on.
struct RoutineClock {
  double gameTime = 0;
  double realTime = 0;
  int64_t frame = 0;
  int64_t fixedStep = 0;
  bool fixedPhase = false;  ///< true while the scheduler runs right after a fixed step
};

/// Identifies a started routine; zero means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace Engine
