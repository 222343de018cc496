#pragma once
// Where a frame's time goes, measured by the world with the steady clock as it steps, for the developer
// profiler. Each engine subsystem counts in the phase its file names (SetPhase); component hooks,
// routines and delayed calls count as scripts.

#include <array>
#include <cstddef>
#include <typeindex>

namespace Engine {

/// Scripts: component hooks, routines, delayed calls, tweens and animators. Physics: the fixed steps'
/// simulation with its contact calls. Ui: input events, the canvases, the developer overlay. Render:
/// cameras and drawing the scene.
enum class FramePhase { Scripts, Physics, Ui, Render };

struct FrameProfile {
  static constexpr size_t PHASES = 4;
  std::array<double, PHASES> seconds{};
  /// The whole frame: the phases, scene loads and the end-of-frame flush.
  double totalSeconds = 0;
  /// Heap allocations during the frame; 0 where they are not counted (AllocationsCounted()).
  long allocations = 0;

  double Of(FramePhase phase) const { return seconds[static_cast<size_t>(phase)]; }
  double& Of(FramePhase phase) { return seconds[static_cast<size_t>(phase)]; }
  /// What no phase holds: scene loads and the end-of-frame flush.
  double OtherSeconds() const;
};

class FrameProfiler {
 public:
  /// The last frame the running world finished; all zero before its first.
  static const FrameProfile& Last();
  /// Makes the hooks of the subsystem class `subsystem` count in `phase`; for a static beside the class.
  static bool SetPhase(std::type_index subsystem, FramePhase phase);
  /// Scripts unless SetPhase said otherwise.
  static FramePhase PhaseOf(std::type_index subsystem);
  /// Moves `seconds` that the hook being run spends from `from` (the hook's phase) to `to`, for a hook
  /// that does another phase's work (the renderer drawing the UI canvases).
  static void Reassign(FramePhase from, FramePhase to, double seconds);

  // The world's, as it steps.
  static void BeginFrame();
  static void Add(FramePhase phase, double seconds);
  static void EndFrame(double totalSeconds);
  /// A new world starts with no last frame.
  static void Reset();
};

}  // namespace Engine
