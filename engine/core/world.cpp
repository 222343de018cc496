#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <unordered_map>

#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/wired_event.h"

namespace Engine {
namespace {

World* current = nullptr;

std::vector<std::function<void()>>& StartupHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// A hook that throws is reported and the frame goes on, like any other content error.
template <class F>
void Guarded(const Component& component, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("{} of {} on '{}' threw: {}", hook, component.GetType().name, component.GetName(), e.what());
  } catch (...) {
    Log::Error("{} of {} on '{}' threw", hook, component.GetType().name, component.GetName());
  }
}

}  // namespace

bool World::AddStartupHook(std::function<void()> hook) {
  StartupHooks().push_back(std::move(hook));
  return true;
}

World::World() {
  assert(!current && "only one World may exist at a time");
  current = this;
  TimeState::Current() = TimeState{};
  FrameProfiler::Reset();
  for (const auto& hook : StartupHooks()) hook();
}

World::~World() {
  // Tear down every object, templates included, with the usual OnDisable/OnDestroy.
  for (GameObject* object : objects)
    if (object && !object->GetTransform()->GetParent()) Destroy(object);
  FlushDestroyed();
  for (auto& [key, spares] : spareClones)
    for (GameObject* spare : spares) FreeSpare(spare);
  spareClones.clear();
  routines.clear();
  orderedSubsystems.clear();
  subsystems.clear();
  for (GameObject* object : objects) delete object;  // anything left (should be nothing)
  current = nullptr;
}

World& World::Current() {
  assert(current && "no World exists");
  return *current;
}

bool World::Exists() { return current != nullptr; }

// ---- registration -------------------------------------------------------------------------------------

void World::Register(GameObject* object) {
  object->objectSlot = objects.size();
  objects.push_back(object);
  ++liveObjects;
}

void World::Unregister(GameObject* object) {
  if (object->objectSlot < objects.size() && objects[object->objectSlot] == object) {
    objects[object->objectSlot] = nullptr;
    objectsHoles = true;
    --liveObjects;
  }
}

void World::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> system) {
  Subsystem* raw = system.get();
  subsystems.emplace(type, std::move(system));
  const auto at = std::upper_bound(orderedSubsystems.begin(), orderedSubsystems.end(), raw,
                                   [](Subsystem* a, Subsystem* b) { return a->Order() < b->Order(); });
  orderedPhases.insert(orderedPhases.begin() + (at - orderedSubsystems.begin()), FrameProfiler::PhaseOf(type));
  orderedSubsystems.insert(at, raw);
}

void World::EndPhase(FramePhase phase) {
  const auto now = std::chrono::steady_clock::now();
  FrameProfiler::Add(phase, std::chrono::duration<double>(now - phaseStart).count());
  phaseStart = now;
}

template <class Hook>
void World::RunSubsystems(Hook hook) {
  // Each hook runs five times a frame for every subsystem, most of them doing nothing: the clock is read
  // once where a run of subsystems of one phase ends, not twice around each.
  for (size_t i = 0; i < orderedSubsystems.size(); ++i) {
    try {
      hook(*orderedSubsystems[i]);
    } catch (const std::exception& e) {
      Log::Error("engine subsystem threw: {}", e.what());
    }
    if (i + 1 < orderedSubsystems.size() && orderedPhases[i + 1] == orderedPhases[i]) continue;
    EndPhase(orderedPhases[i]);
  }
}

// ---- lifecycle ----------------------------------------------------------------------------------------

void World::RefreshActive(GameObject& object, bool parentActive) {
  const bool active = parentActive && object.activeSelf && !object.dormant && !object.destroyRequested;
  if (active == object.activeInHierarchy) {
    // Children may still differ (a dormant child root, or a subtree moved under another parent).
    if (!active) return;
  }
  const bool changed = active != object.activeInHierarchy;
  object.activeInHierarchy = active;
  if (changed) {
    // Components added by a hook below are handled by AddComponent itself.
    const size_t base = componentWalk.size();
    for (const auto& component : object.components) componentWalk.emplace_back(component.get());
    const size_t end = componentWalk.size();
    for (size_t i = base; i < end; ++i) {
      Component* component = componentWalk[i].Get();
      if (!component || component->gameObject != &object) continue;
      if (active) {
        ActivateComponent(*component);
      } else {
        DeactivateComponent(*component);
        StopRoutines(*component);
      }
      if (object.activeInHierarchy != active) {
        // A hook flipped the object again; that call did the rest.
        componentWalk.resize(base);
        return;
      }
    }
    componentWalk.resize(base);
  }
  const size_t base = childWalk.size();
  for (Transform* child : object.transform->children) childWalk.emplace_back(child->GetGameObject());
  const size_t end = childWalk.size();
  for (size_t i = base; i < end; ++i)
    if (GameObject* c = childWalk[i].Get(); c && c->transform->parent == object.transform) RefreshActive(*c, active);
  childWalk.resize(base);
}

