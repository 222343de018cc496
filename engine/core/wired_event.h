#pragma once
// WiredEvent: an event a designer binds in content (target object or component, method name, optional
// argument) plus listeners added in code. Raising calls the designer's calls first, then the listeners.
// With one event argument, a call whose `passEventArgument` is set receives the event's value.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/type_builder.h"

namespace Engine {

struct PersistentCall {
  Ref<Object> target;
  std::string method;
  MethodArg argument;
  bool passEventArgument = false;
};

class WiredEventBase {
 public:
  std::vector<PersistentCall> calls;

  int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }

 protected:
  /// Runs every designer call; a call whose target is gone or whose method is unknown is skipped with a warning.
  void InvokePersistent(const MethodArg* eventArgument) const;
};

template <class... Args>
class WiredEvent : public WiredEventBase {
  static_assert(sizeof...(Args) <= 1, "a wired event carries at most one argument");

 public:
  WiredEvent() = default;
  WiredEvent(const WiredEvent& other) : WiredEventBase(other) {}
  WiredEvent& operator=(const WiredEvent& other) {
    calls = other.calls;  // listeners added in code belong to their owner and are not copied
    return *this;
  }

  Delegate<Args...> AddListener(Delegate<Args...> listener) { return listeners.Add(std::move(listener)); }
  void RemoveListener(const Delegate<Args...>& listener) { listeners.Remove(listener); }
  void RemoveAllListeners() { listeners.Clear(); }

  void Invoke(Args... args) const {
    if constexpr (sizeof...(Args) == 1) {
      MethodArg value = MethodArg(args...);
      InvokePersistent(&value);
    } else {
      InvokePersistent(nullptr);
    }
    listeners.Raise(args...);
  }

 private:
  Event<Args...> listeners;
};

template <class... Args>
struct ValueTraits<WiredEvent<Args...>> {
  static ValueType Make() {
    ValueType type = detail::Plain<WiredEvent<Args...>>(ValueKind::WiredEvent, "WiredEvent");
    type.asWiredEvent = [](void* value) -> WiredEventBase* { return static_cast<WiredEvent<Args...>*>(value); };
    return type;
  }
};

}  // namespace Engine
