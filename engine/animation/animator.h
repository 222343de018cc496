#pragma once
// Animator: plays a RuntimeAnimatorController on its object. Parameters set from code take effect on
// the next animator update; each update first takes at most one transition, then advances the state's
// clip, fires the animation events its time crossed and samples the clip's curves.
//
// Updates run in the AnimatorSystem (AfterUpdate phase) in scaled game time, only while the animator is
// enabled and its object active. Its state and parameters are kept while it is disabled.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {

class Animator final : public Component {
 public:
  /// An AnimatorController or an AnimatorOverrideController. Replacing it keeps the current state and
  /// parameter values wherever the new controller has a state or parameter of the same name and type.
  Ref<RuntimeAnimatorController> runtimeAnimatorController;
  float speed = 1;  ///< multiplies every state's speed

  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  /// Stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  /// Switches to the state now, from the start of its clip (its events at time 0 fire on the next update).
  void Play(std::string_view stateName);
  bool IsInState(std::string_view stateName) const;
  /// Empty before the animator has bound a controller.
  std::string_view GetCurrentStateName() const;
  /// Clip time over clip length; for a looping state the whole part counts completed loops.
  float GetNormalizedTime() const;
  /// The clip the current state plays, overrides applied; null when there is none.
  AnimationClip* GetCurrentClip() const;

  /// Re-reads the controller on the next update (done by itself when the controller is replaced or marks a
  /// change; call it after editing a controller's lists in place).
  void Rebind() { bindPending = true; }
  /// One update of `deltaSeconds` game time; the AnimatorSystem calls it.
  void Advance(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(Animator);

 private:
  friend class AnimatorSystem;

  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;
  };
  struct Condition {
    int parameter = -1;  ///< -1: names no parameter, never holds
    AnimatorConditionMode mode;
    float threshold;
  };
  struct Transition {
    int destination;
    bool hasExitTime;
    float exitTime;
    bool canTransitionToSelf;
    int firstCondition, conditionCount;
  };
  struct State {
    std::string name;
    Ref<AnimationClip> clip;
    float speed;
    int speedParameter;  ///< -1: none
    int firstTransition, transitionCount;
    int firstCurveTarget;  ///< into curveTargets, one per curve of the clip at bind time
    int curveCount;
  };

  /// Binds or re-binds when the controller changed; false when there is no controller to play.
  bool EnsureBound();
  // Registered for calls by name (wired events, animation events of other animators).
  void PlayByName(const std::string& stateName) { Play(stateName); }
  void SetTriggerByName(const std::string& name) { SetTrigger(name); }
  void ResetTriggerByName(const std::string& name) { ResetTrigger(name); }
  /// The same from const getters: binding is a cache of the controller, not a visible change.
  void Refresh() const { const_cast<Animator*>(this)->EnsureBound(); }
  void Bind(RuntimeAnimatorController& controller);
  void AddTransitions(const std::vector<AnimatorTransition>& source, const AnimatorController& base,
                      std::string_view from);
  Parameter* FindParameter(std::string_view name, AnimatorParameterType wanted, const char* action);
  const Parameter* FindParameter(std::string_view name, AnimatorParameterType wanted, const char* action) const;
  int FindStateIndex(std::string_view stateName) const;
  void Enter(int stateIndex);
  bool TryTransitions(int first, int count, bool fromAnyState);
  bool ConditionsHold(const Transition& transition) const;
  bool ExitPointCrossed(const Transition& transition) const;
  /// Fires the events of the current state's clip that lie between the two unwrapped clip times.
  /// Returns false when an event handler destroyed the animator (nothing may be touched then).
  bool FireEvents(double from, double to, bool includeStart);
  bool Dispatch(const AnimationEvent& event);
  void SampleCurves();

  // Playback state. Mutable so that const getters can bind lazily to content assigned after creation.
  bool bindPending = true;
  bool warnedNoController = false;
  bool warnedPassLimit = false;
  ObjectId boundController;
  const AnimatorController* boundBase = nullptr;
  uint64_t boundVersion = 0;
  std::vector<Parameter> parameters;
  std::vector<Condition> conditions;
  std::vector<Transition> transitions;
  std::vector<State> states;
  std::vector<Ref<Transform>> curveTargets;
  int anyFirstTransition = 0, anyTransitionCount = 0;
  std::vector<const AnimationEvent*> warnedEvents;

  int current = -1;
  double stateTime = 0;              ///< unwrapped clip seconds since the state was entered
  double previousTime = 0;           ///< stateTime before the last advance: the window exit points are checked in
  bool freshState = true;            ///< no advance yet: the first one includes time 0
  bool lastWindowInclusive = false;  ///< the last advance was the first of its state
  uint64_t stateSerial = 0;          ///< bumped on every state change, so event dispatch sees Play() from a handler
  int systemSlot = -1;
};

}  // namespace Engine