void World::ActivateComponent(Component& component) {
  if (component.destroyRequested) return;
  if (!component.awakened) {
    component.awakened = true;
    Guarded(component, "Awake", [&] { component.Awake(); });
    // Awake may deactivate its own object or destroy the component.
    if (!component.gameObject->activeInHierarchy || component.destroyRequested) return;
  }
  if (component.enabled && !component.enableCalled) {
    component.enableCalled = true;
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
    if (component.enableCalled) Schedule(component);
  }
}

void World::DeactivateComponent(Component& component) {
  if (!component.enableCalled) return;
  component.enableCalled = false;
  Unschedule(component);
  Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::Schedule(Component& component) {
  if (!component.started) {
    if (component.startSlot < 0) {
      component.startSlot = static_cast<int>(startList.size());
      startList.push_back(&component);
    }
    return;
  }
  const uint32_t hooks = component.type->hooks;
  if ((hooks & HookUpdate) && component.updateSlot < 0) {
    component.updateSlot = static_cast<int>(updateList.size());
    updateList.push_back(&component);
  }
  if ((hooks & HookFixedUpdate) && component.fixedSlot < 0) {
    component.fixedSlot = static_cast<int>(fixedList.size());
    fixedList.push_back(&component);
  }
  if ((hooks & HookLateUpdate) && component.lateSlot < 0) {
    component.lateSlot = static_cast<int>(lateList.size());
    lateList.push_back(&component);
  }
}

void World::Unschedule(Component& component) {
  auto clear = [this](std::vector<Component*>& list, int& slot) {
    if (slot < 0) return;
    list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    listHoles = true;
  };
  clear(updateList, component.updateSlot);
  clear(fixedList, component.fixedSlot);
  clear(lateList, component.lateSlot);
  clear(startList, component.startSlot);
}

void World::RunPendingStarts() {
  // Starts may enable more components; they join this same pass.
  for (size_t i = 0; i < startList.size(); ++i) {
    Component* component = startList[i];
    if (!component) continue;
    startList[i] = nullptr;
    component->startSlot = -1;
    if (component->started || !component->enableCalled) continue;
    component->started = true;
    Guarded(*component, "Start", [&] { component->Start(); });
    if (component->enableCalled && !component->destroyRequested) Schedule(*component);
  }
  startList.clear();
}

template <class Hook>
void World::RunList(std::vector<Component*>& list, Hook hook) {
  // Only what was listed when the pass began runs; a component scheduled during it waits a frame.
  const size_t count = list.size();
  size_t i = 0;
  // One try block around the whole pass keeps the loop as tight as a plain one; after a throw the
  // pass goes on with the next component.
  while (i < count) {
    try {
      for (; i < count; ++i)
        if (Component* component = list[i]) hook(*component);
    } catch (const std::exception& e) {
      Log::Error("{} on '{}' threw: {}", list[i]->GetType().name, list[i]->GetName(), e.what());
      ++i;
    } catch (...) {
      Log::Error("{} on '{}' threw", list[i]->GetType().name, list[i]->GetName());
      ++i;
    }
  }
}

void World::CompactLists() {
  // The holes are mostly near the end, where the newest (short-lived) clones are: what stands before the
  // first keeps its slot, and is not touched.
  auto compact = [](std::vector<Component*>& list, int Component::*slot) {
    auto out = std::find(list.begin(), list.end(), nullptr);
    for (auto at = out; at != list.end(); ++at) {
      if (!*at) continue;
      (*at)->*slot = static_cast<int>(out - list.begin());
      *out++ = *at;
    }
    list.erase(out, list.end());
  };
  if (listHoles) {
    compact(updateList, &Component::updateSlot);
    compact(fixedList, &Component::fixedSlot);
    compact(lateList, &Component::lateSlot);
    listHoles = false;
  }
  if (objectsHoles) {
    const size_t first = static_cast<size_t>(std::find(objects.begin(), objects.end(), nullptr) - objects.begin());
    objects.erase(std::remove(objects.begin() + static_cast<std::ptrdiff_t>(first), objects.end(), nullptr),
                  objects.end());
    for (size_t i = first; i < objects.size(); ++i) objects[i]->objectSlot = i;
    objectsHoles = false;
  }
}

// ---- frame --------------------------------------------------------------------------------------------

void World::Step(float unscaledDeltaSeconds) {
  TimeState& time = TimeState::Current();
  time.unscaledDeltaTime = std::max(unscaledDeltaSeconds, 0.0f);
  time.deltaTime = std::min(time.unscaledDeltaTime * time.timeScale, time.maximumDeltaTime);
  time.unscaledTime += time.unscaledDeltaTime;
  time.time += time.deltaTime;
  ++time.frameCount;

  using Clock = std::chrono::steady_clock;
  const auto frameStart = Clock::now();
  FrameProfiler::BeginFrame();
  // The component hooks between two subsystem calls; the subsystems count by their phase. Each phase
  // ends where the next begins, so one clock reading closes one and opens the other.
  const auto scripts = [&](auto run) {
    run();
    EndPhase(FramePhase::Scripts);
  };

  // Before anything else, so that the frame that asked (a level's set-up) does not pay for it.
  WarmSomeSpares();
  ApplySceneLoad();
  phaseStart = Clock::now();
  scripts([&] { RunPendingStarts(); });

  while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-9) {
    time.inFixedStep = true;
    time.fixedTime += time.fixedDeltaTime;
    ++time.fixedStepCount;
    scripts([&] { RunList(fixedList, [](Component& c) { c.FixedUpdate(); }); });
    RunSubsystems([](Subsystem& s) { s.FixedStep(); });
    scripts([&] {
      RunRoutines(true);
      time.inFixedStep = false;
      RunPendingStarts();
    });
  }

  RunSubsystems([](Subsystem& s) { s.BeforeUpdate(); });
  scripts([&] {
    RunPendingStarts();
    RunList(updateList, [](Component& c) { c.Update(); });
    RunRoutines(false);
    RunInvokes();
  });
  RunSubsystems([](Subsystem& s) { s.AfterUpdate(); });
  scripts([&] { RunList(lateList, [](Component& c) { c.LateUpdate(); }); });
  RunSubsystems([](Subsystem& s) { s.AfterLateUpdate(); });
  RunSubsystems([](Subsystem& s) { s.Render(); });

  for (size_t i = 0; i < delayedDestroys.size();) {
    if (delayedDestroys[i].due <= time.time) {
      if (Object* target = ObjectRegistry::Get(delayedDestroys[i].target)) Destroy(target);
      delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  FlushDestroyed();
  CompactLists();
  FrameProfiler::EndFrame(std::chrono::duration<double>(Clock::now() - frameStart).count());
}

void World::RunFor(float seconds, float frameSeconds) {
  const int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f));
  for (int i = 0; i < frames && !quitRequested; ++i) Step(frameSeconds);
}

