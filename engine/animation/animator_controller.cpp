/*
 * Registers the enums and fields of controller content with the reflection system, and looks up a
 * state by name. The data nests by value: a controller holds states, a state its transitions, a
 * transition its conditions. References between them are plain name strings, and nothing here
 * checks that a named state or parameter exists.
 */
#include "engine/animation/animator_controller.h"

namespace Engine {

REFLECT_ENUM(AnimatorParameterType, {{"Float", AnimatorParameterType::Float},
                                     {"Int", AnimatorParameterType::Int},
                                     {"Bool", AnimatorParameterType::Bool},
                                     {"Trigger", AnimatorParameterType::Trigger}});

REFLECT_ENUM(AnimatorConditionMode, {{"If", AnimatorConditionMode::If},
                                     {"IfNot", AnimatorConditionMode::IfNot},
                                     {"Greater", AnimatorConditionMode::Greater},
                                     {"Less", AnimatorConditionMode::Less},
                                     {"Equals", AnimatorConditionMode::Equals},
                                     {"NotEqual", AnimatorConditionMode::NotEqual}});

// An entry carries all three defaults whatever its type; nothing here ties the two together.
REFLECT_TYPE(AnimatorParameter) {
  type.Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultInt", &AnimatorParameter::defaultInt)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
}

// The threshold is a float even when an int is tested, so whole numbers beyond 16777216 cannot all
// be given exactly.
REFLECT_TYPE(AnimatorCondition) {
  type.Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
}

REFLECT_TYPE(AnimatorTransition) {
  type.Field("destination", &AnimatorTransition::destination)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

REFLECT_TYPE(AnimatorState) {
  type.Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed)
      .Field("speedParameter", &AnimatorState::speedParameter)
      .Field("transitions", &AnimatorState::transitions);
}

// Registers no fields: the version counter stays out of the reflected data.
REFLECT_TYPE(RuntimeAnimatorController) {}

REFLECT_TYPE(AnimatorController) {
  type.Base<RuntimeAnimatorController>()
      .Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("anyStateTransitions", &AnimatorController::anyStateTransitions)
      .Field("defaultState", &AnimatorController::defaultState);
}

// Scans in list order, so the first of two states with the same name wins. An empty name does not
// fall back to defaultState. The pointer leads into the states vector and dangles once that
// reallocates.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  for (const AnimatorState& state : states)
    if (state.name == stateName) return &state;
  return nullptr;
}

}  // namespace Engine
