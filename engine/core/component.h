#pragma once
// Component: the base of everything attached to a GameObject.
//
// The lifecycle, per component, in this order (the engine drives it; components override the hooks):
//
//   Awake        once, when its object first becomes active in the hierarchy (also if the component
//                itself is disabled). Cloning or loading runs it inside the clone/load call.
//   OnEnable     each time it becomes enabled while its object is active (right after Awake, per
//                component, before the next component's Awake).
//   Start        once, before its first FixedUpdate or Update, only while enabled.
//   FixedUpdate  each fixed step (default 0.02 s of game time), then the physics step and its contact
//                callbacks (OnTriggerEnter/Stay/Exit, OnCollisionEnter/Stay/Exit).
//   Update       once per frame, then routine resumptions and delayed calls, then tweens and animators.
//   LateUpdate   once per frame, then camera work and rendering.
//   OnDisable    when disabled, deactivated or destroyed while enabled and active.
//   OnDestroy    at the end-of-frame flush (or at once for DestroyImmediate), if Awake ran.
//
// Outside that order, at once: OnTransformParentChanged, when its object or one above it gets a new parent
// or a new place among its siblings (SetParent, SetSiblingIndex).
//
// Within a tree, parents come before children, and components in the order they were added. A scene
// load runs the old scene's OnDisable/OnDestroy before the new scene's Awake/OnEnable.
// Deactivating an object stops the routines of its components; disabling one component does not.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_builder.h"
#include "engine/core/routine.h"

namespace Engine {

class Collider;
class GameObject;
class Transform;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* GetGameObject() const { return gameObject; }
  Transform* GetTransform() const;
  const std::string& GetName() const override;
  const TypeInfo& GetType() const override { return *type; }

  bool IsEnabled() const { return enabled; }
  /// Enables or disables the component; OnEnable/OnDisable run when its object is active.
  void SetEnabled(bool value);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Runs `routine` on this component: it runs at once up to its first wait. Returns a handle for StopRoutine.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls the registered method `method` after `delaySeconds` of game time.
  void Invoke(std::string_view method, float delaySeconds);
  /// Calls `method` after `delaySeconds`, then every `repeatSeconds`.
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Hooks. Public so that the engine can tell which ones a type overrides; game code does not call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerStay(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnTransformParentChanged() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject = nullptr;
  const TypeInfo* type = nullptr;
  uint32_t typeSlot = 0;  ///< the index of `type`, which component lookups key their casts by
  bool enabled = true;
  bool awakened = false;
  bool started = false;
  bool enableCalled = false;  ///< OnEnable ran and OnDisable has not yet
  bool destroyRequested = false;
  int updateSlot = -1, fixedSlot = -1, lateSlot = -1, startSlot = -1;
};

}  // namespace Engine
