#pragma once
// World: the running game. It owns every scene object, drives the lifecycle and the frame, keeps the
// build list of scenes and the engine subsystems (physics, tweens, rendering, ...).
//
// One frame, Step(dt):
//   1. a requested scene load (old scene torn down, new one built and woken)
//   2. pending Start calls
//   3. fixed steps while the fixed clock lags game time: FixedUpdate, subsystems' FixedStep
//      (physics and contacts), routines waiting for a fixed step
//   4. subsystems' BeforeUpdate (input and UI events), pending Start calls
//   5. Update, then routines and delayed calls
//   6. subsystems' AfterUpdate (tweens, animators)
//   7. LateUpdate, subsystems' AfterLateUpdate (cameras), subsystems' Render
//   8. end-of-frame flush: destroyed objects get OnDisable/OnDestroy and are freed
// Objects made during a phase join the next phase that has not begun; destroying is deferred to 8,
// so walking the lists is always safe.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace Engine {

/// An engine service that runs at fixed points of the frame. Lower `order` runs first within a phase.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void FixedStep() {}
  virtual void BeforeUpdate() {}
  virtual void AfterUpdate() {}
  virtual void AfterLateUpdate() {}
  virtual void Render() {}
  /// Called when a scene has just been built and woken.
  virtual void SceneLoaded(int buildIndex) { (void)buildIndex; }
  virtual int Order() const { return 0; }
};

struct SceneEntry {
  std::string name;
  /// Builds the scene's objects; returns false (having logged why) when it cannot.
  std::function<bool()> build;
  /// Reads the files the build will need (its templates) without building anything; may be empty.
  std::function<void()> prepare = {};
};

class World {
 public:
  /// Registers a function that runs each time a world starts (before anything is built in it), for
  /// statics that must begin empty in every run, such as stored singleton instances.
  static bool AddStartupHook(std::function<void()> hook);

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The running world; exactly one exists at a time.
  static World& Current();
  static bool Exists();

  /// Runs one frame of `unscaledDeltaSeconds` real time.
  void Step(float unscaledDeltaSeconds);
  /// Runs frames of `frameSeconds` until `seconds` of real time have passed.
  void RunFor(float seconds, float frameSeconds = 1.0f / 60.0f);

  // Scenes
  void SetBuildScenes(std::vector<SceneEntry> scenes);
  int SceneCount() const { return static_cast<int>(buildScenes.size()); }
  const SceneEntry* GetBuildScene(int buildIndex) const;
  /// Loads the scene at the start of the next frame, replacing every object not marked to survive. The
  /// files it is built from are read now, so that the frame that builds it only clones and wakes.
  void LoadScene(int buildIndex);
  /// Reads the files scene `buildIndex` is built from, building nothing, for a load to come.
  void PrepareScene(int buildIndex);
  /// Builds scene `buildIndex` now (the program's first scene; tests).
  bool LoadSceneNow(int buildIndex);
  int GetActiveSceneIndex() const { return activeScene; }
  void DontDestroyOnLoad(GameObject* object);
  Event<int> sceneLoaded;

  // Objects
  void Destroy(Object* object, float delaySeconds = 0);
  void DestroyImmediate(Object* object);
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  /// A clone that stays asleep (a dormant root) until its Wake(): for builders that edit it first.
  GameObject* InstantiateDormant(const GameObject& original);
  GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  /// Every live, not yet destroyed object in creation order (templates excluded).
  template <class F>
  void ForEachObject(F&& visit) const {
    for (size_t i = 0; i < objects.size(); ++i)
      if (GameObject* o = objects[i]; o && !o->destroyRequested && !o->IsTemplate()) visit(o);
  }
  /// The first object, in the same order, for which `matches` is true; null when none is.
  template <class F>
  GameObject* FirstObject(F&& matches) const {
    for (size_t i = 0; i < objects.size(); ++i)
      if (GameObject* o = objects[i]; o && !o->destroyRequested && !o->IsTemplate() && matches(o)) return o;
    return nullptr;
  }
  /// Makes spare clones of the template `original` until `count` of them wait, so that as many clones of
  /// it alive at once later cost no heap work (see the spare clones below). The clones are made asleep and
  /// parked as a destroyed one is, over the frames that follow, a few objects a frame, so that the frame
  /// asking (a level's set-up) stays cheap. A template too large to be parked gets none.
  void WarmSpares(const GameObject& original, int count);
  size_t ObjectCount() const { return liveObjects; }
  /// Clones made so far: `reused` were made in the storage of a destroyed clone of the same template.
  struct CloneCounts {
    long made = 0;
    long reused = 0;
  };
  CloneCounts GetCloneCounts() const { return cloneCounts; }

