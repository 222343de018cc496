/*
 * Plays an animator controller as a state machine. Bind flattens the controller into arrays of
 * parameters, states, transitions and conditions that refer to each other by index. Each Advance
 * then takes at most one transition, moves the state's clock, fires the events the clock passed
 * and writes the curves to their transforms. Parameter changes wait for the next Advance, while
 * Play enters its state at once. Event handlers may change the state or destroy the animator in
 * the middle of an update, so the code after a handler checks for both.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/animation/animator_override_controller.h"
#include "engine/animation/internal/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace Engine {

REFLECT_TYPE(Animator) {
  type.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
      .Field("speed", &Animator::speed)
      .Method("Play", &Animator::PlayByName)
      .Method("SetTrigger", &Animator::SetTriggerByName)
      .Method("ResetTrigger", &Animator::ResetTriggerByName);
}

namespace {

// A clip without a clip (an empty state) still has a length, so that exit times mean something.
constexpr double EMPTY_STATE_SECONDS = 1.0;
// Loops a single update may cross; beyond it the animator is running far too fast for its clip.
constexpr int64_t MAX_PASSES_PER_UPDATE = 1000;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// The receiving method's parameter kind picks the field, so one event can hand an int to one
// component and a string to another. Methods that take nothing or an object get an empty argument.
MethodArg ArgumentFor(const MethodInfo& method, const AnimationEvent& event) {
  switch (method.param) {
    case ParamKind::Bool:
      return MethodArg(event.intParameter != 0);
    case ParamKind::Int:
      return MethodArg(event.intParameter);
    case ParamKind::Float:
      return MethodArg(event.floatParameter);
    case ParamKind::String:
      return MethodArg(event.stringParameter);
    case ParamKind::None:
    case ParamKind::Object:
      break;
  }
  return MethodArg();
}

// Stays positive even for a clip whose length is zero or negative, because callers divide by it.
double ClipSeconds(const AnimationClip* clip) {
  return clip ? static_cast<double>(clip->GetPlayableLength()) : EMPTY_STATE_SECONDS;
}

}  // namespace

// ---- binding ------------------------------------------------------------------------------------------

bool Animator::EnsureBound() {
  // Compares the assigned controller with what the last Bind recorded and rebinds on a difference.
  // A changed version or base counts even when the controller itself is the same one.
  RuntimeAnimatorController* controller = runtimeAnimatorController.Get();
  if (!controller) {
    if (!warnedNoController) {
      warnedNoController = true;
      Log::Warning("animator '{}': no controller", GetName());
    }
    if (boundController) {
      // The controller went away: stop playing, but keep the parameter values for the next one.
      boundController = {};
      boundBase = nullptr;
      states.clear();
      current = -1;
    }
    return false;
  }
  // Arms the warning again, so that losing the controller a second time is reported too.
  warnedNoController = false;
  if (bindPending || controller->GetId() != boundController || controller->GetVersion() != boundVersion ||
      controller->GetBaseController() != boundBase)
    Bind(*controller);
  return true;
}

// Rebuilds all runtime arrays, then carries over what still fits: parameter values by name and
// type, and the current state by name. The order matters, since states look up their speed
// parameter, transitions look up states, and conditions look up parameters.
void Animator::Bind(RuntimeAnimatorController& controller) {
  bindPending = false;
  boundController = controller.GetId();
  boundVersion = controller.GetVersion();
  boundBase = controller.GetBaseController();

  // Copied as a string because the states that own the name are cleared a few lines below.
  const std::string previousState = current >= 0 ? states[static_cast<size_t>(current)].name : std::string();
  std::vector<Parameter> previousValues = std::move(parameters);
  parameters.clear();
  conditions.clear();
  transitions.clear();
  states.clear();
  curveTargets.clear();
  // Holds addresses of events inside the old clips, which mean nothing once other clips are bound.
  warnedEvents.clear();
  current = -1;

  const AnimatorController* base = boundBase;
  if (!base) {
    Log::Warning("animator '{}': controller '{}' builds on no animator controller", GetName(), controller.GetName());
    // Puts the values back so that a later controller can still inherit them. With no current
    // state, Advance does nothing until then.
    parameters = std::move(previousValues);
    return;
  }

  for (const AnimatorParameter& source : base->parameters) {
    Parameter parameter{.name = source.name,
                        .type = source.type,
                        .floatValue = source.defaultFloat,
                        .intValue = source.defaultInt,
                        .boolValue = source.defaultBool};
    // A bool set to true, or a trigger still waiting, survives the rebind. The same name with
    // another type starts from the new default.
    for (const Parameter& old : previousValues)
      if (old.name == parameter.name && old.type == parameter.type) parameter = old;
    parameters.push_back(std::move(parameter));
  }

  for (const AnimatorState& source : base->states) {
    // Asks the controller for the clip and does not use the state's own directly, which lets an
    // override controller put another in its place.
    AnimationClip* clip = controller.ResolveClip(source.clip.Get());
    if (!source.clip) Log::Warning("controller '{}': state '{}': no clip", base->GetName(), source.name);
    // Event firing and curve sampling both rely on the time order that this establishes.
    if (clip) clip->Prepare();
    State state{.name = source.name,
                .clip = clip,
                .speed = source.speed,
                .speedParameter = -1,
                .firstTransition = 0,
                .transitionCount = 0,
                .firstCurveTarget = static_cast<int>(curveTargets.size()),
                .curveCount = clip ? static_cast<int>(clip->curves.size()) : 0};
    if (!source.speedParameter.empty()) {
      for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == source.speedParameter && parameters[i].type == AnimatorParameterType::Float)
          state.speedParameter = static_cast<int>(i);
      // The index stays at -1, which Advance reads as a multiplier of 1.
      if (state.speedParameter < 0)
        Log::Warning("controller '{}': state '{}': no float parameter '{}' for its speed", base->GetName(), source.name,
                     source.speedParameter);
    }
    // Adds one slot per curve, even for a path with no object, so that curve i of a state is found
    // at firstCurveTarget + i. If the first state's clip has three curves, the second state starts
    // at slot 3.
    for (int i = 0; i < state.curveCount; ++i) {
      const std::string& path = clip->curves[static_cast<size_t>(i)].path;
      Transform* target = path.empty() ? GetTransform() : GetTransform()->Find(path);
      if (!target) Log::Warning("animator '{}': clip '{}': no object at path '{}'", GetName(), clip->GetName(), path);
      curveTargets.emplace_back(target);
    }
    states.push_back(std::move(state));
  }

  // States first, so that transitions can name any of them.
  for (size_t i = 0; i < base->states.size(); ++i) {
    // Each state owns one unbroken run in the shared array. The count is measured afterwards and
    // not copied from the source, because AddTransitions drops unknown destinations: three
    // authored transitions with one bad name give a count of 2.
    states[i].firstTransition = static_cast<int>(transitions.size());
    AddTransitions(base->states[i].transitions, *base, base->states[i].name);
    states[i].transitionCount = static_cast<int>(transitions.size()) - states[i].firstTransition;
  }
  anyFirstTransition = static_cast<int>(transitions.size());
  AddTransitions(base->anyStateTransitions, *base, "any state");
  anyTransitionCount = static_cast<int>(transitions.size()) - anyFirstTransition;

  if (auto* overrideController = dynamic_cast<AnimatorOverrideController*>(&controller))
    for (const AnimationClipOverride& entry : overrideController->overrides) {
      // Points out override entries that name a clip no state of the base controller plays. It is
      // a warning only; binding carries on.
      const bool used = std::any_of(base->states.begin(), base->states.end(), [&](const AnimatorState& state) {
        return state.clip && state.clip->GetName() == entry.originalClip;
      });
      if (!used)
        Log::Warning("override controller '{}': controller '{}' plays no clip '{}'", controller.GetName(),
                     base->GetName(), entry.originalClip);
    }

  if (states.empty()) {
    Log::Warning("controller '{}': no states", base->GetName());
    return;
  }
  // Swapping the controller (an override of the same layout) continues where the old one was.
  if (const int kept = FindStateIndex(previousState); kept >= 0) {
    // Set directly and not through Enter, so the clock, the fresh flag and the serial are kept and
    // the state carries on from the time it had reached. An empty previous name finds no state and
    // falls through to the default.
    current = kept;
    return;
  }
  // Without a named default, the first state in the list is the start.
  int start = base->defaultState.empty() ? 0 : FindStateIndex(base->defaultState);
  if (start < 0) {
    Log::Warning("controller '{}': no default state '{}'; starting in '{}'", base->GetName(), base->defaultState,
                 states.front().name);
    start = 0;
  }
  Enter(start);
}

void Animator::AddTransitions(const std::vector<AnimatorTransition>& source, const AnimatorController& base,
                              std::string_view from) {
  for (const AnimatorTransition& transition : source) {
    const int destination = FindStateIndex(transition.destination);
    if (destination < 0) {
      Log::Warning("controller '{}': state '{}': transition to '{}': no such state", base.GetName(), from,
                   transition.destination);
      continue;
    }
    // Only a warning: the transition is still added, and with nothing to hold it back it is taken
    // when its turn comes.
    if (transition.conditions.empty() && !transition.hasExitTime)
      Log::Warning("controller '{}': state '{}': transition to '{}' has neither conditions nor exit time",
                   base.GetName(), from, transition.destination);
    Transition runtime{.destination = destination,
                       .hasExitTime = transition.hasExitTime,
                       .exitTime = transition.exitTime,
                       .canTransitionToSelf = transition.canTransitionToSelf,
                       .firstCondition = static_cast<int>(conditions.size()),
                       .conditionCount = static_cast<int>(transition.conditions.size())};
    for (const AnimatorCondition& condition : transition.conditions) {
      // Matched by name alone; ConditionsHold works out later how to compare each type.
      int parameter = -1;
      for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == condition.parameter) parameter = static_cast<int>(i);
      if (parameter < 0)
        Log::Warning("controller '{}': state '{}': transition to '{}': no parameter '{}'", base.GetName(), from,
                     transition.destination, condition.parameter);
      // A condition on an unknown parameter is kept with index -1. ConditionsHold fails on it, so
      // the transition stays blocked, whereas dropping the condition would make it easier to take.
      conditions.push_back({.parameter = parameter, .mode = condition.mode, .threshold = condition.threshold});
    }
    transitions.push_back(runtime);
  }
}

int Animator::FindStateIndex(std::string_view stateName) const {
  // An empty name means no state, even if a state was left unnamed; Bind relies on this when
  // nothing was playing before.
  if (stateName.empty()) return -1;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// ---- parameters ---------------------------------------------------------------------------------------

const Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType wanted,
                                                   const char* action) const {
  Refresh();
  // Returns without a warning, since EnsureBound reports a missing controller itself, and only
  // once.
  if (!runtimeAnimatorController) return nullptr;
  for (const Parameter& parameter : parameters) {
    if (parameter.name != name) continue;
    if (parameter.type == wanted) return &parameter;
    Log::Warning("animator '{}': {}: parameter '{}' is a {}, not a {}", GetName(), action, name,
                 TypeName(parameter.type), TypeName(wanted));
    // The first parameter of that name decides. A wrong type ends the search with null, so setters
    // change nothing and getters fall back to false or 0.
    return nullptr;
  }
  Log::Warning("animator '{}': {}: no parameter '{}'", GetName(), action, name);
  return nullptr;
}

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType wanted, const char* action) {
  // The as_const picks the const overload; without it this function would call itself. Casting the
  // result back is well defined because the parameter belongs to this non-const animator.
  return const_cast<Parameter*>(std::as_const(*this).FindParameter(name, wanted, action));
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Bool, "SetBool")) parameter->boolValue = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Float, "SetFloat"))
    parameter->floatValue = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Int, "SetInteger")) parameter->intValue = value;
}
void Animator::SetTrigger(std::string_view name) {
  // A trigger lives in boolValue and stays set over any number of updates, until a transition that
  // has it as a condition is taken or ResetTrigger clears it.
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Trigger, "SetTrigger"))
    parameter->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Trigger, "ResetTrigger"))
    parameter->boolValue = false;
}
bool Animator::GetBool(std::string_view name) const {
  const Parameter* parameter = FindParameter(name, AnimatorParameterType::Bool, "GetBool");
  return parameter && parameter->boolValue;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* parameter = FindParameter(name, AnimatorParameterType::Float, "GetFloat");
  return parameter ? parameter->floatValue : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Parameter* parameter = FindParameter(name, AnimatorParameterType::Int, "GetInteger");
  return parameter ? parameter->intValue : 0;
}
bool Animator::HasParameter(std::string_view name) const {
  Refresh();
  return std::any_of(parameters.begin(), parameters.end(), [&](const Parameter& p) { return p.name == name; });
}

// ---- states -------------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
  Refresh();
  const int index = FindStateIndex(stateName);
  if (index < 0) {
    Log::Warning("animator '{}': Play: no state '{}'", GetName(), stateName);
    return;
  }
  // Skips conditions and exit times, and playing the state that is already current restarts it
  // from zero.
  Enter(index);
}

bool Animator::IsInState(std::string_view stateName) const {
  Refresh();
  return current >= 0 && states[static_cast<size_t>(current)].name == stateName;
}

std::string_view Animator::GetCurrentStateName() const {
  Refresh();
  // The view points into the states array, so it must not be kept across a rebind.
  return current >= 0 ? std::string_view(states[static_cast<size_t>(current)].name) : std::string_view();
}

float Animator::GetNormalizedTime() const {
  Refresh();
  if (current < 0) return 0;
  // Counts loops and does not wrap: 5 s into a 2 s clip gives 2.5. Backward play can make it
  // negative.
  return static_cast<float>(stateTime / ClipSeconds(states[static_cast<size_t>(current)].clip.Get()));
}

AnimationClip* Animator::GetCurrentClip() const {
  Refresh();
  return current >= 0 ? states[static_cast<size_t>(current)].clip.Get() : nullptr;
}

// Restarts the clock. The fresh flag lets the next update include events at time 0 and blocks exit
// times until something has played. The new serial tells a running FireEvents to stop, even when
// the same state is entered again.
void Animator::Enter(int stateIndex) {
  current = stateIndex;
  stateTime = previousTime = 0;
  freshState = true;
  lastWindowInclusive = false;
  ++stateSerial;
}

// ---- the update ---------------------------------------------------------------------------------------

void Animator::Advance(float deltaSeconds) {
  if (!EnsureBound() || current < 0) return;

  // Parameters set since the last update are seen here; one transition at most, any-state ones first.
  if (!TryTransitions(anyFirstTransition, anyTransitionCount, true)) {
    const State& state = states[static_cast<size_t>(current)];
    TryTransitions(state.firstTransition, state.transitionCount, false);
  }

  // Looked up again because a transition may have changed the current state; this update's time is
  // then spent in the new one.
  const State& state = states[static_cast<size_t>(current)];
  const float multiplier =
      state.speedParameter >= 0 ? parameters[static_cast<size_t>(state.speedParameter)].floatValue : 1.0f;
  const double from = stateTime;
  // The three speeds multiply: 0.1 s at animator speed 2, state speed 0.5 and multiplier 1
  // advances 0.1 s. A negative product plays backwards.
  const double to = from + static_cast<double>(deltaSeconds) * speed * state.speed * multiplier;
  const bool includeStart = freshState;
  // The clock fields are written before any event fires. A handler that calls Play resets them
  // through Enter, and writing them afterwards would undo that.
  previousTime = from;
  stateTime = to;
  lastWindowInclusive = includeStart;
  freshState = false;

  const AnimationClip* clip = state.clip.Get();
  // False means a handler destroyed this animator, so no member may be touched any more. If a
  // handler only changed the state, sampling goes on with the new state at time 0.
  if (clip && !clip->events.empty() && !FireEvents(from, to, includeStart)) return;
  SampleCurves();
}

// Tries the run in list order and takes the first transition that passes, so earlier entries have
// priority.
bool Animator::TryTransitions(int first, int count, bool fromAnyState) {
  for (int i = first; i < first + count; ++i) {
    const Transition& transition = transitions[static_cast<size_t>(i)];
    if (fromAnyState && transition.destination == current && !transition.canTransitionToSelf) continue;
    // An exit time and conditions on the same transition must both be met in the same update.
    if (transition.hasExitTime && !ExitPointCrossed(transition)) continue;
    if (!ConditionsHold(transition)) continue;
    // Uses up just the triggers this transition asked for; others stay set for later. No index is
    // -1 here, because ConditionsHold has already turned such transitions down.
    for (int c = transition.firstCondition; c < transition.firstCondition + transition.conditionCount; ++c) {
      const int index = conditions[static_cast<size_t>(c)].parameter;
      if (parameters[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger)
        parameters[static_cast<size_t>(index)].boolValue = false;
    }
    Enter(transition.destination);
    return true;
  }
  return false;
}

// All conditions must hold, and an empty list holds by itself.
bool Animator::ConditionsHold(const Transition& transition) const {
  for (int c = transition.firstCondition; c < transition.firstCondition + transition.conditionCount; ++c) {
    const Condition& condition = conditions[static_cast<size_t>(c)];
    if (condition.parameter < 0) return false;
    const Parameter& parameter = parameters[static_cast<size_t>(condition.parameter)];
    const bool isFlag =
        parameter.type == AnimatorParameterType::Bool || parameter.type == AnimatorParameterType::Trigger;
    const double value = parameter.type == AnimatorParameterType::Float ? parameter.floatValue
                         : parameter.type == AnimatorParameterType::Int ? parameter.intValue
                                                                        : (parameter.boolValue ? 1.0 : 0.0);
    // Equality depends on the type. An int is compared with the rounded threshold, so 3 equals
    // 2.6, while Greater and Less use 2.6 as it stands. For bools and triggers any threshold other
    // than 0 means true.
    bool equal = false;
    if (parameter.type == AnimatorParameterType::Int)
      equal = parameter.intValue == static_cast<int>(std::lround(condition.threshold));
    else if (isFlag)
      equal = parameter.boolValue == (condition.threshold != 0);
    else
      equal = value == condition.threshold;
    bool holds = false;
    switch (condition.mode) {
      case AnimatorConditionMode::If:
        holds = value != 0;
        break;
      case AnimatorConditionMode::IfNot:
        holds = value == 0;
        break;
      case AnimatorConditionMode::Greater:
        holds = value > condition.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = value < condition.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = equal;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = !equal;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitPointCrossed(const Transition& transition) const {
  if (freshState) return false;  // nothing has played since the state began
  const State& state = states[static_cast<size_t>(current)];
  const AnimationClip* clip = state.clip.Get();
  const double length = ClipSeconds(clip);
  // The exit time is a fraction of the clip: 0.75 of a 2 s clip is 1.5 s.
  const double exitPoint = static_cast<double>(transition.exitTime) * length;
  // Without looping the point stays passed, so a condition that becomes true later can still use
  // it.
  if (!clip || !clip->loop) return stateTime >= exitPoint;
  // A looping state offers its exit point once per loop: exitPoint, exitPoint + length, ... The last
  // advance's window decides, so each point is offered exactly once.
  const double low = std::min(previousTime, stateTime), high = std::max(previousTime, stateTime);
  // Finds the first loop k whose exit point lies after the window's low end, or on it if the start
  // was included. With length 2 and exit point 1.5, a window from 3.4 to 3.6 gives first = 0.95
  // and k = 1, and 1.5 + 2 = 3.5 lies inside. Starting exactly at 3.5 gives k = 2, so the point is
  // not offered twice.
  const double first = (low - exitPoint) / length;
  double k = lastWindowInclusive ? std::ceil(first) : std::floor(first) + 1;
  // Keeps an exit time above 1 from being met early when playing forward. With length 2 and exit
  // point 3, the first window would otherwise offer 1.0, one loop too soon.
  if (stateTime >= previousTime) k = std::max(k, 0.0);
  return exitPoint + k * length <= high;
}

bool Animator::FireEvents(double from, double to, bool includeStart) {
  const State& state = states[static_cast<size_t>(current)];
  const AnimationClip& clip = *state.clip.Get();
  // With no time passed there is nothing to fire, except right after a state was entered, when
  // events at its start are still due.
  if (to == from && !includeStart) return true;
  const bool forward = to >= from;
  const double length = clip.GetPlayableLength();
  // The start is left out and the end counted, so an event exactly on the border between two
  // updates fires in the first of them only. Backward play mirrors this.
  const auto inWindow = [&](double t) {
    if (includeStart && t == from) return true;
    return forward ? (t > from && t <= to) : (t < from && t >= to);
  };
  const uint64_t serial = stateSerial;
  // A handler may destroy the animator, stop it or change its state; each is checked before the next event.
  const auto stillPlaying = [&] { return stateSerial == serial && IsActiveAndEnabled(); };

  // Passes are the loops the window touches: from 1.5 to 4.5 in a 2 s clip covers passes 0 to 2. A
  // clip that does not loop has pass 0 alone, so its events are not repeated once the clock has
  // run past them.
  int64_t firstPass = 0, lastPass = 0;
  if (clip.loop) {
    firstPass = static_cast<int64_t>(std::floor(std::min(from, to) / length));
    lastPass = static_cast<int64_t>(std::floor(std::max(from, to) / length));
    if (lastPass - firstPass >= MAX_PASSES_PER_UPDATE) {
      if (!warnedPassLimit) {
        warnedPassLimit = true;
        Log::Warning("animator '{}': clip '{}' loops more than {} times in one update; later loops are skipped",
                     GetName(), clip.GetName(), MAX_PASSES_PER_UPDATE);
      }
      // Keeps the loops nearest to where this update started, in the direction of play.
      if (forward)
        lastPass = firstPass + MAX_PASSES_PER_UPDATE - 1;
      else
        firstPass = lastPass - MAX_PASSES_PER_UPDATE + 1;
    }
  }
  const int64_t passCount = lastPass - firstPass + 1;
  for (int64_t step = 0; step < passCount; ++step) {
    const int64_t pass = forward ? firstPass + step : lastPass - step;
    const size_t eventCount = clip.events.size();
    // The size is read again on each round because a handler could shorten the clip's event list
    // while it is being walked.
    for (size_t n = 0; n < eventCount && n < clip.events.size(); ++n) {
      // Backward play walks the list from its end, so events fire in the order the clock meets
      // them.
      const AnimationEvent& event = clip.events[forward ? n : eventCount - 1 - n];
      // Moves the event onto the running timeline. One at 0.5 s in pass 2 of a 2 s clip sits at
      // 4.5, and one authored at 2.5 s is pulled back to the clip's end at 2.
      const double t = static_cast<double>(pass) * length + std::clamp<double>(event.time, 0.0, length);
      if (!inWindow(t)) continue;
      // Must be checked before stillPlaying, which reads members of an animator that may be gone.
      if (!Dispatch(event)) return false;
      if (!stillPlaying()) return true;
    }
  }
  return true;
}

bool Animator::Dispatch(const AnimationEvent& event) {
  // Becomes empty if a handler destroys this animator; it is the one thing that can still be asked
  // afterwards.
  const Ref<Animator> self(this);
  GameObject* object = GetGameObject();
  bool received = false;
  // Walks by index and reads the size each time, since a handler may add or remove components and
  // invalidate iterators.
  for (size_t i = 0; i < object->Components().size(); ++i) {
    Component* target = object->Components()[i].get();
    const MethodInfo* method = target->GetType().FindMethod(event.function);
    if (!method) continue;
    received = true;
    // One throwing handler is logged and does not keep the remaining components from receiving the
    // event.
    try {
      method->invoke(*target, ArgumentFor(*method, event));
    } catch (const std::exception& error) {
      Log::Error("animator '{}': event '{}' threw: {}", GetName(), event.function, error.what());
    }
    if (!self) return false;
  }
  // An event without a receiver would otherwise warn on each loop. It is remembered by address,
  // and Bind empties the list.
  if (!received && std::find(warnedEvents.begin(), warnedEvents.end(), &event) == warnedEvents.end()) {
    warnedEvents.push_back(&event);
    const AnimationClip* clip = current >= 0 ? states[static_cast<size_t>(current)].clip.Get() : nullptr;
    Log::Warning("animator '{}': clip '{}': event '{}' has no receiver", GetName(), clip ? clip->GetName() : "",
                 event.function);
  }
  return true;
}

void Animator::SampleCurves() {
  const State& state = states[static_cast<size_t>(current)];
  const AnimationClip* clip = state.clip.Get();
  if (!clip || state.curveCount == 0) return;
  const double length = clip->GetPlayableLength();
  double t = stateTime;
  if (clip->loop) {
    // fmod keeps the sign, so backward play needs the shift: -0.5 in a 2 s clip becomes 1.5. A
    // clip that does not loop holds its first or last pose instead.
    t = std::fmod(t, length);
    if (t < 0) t += length;
  } else {
    t = std::clamp(t, 0.0, length);
  }
  // The clip's curve list may have changed since binding; the smaller count stays within both the
  // curves and the target slots.
  const size_t count = std::min(static_cast<size_t>(state.curveCount), clip->curves.size());
  for (size_t i = 0; i < count; ++i) {
    Transform* target = curveTargets[static_cast<size_t>(state.firstCurveTarget) + i].Get();
    const TransformCurve& curve = clip->curves[i];
    // Skips objects not found or since destroyed. A curve without keys is skipped too, because it
    // evaluates to zero and would collapse a scale or move the object to its parent's origin.
    if (!target || curve.keys.empty()) continue;
    const glm::vec3 value = curve.Evaluate(static_cast<float>(t));
    switch (curve.property) {
      case CurveProperty::Position:
        target->SetLocalPosition(value);
        break;
      case CurveProperty::Rotation:
        target->SetLocalRotation(EulerToQuat(value));
        break;
      case CurveProperty::Scale:
        target->SetLocalScale(value);
        break;
    }
  }
}

// ---- lifecycle ----------------------------------------------------------------------------------------

void Animator::OnEnable() { World::Current().GetSubsystem<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() {
  // Uses the lookup that may return null: without a system there is no list to leave.
  if (auto* system = World::Current().FindSubsystem<AnimatorSystem>()) system->Remove(*this);
}

}  // namespace Engine