void World::Quit() {
  if (!quitCalled) {
    quitCalled = true;
    std::vector<Ref<Component>> live;
    ForEachObject([&](GameObject* object) {
      if (!object->ActiveInHierarchy()) return;
      for (auto& component : object->components)
        if (component->enableCalled) live.emplace_back(component.get());
    });
    for (auto& ref : live)
      if (Component* component = ref.Get()) Guarded(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
  }
  quitRequested = true;
}

// ---- routines and delayed calls ---------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  if (!owner.gameObject->ActiveInHierarchy()) {
    Log::Warning("routine not started: '{}' is inactive", owner.GetName());
    return {};
  }
  RoutineEntry entry{RoutineHandle{nextRoutineId++}, Ref<Component>(&owner), std::make_unique<Routine>(std::move(routine))};
  const RoutineHandle handle = entry.handle;
  Routine* running = entry.routine.get();
  routines.push_back(std::move(entry));
  const TimeState& time = TimeState::Current();
  ++routineDepth;
  running->Begin(RoutineClock{time.inFixedStep ? time.fixedTime : time.time, time.unscaledTime, time.frameCount,
                              time.fixedStepCount});
  --routineDepth;
  return handle;
}

void World::StopRoutine(RoutineHandle handle) {
  for (auto& entry : routines)
    if (entry.handle == handle) entry.stopped = true;
}

void World::StopRoutines(const Component& owner) {
  for (auto& entry : routines)
    if (entry.owner.Get() == &owner) entry.stopped = true;
}

