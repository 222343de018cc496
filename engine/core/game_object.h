#pragma once
// GameObject: a named node of the scene tree carrying a Transform and components.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace Engine {

namespace detail {

/// How a component of each class converts to a T*: the pointer adjustment, learnt from one dynamic_cast
/// per class, or NOT_A. Indexed by the class's registry index, so that a lookup is an array read instead
/// of a walk of the class graph that may compare type names.
template <class T>
struct ComponentCasts {
  static constexpr std::ptrdiff_t UNKNOWN = PTRDIFF_MIN;
  static constexpr std::ptrdiff_t NOT_A = PTRDIFF_MAX;
  static inline std::vector<std::ptrdiff_t> offsets;

  [[gnu::noinline]] static T* Learn(Component* component, uint32_t slot) {
    T* cast = dynamic_cast<T*>(component);
    if (offsets.size() <= slot) offsets.resize(slot + 1, UNKNOWN);
    offsets[slot] = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : NOT_A;
    return cast;
  }
};

}  // namespace detail

class GameObject final : public Object {
 public:
  /// A new active object at the root of the running scene, owned by the world.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  /// A new object whose tree stays asleep (no Awake, nothing found, no updates) until Wake().
  /// Scene loading and cloning build their trees this way.
  static GameObject* CreateDormant(std::string name);
  /// A template root: asleep for good, hidden from finds, kept across scene loads; clone it to use it.
  static GameObject* CreateTemplate(std::string name);
  /// First active object with this name, in creation order.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  const std::string& GetName() const override { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const TypeInfo& GetType() const override;
  Transform* GetTransform() const { return transform; }

  const std::string& GetTag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  int GetLayer() const { return layer; }
  /// Layers are 0..31; other values are clamped.
  void SetLayer(int value);

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);
  bool IsDormant() const { return inDormant; }
  bool IsTemplate() const { return inTemplate; }
  /// Ends the sleep of a dormant root: its tree wakes (Awake, OnEnable) if it is active.
  void Wake();
  /// Queued for destruction at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested; }
  /// Whether a component here overrides a contact callback (OnTrigger*, OnCollision*): the physics
  /// reports a trigger's overlaps only where one side can hear them.
  bool HasContactListener() const { return (componentHooks & HookContacts) != 0; }

  template <class T>
  T* AddComponent() {
    auto* component = new T();
    return static_cast<T*>(Attach(component, TypeOf<T>()));
  }
  /// Adds a component of a reflected type; null (and a warning) when the type cannot be made.
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* typed = Match<T>(c.get())) return typed;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components)
      if (auto* typed = Match<T>(c.get())) out.push_back(typed);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  /// Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy && !IsDormant()) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (Transform* child : transform->Children())
      if (auto* found = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy && !IsDormant()) return;
    GetComponents(out);
    for (Transform* child : transform->Children())
      child->GetGameObject()->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  /// This object, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* at = this; at;) {
      if (auto* found = at->GetComponent<T>()) return found;
      Transform* parent = at->transform->GetParent();
      at = parent ? parent->GetGameObject() : nullptr;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  REFLECTED(GameObject);

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);

  template <class T>
  static T* Match(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
      return c;
    } else {
      using Casts = detail::ComponentCasts<T>;
      const uint32_t slot = c->typeSlot;
      if (slot < Casts::offsets.size()) {
        const std::ptrdiff_t offset = Casts::offsets[slot];
        if (offset == Casts::NOT_A) return nullptr;
        if (offset != Casts::UNKNOWN) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
      }
      return Casts::Learn(c, slot);
    }
  }
  /// Recomputes the cached template and dormant flags of this object and, where they change, of its tree.
  void RefreshSleep();
  /// Calls OnTransformParentChanged on the components of this tree that override it.
  void AnnounceParentChanged();
  Component* Attach(Component* component, const TypeInfo& type);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool dormant = false;          ///< root of a tree that is being built or is a template
  bool templateRoot = false;
  // Cached from the tree, as finds ask them of every object: the root is a template; some object from
  // here up is dormant.
  bool inTemplate = false;
  bool inDormant = false;
  bool surviveLoads = false;     ///< root marked to survive scene loads
  bool destroyRequested = false;
  size_t objectSlot = 0;  ///< index in the world's creation-order list
  ObjectId clonedFrom;    ///< on a clone's root: the template it was made from, whose spares may take it back
  uint32_t componentHooks = 0;                         ///< the hooks (HookBits) of every component here, or-ed
  Transform* transform = nullptr;                      ///< owned by components[0]
  std::vector<std::unique_ptr<Component>> components;  ///< in the order added; [0] is the transform
};

template <class T>
T* FindComponentForRef(GameObject* object) {
  return object->GetComponent<T>();
}

template <class T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject->GetComponentInParent<T>();
}

}  // namespace Engine
