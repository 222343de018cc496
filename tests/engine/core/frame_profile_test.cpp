// The frame profile: the time of each phase of a frame is counted in that phase, whether components or
// engine subsystems spend it.

#include "engine/core/frame_profile.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/type_builder.h"
#include "engine/render/renderer.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {
namespace {

// Has to outweigh whatever the other phases of a nearly empty frame take, since the test expects
// the spinning phase to be the longest.
constexpr double SPIN_SECONDS = 0.01;

// Waits by reading the steady clock, so at least SPIN_SECONDS of measured time have passed on
// return. That is what lets the test use the constant as a lower bound.
void Spin() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(SPIN_SECONDS);
  while (std::chrono::steady_clock::now() < end) {
  }
}

class SpinningScript : public Component {
 public:
  int spins = 0;
  void Update() override {
    Spin();
    ++spins;
  }
  REFLECTED(SpinningScript);
};
REFLECT_TYPE(SpinningScript) { type.Field("spins", &SpinningScript::spins); }

/// Spends its time in the hook of the frame where that phase's subsystems run.
template <FramePhase PHASE>
class SpinningSubsystem : public Subsystem {
 public:
  // The hooks of the other phases do nothing, so one instantiation spends time in a single phase
  // only.
  void FixedStep() override {
    if (PHASE == FramePhase::Physics) Spin();
  }
  void BeforeUpdate() override {
    if (PHASE == FramePhase::Ui) Spin();
  }
  void Render() override {
    if (PHASE == FramePhase::Render) Spin();
  }
};

// Each instantiation is a type of its own, so typeid gives every phase a separate entry.
template <FramePhase PHASE>
void AddSpinningSubsystem(World& world) {
  FrameProfiler::SetPhase(typeid(SpinningSubsystem<PHASE>), PHASE);
  world.GetSubsystem<SpinningSubsystem<PHASE>>();
}

struct Case {
  const char* name;
  const char* what;
  FramePhase phase;
  // A plain function pointer, so a case can pass a lambda without captures or a function
  // template's instance.
  void (*arrange)(World& world);
};

class FrameProfileTest : public WorldTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FrameProfileTest, TheTimeOfAPhaseIsCountedInIt) {
  const Case& c = GetParam();
  c.arrange(*world);
  Frames(2, 0.02f);  // every frame has a fixed step
  const FrameProfile& profile = FrameProfiler::Last();
  // Spin never returns early, so this bound holds on a slow machine too.
  EXPECT_GE(profile.Of(c.phase), SPIN_SECONDS) << c.what;
  double phases = 0;
  for (size_t phase = 0; phase < FrameProfile::PHASES; ++phase) {
    phases += profile.seconds[phase];
    // Time booked to the wrong phase, or to two phases at once, would make another phase as long
    // as this one.
    if (static_cast<FramePhase>(phase) != c.phase) {
      EXPECT_LT(profile.seconds[phase], profile.Of(c.phase)) << c.what;
    }
  }
  // The total may exceed the sum, as a frame also spends time between phases, but time counted
  // twice could push the sum above it.
  EXPECT_GE(profile.totalSeconds, phases);
}

// The last case draws from within the renderer and still expects Ui: the overlay pass's time has
// to be taken out of the renderer's own phase.
INSTANTIATE_TEST_SUITE_P(
    Phases, FrameProfileTest,
    ::testing::Values(
        Case{"ComponentUpdate", "a component's Update", FramePhase::Scripts,
             [](World&) { GameObject::Create("Script")->AddComponent<SpinningScript>(); }},
        Case{"PhysicsSubsystem", "a physics subsystem's fixed step", FramePhase::Physics,
             AddSpinningSubsystem<FramePhase::Physics>},
        Case{"UiSubsystem", "a UI subsystem's input step", FramePhase::Ui, AddSpinningSubsystem<FramePhase::Ui>},
        Case{"DrawingSubsystem", "a drawing subsystem", FramePhase::Render, AddSpinningSubsystem<FramePhase::Render>},
        Case{"CanvasPassOfTheRenderer", "a pass of the renderer's that draws canvases", FramePhase::Ui,
             [](World& w) { w.GetSubsystem<Renderer>().AddOverlayPass([](const RenderContext&) { Spin(); }); }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Engine::Testing
