/*
 * Delivers messages by name through one map held by the singleton manager: the first subscription
 * to a name creates its event, while unsubscribing and raising just look it up and add nothing.
 */
#include "core/event_manager.h"

namespace Managers {

REFLECT_TYPE(EventManager) {}

void EventManager::Awake() {
  if (!eventDictionary) eventDictionary = std::make_unique<std::map<std::string, std::unique_ptr<Engine::Event<const Message&>>>>();
}

void EventManager::StartListening(const std::string& eventName, Listener listener) {
  EventManager* manager = I();
  // A listener may subscribe before the manager's own Awake; this call makes the map then and
  // otherwise leaves it untouched.
  manager->Awake();
  // A new name gets an empty pointer here, filled just below.
  auto& slot = (*manager->eventDictionary)[eventName];
  if (!slot) slot = std::make_unique<Engine::Event<const Message&>>();
  slot->Add(std::move(listener));
}

void EventManager::StopListening(const std::string& eventName, const Listener& listener) {
  // During shutdown there is no world to find the manager in.
  if (!Engine::World::Exists()) return;
  EventManager* manager = I();
  if (!manager || !manager->eventDictionary) return;
  auto it = manager->eventDictionary->find(eventName);
  if (it != manager->eventDictionary->end()) it->second->Remove(listener);
}

void EventManager::TriggerEvent(const std::string& eventName, const Message& message) {
  EventManager* manager = I();
  if (!manager->eventDictionary) return;
  auto it = manager->eventDictionary->find(eventName);
  if (it != manager->eventDictionary->end() && it->second->HasHandlers()) it->second->Raise(message);
}

}  // namespace Managers
