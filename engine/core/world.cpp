#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/wired_event.h"

namespace Engine {
namespace {

World* current = nullptr;

std::vector<void (*)()>& StartupHooks() {
  static std::vector<void (*)()> hooks;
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

bool World::AddStartupHook(void (*hook)()) {
  StartupHooks().push_back(hook);
  return true;
}

World::World() {
  assert(!current && "only one World may exist at a time");
  current = this;
  TimeState::Current() = TimeState{};
  for (auto hook : StartupHooks()) hook();
}

World::~World() {
  // Tear down every object, templates included, with the usual OnDisable/OnDestroy.
  for (GameObject* object : objects)
    if (object && !object->GetTransform()->GetParent()) Destroy(object);
  FlushDestroyed();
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
  orderedSubsystems.insert(std::upper_bound(orderedSubsystems.begin(), orderedSubsystems.end(), raw,
                                            [](Subsystem* a, Subsystem* b) { return a->Order() < b->Order(); }),
                           raw);
}

template <class Hook>
void World::RunSubsystems(Hook hook) {
  for (size_t i = 0; i < orderedSubsystems.size(); ++i) {
    try {
      hook(*orderedSubsystems[i]);
    } catch (const std::exception& e) {
      Log::Error("engine subsystem threw: {}", e.what());
    }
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
    const size_t count = object.components.size();
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(count);
    for (size_t i = 0; i < count; ++i) snapshot.emplace_back(object.components[i].get());
    for (auto& ref : snapshot) {
      Component* component = ref.Get();
      if (!component || component->gameObject != &object) continue;
      if (active) {
        ActivateComponent(*component);
      } else {
        DeactivateComponent(*component);
        StopRoutines(*component);
      }
      if (object.activeInHierarchy != active) return;  // a hook flipped the object again; that call did the rest
    }
  }
  std::vector<Ref<GameObject>> children;
  children.reserve(object.transform->children.size());
  for (Transform* child : object.transform->children) children.emplace_back(child->GetGameObject());
  for (auto& child : children)
    if (GameObject* c = child.Get(); c && c->transform->parent == object.transform) RefreshActive(*c, active);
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
  auto compact = [](std::vector<Component*>& list, int Component::*slot) {
    size_t out = 0;
    for (Component* component : list) {
      if (!component) continue;
      component->*slot = static_cast<int>(out);
      list[out++] = component;
    }
    list.resize(out);
  };
  if (listHoles) {
    compact(updateList, &Component::updateSlot);
    compact(fixedList, &Component::fixedSlot);
    compact(lateList, &Component::lateSlot);
    listHoles = false;
  }
  if (objectsHoles) {
    std::erase(objects, nullptr);
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->objectSlot = i;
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

  ApplySceneLoad();
  RunPendingStarts();

  while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-9) {
    time.inFixedStep = true;
    time.fixedTime += time.fixedDeltaTime;
    ++time.fixedStepCount;
    RunList(fixedList, [](Component& c) { c.FixedUpdate(); });
    RunSubsystems([](Subsystem& s) { s.FixedStep(); });
    RunRoutines(true);
    time.inFixedStep = false;
    RunPendingStarts();
  }

  RunSubsystems([](Subsystem& s) { s.BeforeUpdate(); });
  RunPendingStarts();
  RunList(updateList, [](Component& c) { c.Update(); });
  RunRoutines(false);
  RunInvokes();
  RunSubsystems([](Subsystem& s) { s.AfterUpdate(); });
  RunList(lateList, [](Component& c) { c.LateUpdate(); });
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
  std::vector<InvokeEntry> due;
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
    std::vector<Ref<Object>> batch;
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
}

void World::DestroyTree(GameObject& root) {
  // Everything below goes too; collect first so that hooks cannot change what is torn down.
  std::vector<Ref<GameObject>> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* at = stack.back();
    stack.pop_back();
    tree.emplace_back(at);
    at->destroyRequested = true;
    for (auto it = at->transform->children.rbegin(); it != at->transform->children.rend(); ++it)
      stack.push_back((*it)->GetGameObject());
  }
  for (auto& ref : tree) {
    GameObject* object = ref.Get();
    if (!object) continue;
    for (auto& component : object->components) {
      DeactivateComponent(*component);
      StopRoutines(*component);
      Unschedule(*component);
    }
    object->activeInHierarchy = false;
  }
  for (auto& ref : tree) {
    GameObject* object = ref.Get();
    if (!object) continue;
    for (size_t i = 0; i < object->components.size(); ++i) {
      Component& component = *object->components[i];
      if (component.awakened) {
        component.awakened = false;  // from here on it only waits to be freed
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
      }
    }
  }
  GameObject* top = tree.front().Get();
  if (!top) return;
  if (Transform* parent = top->transform->parent) std::erase(parent->children, top->transform);
  top->transform->parent = nullptr;
  // Children before parents, so that no object outlives the one holding it.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* object = it->Get();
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

// ---- cloning ------------------------------------------------------------------------------------------

namespace {

using RemapTable = std::unordered_map<const Object*, Object*>;

void RemapValue(const ValueType& type, void* value, const RemapTable& remap) {
  switch (type.kind) {
    case ValueKind::ObjectRef:
      if (Object* target = type.getRef(value)) {
        if (auto it = remap.find(target); it != remap.end()) type.setRef(value, it->second);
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
          if (auto it = remap.find(target); it != remap.end()) call.target = it->second;
        if (auto* argument = std::get_if<Ref<Object>>(&call.argument))
          if (Object* target = argument->Get())
            if (auto it = remap.find(target); it != remap.end()) *argument = it->second;
      }
      break;
    default:
      break;
  }
}

struct ClonePair {
  const GameObject* original;
  GameObject* clone;
};

}  // namespace

GameObject* World::InstantiateDormant(const GameObject& original) {
  // The clone is built asleep so that no hook sees half-copied fields; the caller wakes it.
  RemapTable remap;
  std::vector<ClonePair> pairs;
  GameObject* root = GameObject::CreateDormant(original.name + (original.IsTemplate() ? "" : "(Clone)"));
  std::vector<ClonePair> stack{{&original, root}};
  while (!stack.empty()) {
    const ClonePair pair = stack.back();
    stack.pop_back();
    pairs.push_back(pair);
    const GameObject* from = pair.original;
    GameObject* to = pair.clone;
    remap[from] = to;
    to->tag = from->tag;
    to->layer = from->layer;
    to->activeSelf = from->activeSelf;
    to->transform->localPosition = from->transform->localPosition;
    to->transform->localRotation = from->transform->localRotation;
    to->transform->localScale = from->transform->localScale;
    to->transform->MarkDirty();
    remap[from->transform] = to->transform;
    for (size_t i = 1; i < from->components.size(); ++i) {
      const Component& source = *from->components[i];
      const TypeInfo& type = *source.type;
      if (!type.create) {
        Log::Warning("clone of '{}': {} cannot be made from its type entry and is left out", from->name, type.name);
        continue;
      }
      Component* copy = to->Attach(static_cast<Component*>(type.create()), type);
      copy->enabled = source.enabled;
      remap[&source] = copy;
    }
    // Children are linked in their original order; the stack visits them last-first, which is fine.
    for (Transform* child : from->transform->children) {
      auto* childCopy = new GameObject(child->GetGameObject()->name);
      Register(childCopy);
      childCopy->transform->parent = to->transform;
      to->transform->children.push_back(childCopy->transform);
      stack.push_back({child->GetGameObject(), childCopy});
    }
  }
  for (const ClonePair& pair : pairs) {
    for (const auto& source : pair.original->components) {
      auto it = remap.find(source.get());
      if (it == remap.end()) continue;
      Object* copy = it->second;
      Object* from = const_cast<Component*>(source.get());
      source->type->ForEachField([&](const FieldInfo& field) {
        void* to = field.address(copy);
        field.type->copy(to, field.address(from));
        RemapValue(*field.type, to, remap);
      });
    }
  }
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
  if (!GetBuildScene(buildIndex)) {
    Log::Error("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex, SceneCount());
    return;
  }
  pendingScene = buildIndex;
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
