#pragma once
// Animator controllers as content: parameters, states that play clips, and the transitions between them.
// RuntimeAnimatorController is what an Animator plays: a plain AnimatorController, or an override
// controller that reuses one with some clips replaced.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/asset.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  ///< also the starting value of a trigger

  REFLECTED(AnimatorParameter);
};

/// If / IfNot test a bool or trigger (or any value against zero); Greater, Less, Equals and NotEqual
/// compare a float or int (a bool counts as 0 or 1) with `threshold`.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter{};
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;

  REFLECTED(AnimatorCondition);
};

/// Fires when every condition holds and, with `hasExitTime`, when the state's clip reaches `exitTime`
/// (normalised: 1 is the end of the clip; a looping state offers the exit point once per loop). Firing
/// consumes the triggers among its conditions. Transitions switch at once; clips are not cross-faded.
struct AnimatorTransition {
  std::string destination{};
  std::vector<AnimatorCondition> conditions{};
  bool hasExitTime = false;
  float exitTime = 1;
  /// For transitions from any state: whether it may restart the state it leads to.
  bool canTransitionToSelf = false;

  REFLECTED(AnimatorTransition);
};

/// Plays `clip` at `speed` times the animator's speed, also multiplied by the float parameter named by
/// `speedParameter` when one is given.
struct AnimatorState {
  std::string name{};
  Ref<AnimationClip> clip{};
  float speed = 1;
  std::string speedParameter{};
  std::vector<AnimatorTransition> transitions{};  ///< checked in order; the first that can fire does

  REFLECTED(AnimatorState);
};

class AnimatorController;

class RuntimeAnimatorController : public Asset {
 public:
  /// The controller whose states and parameters this plays; null when there is none (or a cycle).
  const AnimatorController* GetBaseController() const { return BaseController(0); }
  /// The clip that plays where the controller names `original`.
  AnimationClip* ResolveClip(AnimationClip* original) const { return ResolveClip(original, 0); }
  /// Grows whenever the controller (or one it builds on) changes in a way animators must re-read.
  uint64_t GetVersion() const { return Version(0); }
  /// Tells animators that play this controller to re-read it on their next update.
  void MarkChanged() { ++version; }

  REFLECTED(RuntimeAnimatorController);

 protected:
  /// Overrides may stack; `depth` stops a controller that (indirectly) builds on itself.
  static constexpr int MAX_DEPTH = 8;
  virtual const AnimatorController* BaseController(int depth) const = 0;
  virtual AnimationClip* ResolveClip(AnimationClip* original, int depth) const = 0;
  virtual uint64_t Version(int depth) const {
    (void)depth;
    return version;
  }

  friend class AnimatorOverrideController;

 private:
  uint64_t version = 0;
};

class AnimatorController final : public RuntimeAnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  ///< checked before the current state's own
  std::string defaultState;                             ///< empty: the first state

  const AnimatorState* FindState(std::string_view stateName) const;

  REFLECTED(AnimatorController);

 protected:
  const AnimatorController* BaseController(int) const override { return this; }
  AnimationClip* ResolveClip(AnimationClip* original, int) const override { return original; }
};

}  // namespace Engine