  // Subsystems
  template <class T>
  T& GetSubsystem() {
    auto it = subsystems.find(std::type_index(typeid(T)));
    if (it != subsystems.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>();
    T& system = *owned;
    AddSubsystem(std::type_index(typeid(T)), std::move(owned));
    return system;
  }
  template <class T>
  T* FindSubsystem() {
    auto it = subsystems.find(std::type_index(typeid(T)));
    return it == subsystems.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  /// Calls OnApplicationQuit on every active component and asks the loop to stop.
  void Quit();
  bool QuitRequested() const { return quitRequested; }

  // Routines and delayed calls (used through Component)
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(const Component& owner);
  void Invoke(Component& owner, std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(const Component& owner, std::string_view method);
  bool IsInvoking(const Component& owner, std::string_view method) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct RoutineEntry {
    RoutineHandle handle;
    Ref<Component> owner;
    std::unique_ptr<Routine> routine;
    bool stopped = false;
  };
  struct InvokeEntry {
    Ref<Component> owner;
    std::string method;
    double due;
    float repeat;  ///< <= 0: once
  };
  struct DelayedDestroy {
    ObjectId target;
    double due;
  };

  void AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> system);
  template <class Hook>
  void RunSubsystems(Hook hook);
  /// Counts the time since the last phase ended (or the frame's scene load) to `phase`.
  void EndPhase(FramePhase phase);
  void Register(GameObject* object);
  void Unregister(GameObject* object);

  // Lifecycle
  void RefreshActive(GameObject& object, bool parentActive);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  void Schedule(Component& component);
  void Unschedule(Component& component);
  void RunPendingStarts();
  template <class Hook>
  void RunList(std::vector<Component*>& list, Hook hook);
  void RunRoutines(bool fixedPhase);
  void RunInvokes();
  void FlushDestroyed();
  void DestroyTree(GameObject& object);
  // Spare clones: a destroyed clone of a small template tree is parked whole, with its ids ended, and
  // the next clone of that template is made in its storage, so that short-lived clones (shots, effects)
  // cost no heap work once warm. Everything a clone shows is made anew, so the reuse cannot be seen.
  bool ParkForReuse(GameObject& root);
  GameObject* TakeSpare(const GameObject& original);
  void ReviveSpare(const GameObject& original, GameObject& spare);
  void FreeSpare(GameObject* root);
  void FreeSparesOfGoneTemplates();
  void WarmSomeSpares();
  /// A clone of `original` built asleep: in the storage of `spare`, or fresh when that is null.
  GameObject* CloneDormant(const GameObject& original, GameObject* spare);
  void DestroyComponentNow(Component& component);
  void ApplySceneLoad();
  void CompactLists();

  std::vector<GameObject*> objects;  ///< creation order; null where destroyed until compaction
  size_t liveObjects = 0;
  bool objectsHoles = false;

  std::vector<Component*> updateList, fixedList, lateList, startList;
  bool listHoles = false;

  struct ClonePair {
    const GameObject* original;
    GameObject* clone;
  };
  using RemapEntry = std::pair<const Object*, Object*>;

  std::unordered_map<uint64_t, std::vector<GameObject*>> spareClones;  ///< by the template's id
  struct WarmRequest {
    Ref<GameObject> original;
    size_t count;
  };
  std::vector<WarmRequest> warmRequests;  ///< oldest first
  CloneCounts cloneCounts;
  // Working lists kept between calls so that a steady frame does not allocate them. The walks that call
  // hooks use them as stacks (each call works above the size it found), as hooks may walk again.
  std::vector<ClonePair> clonePairs, cloneStack;
  std::vector<RemapEntry> cloneRemap;
  std::vector<Ref<Component>> componentWalk;
  std::vector<Ref<GameObject>> childWalk, destroyWalk;
  std::vector<GameObject*> destroyStack;
  std::vector<Ref<Object>> destroyQueue, destroySpare;
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<RoutineEntry> routines;
  uint64_t nextRoutineId = 1;
  int routineDepth = 0;
  std::vector<InvokeEntry> invokes;
  std::vector<InvokeEntry> dueInvokes;  ///< this frame's due calls; the frame's walk is never nested

  std::vector<SceneEntry> buildScenes;
  int activeScene = -1;
  int pendingScene = -1;

  std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> subsystems;
  std::vector<Subsystem*> orderedSubsystems;
  std::vector<FramePhase> orderedPhases;  ///< the profiler's phase of each, beside orderedSubsystems
  bool quitRequested = false;
  bool quitCalled = false;
  std::chrono::steady_clock::time_point phaseStart;  ///< where the phase running now began
};

/// A static event whose handlers belong to the running world: it starts empty in every world, so that
/// a handler left by an earlier one (a test's or a benchmark's, into a frame that is gone) is never called.
template <class... Args>
class WorldEvent : public Event<Args...> {
 public:
  WorldEvent() {
    World::AddStartupHook([this] { this->Clear(); });
  }
};

// Free functions in the style game code expects.
inline void Destroy(Object* object, float delaySeconds = 0) { World::Current().Destroy(object, delaySeconds); }
inline void DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
  return World::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr) {
  return World::Current().Instantiate(original, position, rotation, parent);
}
inline void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

/// The first component of type T (subclasses and interfaces count) on an active object, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  World::Current().FirstObject([&](GameObject* object) {
    if ((!includeInactive && !object->ActiveInHierarchy()) || object->IsDormant()) return false;
    found = object->GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  World::Current().ForEachObject([&](GameObject* object) {
    if ((!includeInactive && !object->ActiveInHierarchy()) || object->IsDormant()) return;
    object->GetComponents(found);
  });
  return found;
}

}  // namespace Engine
