#pragma once
// Singleton<T> and PersistentSingleton<T>: a component that exists once and is reached through I(),
// found in the loaded scenes or created on first access.

#include <mutex>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"

namespace Corvale::Core {

namespace detail {

/// The lookup shared by both singleton kinds; `markPersistent` adds the survive-loads step.
template <class T>
T* FindOrCreate(std::recursive_mutex& lock, Engine::Ref<T>& instance, bool markPersistent) {
  // Recursive, so that a component created here may call I() on itself from its own Awake.
  std::lock_guard guard(lock);
  if (!instance) {
    instance = Engine::FindObjectOfType<T>();
    if (!instance) {
      auto* object = Engine::GameObject::Create(Engine::DottedTypeName<T>() + " (Singleton)");
      instance = object->template AddComponent<T>();
    }
    if (markPersistent && instance) Engine::DontDestroyOnLoad(instance->GetGameObject());
  }
  return instance.Get();
}

}  // namespace detail

/// The stored instance and its lookup, kept apart for each T and for each of the two kinds.
template <class T, bool PERSISTENT>
class SingletonStore : public Engine::Component {
 public:
  /// The instance: the stored one while it lives, else the first active T in the loaded scenes, else a
  /// new object named "<full type name> (Singleton)" carrying a fresh T. The persistent kind marks an
  /// instance it establishes to survive scene loads.
  static T* I() {
    (void)resetRegistered;
    return detail::FindOrCreate(m_Lock, m_Instance, PERSISTENT);
  }
  /// Stores `instance` as is: no check, no lock.
  static void SetInstance(T* instance) { m_Instance = instance; }

 private:
  static void Init() { m_Instance = nullptr; }

  static inline std::recursive_mutex m_Lock;
  static inline Engine::Ref<T> m_Instance;
  static inline const bool resetRegistered = Engine::World::AddStartupHook(&Init);
};

template <class T>
class Singleton : public SingletonStore<T, false> {};

template <class T>
class PersistentSingleton : public SingletonStore<T, true> {};

}  // namespace Corvale::Core
