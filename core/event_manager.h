#pragma once
// EventManager: a string-keyed event bus of the framework's toolbox.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/singleton.h"
#include "engine/core/event.h"

namespace Managers {

class EventManager : public Corvale::Core::Singleton<EventManager> {
 public:
  using Message = std::unordered_map<std::string, std::any>;
  using Listener = Engine::Delegate<const Message&>;

  static void StartListening(const std::string& eventName, Listener listener);
  /// Removes the most recently added matching listener; the name stays known even when none is left.
  static void StopListening(const std::string& eventName, const Listener& listener);
  /// Calls the event's listeners in subscription order; unknown or empty names do nothing.
  static void TriggerEvent(const std::string& eventName, const Message& message);

  void Awake() override;
  REFLECTED(EventManager);

 private:
  std::unique_ptr<std::map<std::string, std::unique_ptr<Engine::Event<const Message&>>>> eventDictionary;
};

}  // namespace Managers
