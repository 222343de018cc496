/*
 * Suspends coroutines on timed waits and resumes them once those waits are over. Each co_await
 * goes through await_transform, which stores the wait in the promise and suspends. Tick compares
 * that record with the clocks it is given and, when the wait has ended, calls ResumeNow to run the
 * body on to its next wait. A nested routine is owned by its parent's promise and ticked through
 * it.
 */
#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

// Stamps the current frame and fixed step, because Tick demands a strictly higher count:
// WaitForSeconds{0} begun in frame 600 is ready in frame 601 at the earliest.
RoutineWait Suspended(RoutineWait::Kind kind) {
  RoutineWait wait;
  wait.kind = kind;
  wait.suspendedFrame = Time::FrameCount();
  wait.suspendedFixedStep = Time::FixedStepCount();
  return wait;
}

}  // namespace

Coro::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = Suspended(RoutineWait::Kind::GameTime);
  wait.until = Time::TimeAsDouble() + w.seconds;
  return {};
}

Coro::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = Suspended(RoutineWait::Kind::RealTime);
  wait.until = Time::RealtimeSinceStartup() + w.seconds;
  return {};
}

Coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Suspended(RoutineWait::Kind::Frame);
  return {};
}

Coro::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) {
  wait = Suspended(RoutineWait::Kind::FixedStep);
  return {};
}

Coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Suspended(RoutineWait::Kind::Until);
  wait.predicate = std::move(w.predicate);
  return {};
}

Coro::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
  wait = Suspended(RoutineWait::Kind::Child);
  child = std::make_unique<Routine>(std::move(nested));
  RoutineClock clock{Time::TimeAsDouble(), Time::RealtimeSinceStartup(), Time::FrameCount(), Time::FixedStepCount()};
  child->Begin(clock);
  return {};
}

void Routine::ResumeNow() {
  auto& promise = handle.promise();
  // Cleared before resuming, since the body writes its next wait into this same record while it
  // runs.
  promise.wait = RoutineWait{};
  handle.resume();
  if (promise.error) {
    try {
      // An escaped exception has already taken the coroutine to its final suspend, so Done() holds
      // and Tick reports it as finished.
      std::rethrow_exception(std::exchange(promise.error, nullptr));
    } catch (const std::exception& e) {
      Log::Error("routine stopped by an exception: {}", e.what());
    } catch (...) {
      Log::Error("routine stopped by an unknown exception");
    }
  }
}

void Routine::Begin(const RoutineClock&) {
  if (handle && !handle.done()) ResumeNow();
}

bool Routine::Tick(const RoutineClock& clock) {
  if (Done()) return false;
  auto& promise = handle.promise();
  const RoutineWait& wait = promise.wait;
  using Kind = RoutineWait::Kind;
  // Waits on fixed steps resume only in the phase after a fixed step; every other wait only in the
  // frame's routine phase.
  if ((wait.kind == Kind::FixedStep) != clock.fixedPhase && wait.kind != Kind::Child) return true;
  bool ready = false;
  switch (wait.kind) {
    case Kind::None: ready = true; break;
    case Kind::GameTime: ready = clock.frame > wait.suspendedFrame && clock.gameTime >= wait.until; break;
    case Kind::RealTime: ready = clock.frame > wait.suspendedFrame && clock.realTime >= wait.until; break;
    case Kind::Frame: ready = clock.frame > wait.suspendedFrame; break;
    case Kind::FixedStep: ready = clock.fixedStep > wait.suspendedFixedStep; break;
    case Kind::Until: ready = clock.frame > wait.suspendedFrame && wait.predicate && wait.predicate(); break;
    // Exempt from the phase test above, because the nested routine's own wait decides which phase
    // may resume it.
    case Kind::Child: ready = !promise.child || !promise.child->Tick(clock); break;
  }
  if (!ready) return true;
  // Must come before resuming: the body may await another routine, and a later reset would destroy
  // that new child.
  promise.child.reset();
  ResumeNow();
  return !handle.done();
}

}  // namespace Engine
