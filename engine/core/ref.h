#pragma once
// Ref<T>: a handle to something that can be destroyed. A Ref to a destroyed object is null; T may be a
// concrete type or an interface that a component implements (Ref<IShootable>).

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/object.h"

namespace Engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr(object) {
    const Object* owner = object ? ObjectOf(object) : nullptr;
    if (owner) id = owner->GetId();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The object, or nullptr once it has been destroyed.
  T* Get() const { return ptr && ObjectRegistry::IsAlive(id) ? ptr : nullptr; }
  T* operator->() const {
    T* object = Get();
    assert(object && "dereferencing a null or destroyed Ref");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return Get() ? id : ObjectId{}; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.Id() == b.Id();
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  static const Object* ObjectOf(const T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return object;
    } else {
      return dynamic_cast<const Object*>(object);
    }
  }

  T* ptr = nullptr;
  ObjectId id;
};

}  // namespace Engine