void World::RunRoutines(bool fixedPhase) {
  const TimeState& time = TimeState::Current();
  const RoutineClock clock{fixedPhase ? time.fixedTime : time.time, time.unscaledTime, time.frameCount,
                           time.fixedStepCount, fixedPhase};
  ++routineDepth;
  // Index loop: a resumed routine may start others, which append to the list.
  for (size_t i = 0; i < routines.size(); ++i) {
    if (routines[i].stopped || !routines[i].owner) continue;
    Routine* routine = routines[i].routine.get();
    if (!routine->Tick(clock)) routines[i].stopped = true;
  }
  --routineDepth;
  // Frames are freed here, never while a routine body that might be the one stopped is on the stack.
  if (routineDepth == 0) std::erase_if(routines, [](const RoutineEntry& e) { return e.stopped || !e.owner; });
}

void World::Invoke(Component& owner, std::string_view method, float delaySeconds, float repeatSeconds) {
  if (!owner.GetType().FindMethod(method)) {
    Log::Warning("Trying to Invoke method: {}.{} couldn't be called.", owner.GetType().shortName, method);
    return;
  }
  invokes.push_back(InvokeEntry{Ref<Component>(&owner), std::string(method),
                                Time::TimeAsDouble() + std::max(delaySeconds, 0.0f), repeatSeconds});
}

void World::CancelInvoke(const Component& owner, std::string_view method) {
  std::erase_if(invokes, [&](const InvokeEntry& e) {
    return e.owner.Get() == &owner && (method.empty() || e.method == method);
  });
}

bool World::IsInvoking(const Component& owner, std::string_view method) const {
  return std::any_of(invokes.begin(), invokes.end(),
                     [&](const InvokeEntry& e) { return e.owner.Get() == &owner && e.method == method; });
}

void World::RunInvokes() {
  const double now = TimeState::Current().time;
  // Due calls are taken out first: a call may invoke or cancel others.
  std::vector<InvokeEntry>& due = dueInvokes;
  due.clear();
  for (size_t i = 0; i < invokes.size();) {
    if (!invokes[i].owner) {
      invokes.erase(invokes.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (invokes[i].due <= now) {
      due.push_back(invokes[i]);
      if (invokes[i].repeat > 0) {
        invokes[i].due += invokes[i].repeat;
        ++i;
      } else {
        invokes.erase(invokes.begin() + static_cast<std::ptrdiff_t>(i));
      }
    } else {
      ++i;
    }
  }
  for (const InvokeEntry& entry : due) {
    Component* owner = entry.owner.Get();
    if (!owner) continue;
    if (const MethodInfo* method = owner->GetType().FindMethod(entry.method))
      Guarded(*owner, "a delayed call", [&] { method->invoke(*owner, MethodArg{}); });
  }
}

// ---- destruction --------------------------------------------------------------------------------------

void World::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    delayedDestroys.push_back(DelayedDestroy{object->GetId(), Time::TimeAsDouble() + delaySeconds});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyRequested) return;
    go->destroyRequested = true;
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    if (component->destroyRequested) return;
    if (dynamic_cast<Transform*>(component)) {
      Log::Warning("the transform of '{}' cannot be destroyed on its own", component->GetName());
      return;
    }
    component->destroyRequested = true;
  } else {
    Log::Warning("Destroy: '{}' is not a scene object or component", object->GetName());
    return;
  }
  destroyQueue.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    go->destroyRequested = true;
    DestroyTree(*go);
  } else if (auto* component = dynamic_cast<Component*>(object); component && !dynamic_cast<Transform*>(component)) {
    component->destroyRequested = true;
    DestroyComponentNow(*component);
  }
}

void World::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until the queue stays empty.
  while (!destroyQueue.empty()) {
    // The queue takes the spare list's storage, so that neither list grows anew each frame.
    std::vector<Ref<Object>> batch;
    batch.swap(destroySpare);
    batch.swap(destroyQueue);
    for (auto& ref : batch) {
      Object* object = ref.Get();
      if (!object) continue;
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(*go);
      } else {
        DestroyComponentNow(*static_cast<Component*>(object));
      }
    }
    batch.clear();
    if (batch.capacity() > destroySpare.capacity()) destroySpare.swap(batch);
  }
}

