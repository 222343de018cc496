#pragma once
// ManagerBase<T, TStateType>: a singleton manager holding a state and raising a static, argument-less
// event whenever SetState is called. Each closed type has its own event.

#include "core/singleton.h"
#include "engine/core/world.h"

namespace Managers {

template <class T, class TStateType>
class ManagerBase : public Corvale::Core::Singleton<T> {
 public:
  using OnStateChangeHandler = Engine::Delegate<>;

  /// Plain access: writing it raises nothing.
  TStateType State{};

  /// Sets State, then raises OnStateChange, also when the value did not change.
  virtual void SetState(TStateType newState) {
    State = newState;
    if (OnStateChange.HasHandlers()) OnStateChange.Raise();
  }

  static inline Engine::WorldEvent<> OnStateChange;

 protected:
  ManagerBase() = default;
};

}  // namespace Managers
