/*
 * Adds up the seconds each phase takes while a frame runs and publishes them as a separate copy
 * once it ends. BeginFrame clears the running record and notes the allocation count, Add and
 * Reassign change that record, and EndFrame copies it to what Last returns. The table from
 * subsystem to phase is kept apart, so Reset leaves it as it is.
 */
#include "engine/core/frame_profile.h"

#include <unordered_map>

#include "engine/core/allocation_count.h"

namespace Engine {

namespace {

struct Profiles {
  FrameProfile current;
  FrameProfile last;
  long allocationsAtStart = 0;
};

Profiles& State() {
  static Profiles profiles;
  return profiles;
}

// Built on first use, so that SetPhase can run while statics in other files are still being
// initialised.
std::unordered_map<std::type_index, FramePhase>& Phases() {
  static std::unordered_map<std::type_index, FramePhase> phases;
  return phases;
}

}  // namespace

double FrameProfile::OtherSeconds() const {
  double phases = 0;
  for (double part : seconds) phases += part;
  // Held at zero: a total of 0.010 with phases adding up to 0.011 gives 0, not -0.001.
  return totalSeconds > phases ? totalSeconds - phases : 0;
}

const FrameProfile& FrameProfiler::Last() { return State().last; }

// The constant result lets a static variable's initialiser make the call; a second call for the
// same type replaces its phase.
bool FrameProfiler::SetPhase(std::type_index subsystem, FramePhase phase) {
  Phases()[subsystem] = phase;
  return true;
}

FramePhase FrameProfiler::PhaseOf(std::type_index subsystem) {
  const auto& phases = Phases();
  const auto found = phases.find(subsystem);
  return found == phases.end() ? FramePhase::Scripts : found->second;
}

void FrameProfiler::Reassign(FramePhase from, FramePhase to, double seconds) {
  // Called inside the hook that spent the time, before the world adds that hook's time to `from`: the
  // phase may stand below zero until then.
  FrameProfile& current = State().current;
  current.Of(from) -= seconds;
  current.Of(to) += seconds;
}

void FrameProfiler::BeginFrame() {
  Profiles& profiles = State();
  profiles.current = {};
  profiles.allocationsAtStart = AllocationCount();
}

void FrameProfiler::Add(FramePhase phase, double seconds) { State().current.Of(phase) += seconds; }

void FrameProfiler::EndFrame(double totalSeconds) {
  Profiles& profiles = State();
  profiles.current.totalSeconds = totalSeconds;
  profiles.current.allocations = AllocationCount() - profiles.allocationsAtStart;
  profiles.last = profiles.current;
}

void FrameProfiler::Reset() { State() = {}; }

}  // namespace Engine