void World::DestroyComponentNow(Component& component) {
  GameObject& owner = *component.gameObject;
  DeactivateComponent(component);
  StopRoutines(component);
  Unschedule(component);
  if (component.awakened) Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
  auto it = std::find_if(owner.components.begin(), owner.components.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
  if (it != owner.components.end()) owner.components.erase(it);
  owner.componentHooks = 0;
  for (const auto& left : owner.components) owner.componentHooks |= left->GetType().hooks;
}

void World::DestroyTree(GameObject& root) {
  // Everything below goes too; collect first so that hooks cannot change what is torn down.
  const size_t base = destroyWalk.size();
  destroyStack.clear();
  destroyStack.push_back(&root);
  while (!destroyStack.empty()) {
    GameObject* at = destroyStack.back();
    destroyStack.pop_back();
    destroyWalk.emplace_back(at);
    at->destroyRequested = true;
    for (auto it = at->transform->children.rbegin(); it != at->transform->children.rend(); ++it)
      destroyStack.push_back((*it)->GetGameObject());
  }
  const size_t end = destroyWalk.size();
  for (size_t i = base; i < end; ++i) {
    GameObject* object = destroyWalk[i].Get();
    if (!object) continue;
    for (auto& component : object->components) {
      DeactivateComponent(*component);
      StopRoutines(*component);
      Unschedule(*component);
    }
    object->activeInHierarchy = false;
  }
  for (size_t i = base; i < end; ++i) {
    GameObject* object = destroyWalk[i].Get();
    if (!object) continue;
    for (size_t c = 0; c < object->components.size(); ++c) {
      Component& component = *object->components[c];
      if (component.awakened) {
        component.awakened = false;  // from here on it only waits to be freed
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
      }
    }
  }
  GameObject* top = destroyWalk[base].Get();
  if (top) {
    if (Transform* parent = top->transform->parent) std::erase(parent->children, top->transform);
    top->transform->parent = nullptr;
  }
  if (top && !ParkForReuse(*top)) {
    // Children before parents, so that no object outlives the one holding it.
    for (size_t i = end; i-- > base;) {
      GameObject* object = destroyWalk[i].Get();
      if (!object) continue;
      for (auto& component : object->components) {
        StopRoutines(*component);
        Unschedule(*component);
      }
      object->transform->children.clear();
      object->transform->parent = nullptr;
      Unregister(object);
      delete object;
    }
  }
  destroyWalk.resize(base);
}

// ---- spare clones -------------------------------------------------------------------------------------

namespace {

/// Trees larger than this are not parked: a spare is for the small clones made and dropped all the time,
/// or made while a level runs (a part of the level-end road, which has three hexes of a dozen objects).
constexpr size_t SPARE_TREE_OBJECTS_AT_MOST = 64;
/// Spares kept per template; more than this many destroyed at once are freed.
constexpr size_t SPARES_PER_TEMPLATE_AT_MOST = 256;
/// Objects of spares warmed per frame: a few dozen clones' worth of heap work, a small part of a frame.
constexpr size_t WARM_OBJECTS_PER_FRAME = 64;

uint64_t SpareKey(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

/// True when `clone` has the objects and component types of `original`, all of them remakeable, and
/// `budget` is not used up by the way.
bool SameShape(const GameObject& original, const GameObject& clone, size_t& budget) {
  if (budget == 0) return false;
  --budget;
  const auto& from = original.Components();
  const auto& to = clone.Components();
  if (from.size() != to.size()) return false;
  for (size_t i = 1; i < from.size(); ++i)
    if (&from[i]->GetType() != &to[i]->GetType() || !from[i]->GetType().renew) return false;
  const auto& fromChildren = original.GetTransform()->Children();
  const auto& toChildren = clone.GetTransform()->Children();
  if (fromChildren.size() != toChildren.size()) return false;
  for (size_t i = 0; i < fromChildren.size(); ++i)
    if (!SameShape(*fromChildren[i]->GetGameObject(), *toChildren[i]->GetGameObject(), budget)) return false;
  return true;
}

bool SameShape(const GameObject& original, const GameObject& clone) {
  size_t budget = SPARE_TREE_OBJECTS_AT_MOST;
  return SameShape(original, clone, budget);
}

}  // namespace

bool World::ParkForReuse(GameObject& root) {
  if (!root.clonedFrom || quitCalled) return false;
  auto* original = dynamic_cast<GameObject*>(ObjectRegistry::Get(root.clonedFrom));
  if (!original || !SameShape(*original, root)) return false;
  std::vector<GameObject*>& spares = spareClones[SpareKey(root.clonedFrom)];
  if (spares.size() >= SPARES_PER_TEMPLATE_AT_MOST) return false;
  // The tree keeps its links and storage; it leaves the world's lists and every id ends, as at a delete.
  destroyStack.clear();
  destroyStack.push_back(&root);
  while (!destroyStack.empty()) {
    GameObject* object = destroyStack.back();
    destroyStack.pop_back();
    for (auto& component : object->components) {
      StopRoutines(*component);
      Unschedule(*component);
      component->RetireId();
    }
    Unregister(object);
    object->RetireId();
    for (Transform* child : object->transform->children) destroyStack.push_back(child->GetGameObject());
  }
  spares.push_back(&root);
  return true;
}

GameObject* World::TakeSpare(const GameObject& original) {
  // A clone of a live clone (a shot split in two) is made in a spare of the template that one came from.
  const bool isTemplate = original.IsTemplate();
  const ObjectId from = isTemplate ? original.GetId() : original.clonedFrom;
  if (!from) return nullptr;
  auto it = spareClones.find(SpareKey(from));
  if (it == spareClones.end()) return nullptr;
  while (!it->second.empty()) {
    GameObject* spare = it->second.back();
    if (SameShape(original, *spare)) {
      it->second.pop_back();
      return spare;
    }
    // A live clone changed since it was made fits no spare; a template changed since they were parked
    // fits none of them again.
    if (!isTemplate) return nullptr;
    it->second.pop_back();
    FreeSpare(spare);
  }
  return nullptr;
}

void World::FreeSpare(GameObject* root) {
  for (Transform* child : root->transform->children) FreeSpare(child->GetGameObject());
  root->transform->children.clear();
  delete root;
}

void World::FreeSparesOfGoneTemplates() {
  for (auto it = spareClones.begin(); it != spareClones.end();) {
    const ObjectId original{static_cast<uint32_t>(it->first >> 32), static_cast<uint32_t>(it->first)};
    if (ObjectRegistry::IsAlive(original)) {
      ++it;
      continue;
    }
    for (GameObject* spare : it->second) FreeSpare(spare);
    it = spareClones.erase(it);
  }
}

void World::WarmSpares(const GameObject& original, int count) {
  if (count <= 0 || !original.IsTemplate()) return;
  warmRequests.push_back({Ref<GameObject>(const_cast<GameObject*>(&original)),
                          std::min(static_cast<size_t>(count), SPARES_PER_TEMPLATE_AT_MOST)});
}

void World::WarmSomeSpares() {
  if (quitCalled) warmRequests.clear();
  size_t budget = WARM_OBJECTS_PER_FRAME;
  size_t done = 0;
  while (done < warmRequests.size() && budget > 0) {
    const WarmRequest& request = warmRequests[done];
    const GameObject* original = request.original.Get();
    if (!original || !original->IsTemplate() || !SameShape(*original, *original) ||
        spareClones[SpareKey(original->GetId())].size() >= request.count) {
      ++done;
      continue;
    }
    // Made fresh, and not counted: it is not one of the game's clones.
    GameObject* clone = CloneDormant(*original, nullptr);
    budget -= std::min(budget, clonePairs.size());
    if (!ParkForReuse(*clone)) {
      DestroyImmediate(clone);
      ++done;
    }
  }
  warmRequests.erase(warmRequests.begin(), warmRequests.begin() + static_cast<std::ptrdiff_t>(done));
}

void World::ReviveSpare(const GameObject& original, GameObject& spare) {
  // Pairs up the spare with the template the way a fresh clone is built, in the same order of objects.
  auto revive = [this](const GameObject& from, GameObject& to, bool isRoot) {
    to.RenewId();
    Register(&to);
    to.name = from.name;
    to.activeInHierarchy = false;
    to.dormant = isRoot;
    to.inDormant = isRoot;
    to.templateRoot = false;
    to.inTemplate = false;
    to.surviveLoads = false;
    to.destroyRequested = false;
    to.clonedFrom = {};
    Transform& transform = *to.transform;
    transform.RenewId();
    transform.enabled = true;
    transform.awakened = transform.started = transform.enableCalled = transform.destroyRequested = false;
    for (size_t i = 1; i < to.components.size(); ++i) {
      const TypeInfo& type = from.components[i]->GetType();
      Component* old = to.components[i].release();
      auto* fresh = static_cast<Component*>(type.renew(old));
      to.components[i].reset(fresh);
      fresh->gameObject = &to;
      fresh->type = &type;
      fresh->typeSlot = type.index;
    }
  };
  revive(original, spare, true);
  cloneStack.push_back({&original, &spare});
  while (!cloneStack.empty()) {
    const ClonePair pair = cloneStack.back();
    cloneStack.pop_back();
    const auto& fromChildren = pair.original->transform->children;
    const auto& toChildren = pair.clone->transform->children;
    for (size_t i = 0; i < fromChildren.size(); ++i) {
      revive(*fromChildren[i]->GetGameObject(), *toChildren[i]->GetGameObject(), false);
      cloneStack.push_back({fromChildren[i]->GetGameObject(), toChildren[i]->GetGameObject()});
    }
  }
}

// ---- cloning ------------------------------------------------------------------------------------------

namespace {

using RemapTable = std::vector<std::pair<const Object*, Object*>>;  // sorted by the original

Object* Remapped(const RemapTable& remap, const Object* original) {
  auto it = std::lower_bound(remap.begin(), remap.end(), original,
                             [](const auto& entry, const Object* key) { return entry.first < key; });
  return it != remap.end() && it->first == original ? it->second : nullptr;
}

void RemapValue(const ValueType& type, void* value, const RemapTable& remap) {
  switch (type.kind) {
    case ValueKind::ObjectRef:
      if (Object* target = type.getRef(value)) {
        if (Object* copy = Remapped(remap, target)) type.setRef(value, copy);
      }
      break;
    case ValueKind::List: {
      const ValueType& element = *type.element();
      if (element.kind != ValueKind::ObjectRef && element.kind != ValueKind::List &&
          element.kind != ValueKind::Struct && element.kind != ValueKind::WiredEvent)
        break;
      for (size_t i = 0, n = type.size(value); i < n; ++i) RemapValue(element, type.at(value, i), remap);
      break;
    }
    case ValueKind::Struct:
      if (const TypeInfo* info = type.structType())
        info->ForEachField([&](const FieldInfo& field) { RemapValue(*field.type, field.address(value), remap); });
      break;
    case ValueKind::WiredEvent:
      for (PersistentCall& call : type.asWiredEvent(value)->calls) {
        if (Object* target = call.target.Get())
          if (Object* copy = Remapped(remap, target)) call.target = copy;
        if (auto* argument = std::get_if<Ref<Object>>(&call.argument))
          if (Object* target = argument->Get())
            if (Object* copy = Remapped(remap, target)) *argument = copy;
      }
      break;
    default:
      break;
  }
}

/// What one field copy needs; passed by one pointer so that the visitor fits a std::function's own storage.
struct FieldCopy {
  Object* to;
  const Object* from;
  const RemapTable* remap;
};

}  // namespace

GameObject* World::InstantiateDormant(const GameObject& original) {
  GameObject* spare = TakeSpare(original);
  ++cloneCounts.made;
  if (spare) ++cloneCounts.reused;
  return CloneDormant(original, spare);
}

GameObject* World::CloneDormant(const GameObject& original, GameObject* spare) {
  // The clone is built asleep so that no hook sees half-copied fields; the caller wakes it. Nothing
  // below calls a hook, so the working lists cannot be in use by an outer clone.
  clonePairs.clear();
  cloneStack.clear();
  cloneRemap.clear();
  GameObject* root = spare;
  if (root) {
    ReviveSpare(original, *root);
    if (!original.IsTemplate()) root->name += "(Clone)";
    cloneStack.push_back({&original, root});
    while (!cloneStack.empty()) {
      const ClonePair pair = cloneStack.back();
      cloneStack.pop_back();
      clonePairs.push_back(pair);
      const auto& fromChildren = pair.original->transform->children;
      for (size_t i = 0; i < fromChildren.size(); ++i)
        cloneStack.push_back({fromChildren[i]->GetGameObject(), pair.clone->transform->children[i]->GetGameObject()});
    }
  } else {
    root = GameObject::CreateDormant(original.name + (original.IsTemplate() ? "" : "(Clone)"));
    cloneStack.push_back({&original, root});
    while (!cloneStack.empty()) {
      const ClonePair pair = cloneStack.back();
      cloneStack.pop_back();
      clonePairs.push_back(pair);
      const GameObject* from = pair.original;
      GameObject* to = pair.clone;
      for (size_t i = 1; i < from->components.size(); ++i) {
        const TypeInfo& type = *from->components[i]->type;
        if (!type.create) {
          Log::Warning("clone of '{}': {} cannot be made from its type entry and is left out", from->name, type.name);
          continue;
        }
        to->Attach(static_cast<Component*>(type.create()), type);
      }
      // Children are linked in their original order; the stack visits them last-first, which is fine.
      for (Transform* child : from->transform->children) {
        auto* childCopy = new GameObject(child->GetGameObject()->name);
        Register(childCopy);
        childCopy->transform->parent = to->transform;
        to->transform->children.push_back(childCopy->transform);
        cloneStack.push_back({child->GetGameObject(), childCopy});
      }
    }
  }
  for (const ClonePair& pair : clonePairs) {
    const GameObject* from = pair.original;
    GameObject* to = pair.clone;
    to->tag = from->tag;
    to->layer = from->layer;
    to->activeSelf = from->activeSelf;
    to->transform->localPosition = from->transform->localPosition;
    to->transform->localRotation = from->transform->localRotation;
    to->transform->localScale = from->transform->localScale;
    to->transform->MarkDirty();
    cloneRemap.emplace_back(from, to);
    cloneRemap.emplace_back(from->transform, to->transform);
    // Components left out above shift the rest; they pair up in order of type entries that could be made.
    size_t made = 1;
    for (size_t i = 1; i < from->components.size(); ++i) {
      const Component& source = *from->components[i];
      if (!source.type->create) continue;
      Component* copy = to->components[made++].get();
      copy->enabled = source.enabled;
      cloneRemap.emplace_back(&source, copy);
    }
  }
  std::sort(cloneRemap.begin(), cloneRemap.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const ClonePair& pair : clonePairs) {
    for (const auto& source : pair.original->components) {
      if (source.get() == pair.original->transform || !source->type->create) continue;
      FieldCopy copy{Remapped(cloneRemap, source.get()), source.get(), &cloneRemap};
      const FieldCopy* job = &copy;
      source->type->ForEachField([job](const FieldInfo& field) {
        void* to = field.address(job->to);
        field.type->copy(to, field.address(const_cast<Object*>(job->from)));
        RemapValue(*field.type, to, *job->remap);
      });
    }
  }
  // A clone of a clone comes from the same template, and may go back to its spares.
  root->clonedFrom = original.IsTemplate() ? original.GetId() : original.clonedFrom;
  return root;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* clone = InstantiateDormant(original);
  if (parent) clone->transform->SetParent(parent, false);
  clone->Wake();
  return clone;
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  GameObject* clone = InstantiateDormant(original);
  if (parent) clone->transform->SetParent(parent, false);
  clone->transform->SetPosition(position);
  clone->transform->SetRotation(rotation);
  clone->Wake();
  return clone;
}

// ---- scenes -------------------------------------------------------------------------------------------

void World::SetBuildScenes(std::vector<SceneEntry> scenes) { buildScenes = std::move(scenes); }

const SceneEntry* World::GetBuildScene(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < SceneCount() ? &buildScenes[static_cast<size_t>(buildIndex)] : nullptr;
}

void World::LoadScene(int buildIndex) {
  const SceneEntry* scene = GetBuildScene(buildIndex);
  if (!scene) {
    Log::Error("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex, SceneCount());
    return;
  }
  if (scene->prepare) scene->prepare();
  pendingScene = buildIndex;
}

void World::PrepareScene(int buildIndex) {
  if (const SceneEntry* scene = GetBuildScene(buildIndex); scene && scene->prepare) scene->prepare();
}

void World::ApplySceneLoad() {
  if (pendingScene < 0) return;
  const int index = std::exchange(pendingScene, -1);
  LoadSceneNow(index);
}

bool World::LoadSceneNow(int buildIndex) {
  const SceneEntry* scene = GetBuildScene(buildIndex);
  if (!scene) {
    Log::Error("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex, SceneCount());
    return false;
  }
  std::vector<Ref<GameObject>> doomed;
  ForEachObject([&](GameObject* object) {
    if (!object->transform->parent && !object->surviveLoads) doomed.emplace_back(object);
  });
  for (auto& ref : doomed)
    if (GameObject* object = ref.Get()) {
      object->destroyRequested = true;
      DestroyTree(*object);
    }
  FreeSparesOfGoneTemplates();
  activeScene = buildIndex;
  const bool built = scene->build ? scene->build() : true;
  if (!built) Log::Error("scene '{}' (build index {}) did not load completely", scene->name, buildIndex);
  RunSubsystems([&](Subsystem& s) { s.SceneLoaded(buildIndex); });
  sceneLoaded.Raise(buildIndex);
  return built;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform;
  while (root->parent) root = root->parent;
  root->GetGameObject()->surviveLoads = true;
}

}  // namespace Engine
