/*
 * Creates scene objects, attaches their components and keeps their sleep flags in step with the
 * tree. New objects are registered with the current world, which is also asked to refresh activity
 * whenever the active flag, the parent at creation or the dormant state calls for it. Sleep is
 * cached per object and pushed down to the children by RefreshSleep.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace Engine {

REFLECT_TYPE(GameObject) { type.Method("SetActive", &GameObject::SetActive); }

GameObject* AsGameObject(Object* object) { return dynamic_cast<GameObject*>(object); }

// Fills in by hand the fields that Attach sets for other components. The transform must go in
// first, because components[0] is its owner and the raw pointer only refers to it.
GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
  transform = new Transform();
  transform->gameObject = this;
  transform->type = &TypeOf<Transform>();
  transform->typeSlot = transform->type->index;
  components.emplace_back(transform);
}

GameObject::~GameObject() {
  // Components go before the transform they may still look at.
  while (components.size() > 1) components.pop_back();
}

const TypeInfo& GameObject::GetType() const { return TypeOf<GameObject>(); }

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
  auto* object = new GameObject(std::move(objectName));
  World& world = World::Current();
  world.Register(object);
  // The parent is set before activity is refreshed, so that an object made under an inactive
  // parent does not become active first.
  if (parent) object->transform->SetParent(parent, false);
  world.RefreshActive(*object, parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
  return object;
}

GameObject* GameObject::CreateDormant(std::string objectName) {
  auto* object = new GameObject(std::move(objectName));
  object->dormant = true;
  object->inDormant = true;
  World::Current().Register(object);
  return object;
}

GameObject* GameObject::CreateTemplate(std::string objectName) {
  // Both template flags are set directly because a new root has no parent to take them from. With
  // templateRoot set, Wake returns without doing anything.
  GameObject* object = CreateDormant(std::move(objectName));
  object->templateRoot = true;
  object->inTemplate = true;
  object->surviveLoads = true;
  return object;
}

GameObject* GameObject::Find(std::string_view objectName) {
  return World::Current().FirstObject(
      [&](GameObject* object) { return object->ActiveInHierarchy() && object->name == objectName; });
}

void GameObject::SetLayer(int value) { layer = std::clamp(value, 0, 31); }

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  Transform* parent = transform->GetParent();
  // A root counts as having an active parent, so its own flag decides alone.
  World::Current().RefreshActive(*this, parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

void GameObject::RefreshSleep() {
  const Transform* parent = transform->GetParent();
  const GameObject* above = parent ? parent->GetGameObject() : nullptr;
  // The template flag comes from the topmost object only: a template root placed under an ordinary
  // parent reads false. Dormancy adds up instead: an object is asleep if it or any object above it
  // is dormant.
  const bool nowTemplate = above ? above->inTemplate : templateRoot;
  const bool nowDormant = dormant || (above && above->inDormant);
  // Children follow from this object alone, so they are right already when it has not changed.
  if (nowTemplate == inTemplate && nowDormant == inDormant) return;
  inTemplate = nowTemplate;
  inDormant = nowDormant;
  for (Transform* child : transform->Children()) child->GetGameObject()->RefreshSleep();
}

// The or-ed mask spares the component scan where no component overrides the hook. An object's own
// components hear of the change before its children's do.
void GameObject::AnnounceParentChanged() {
  // Index loops: a hook may add components or children.
  if ((componentHooks & HookParentChanged) != 0)
    for (size_t i = 0; i < components.size(); ++i)
      if ((components[i]->GetType().hooks & HookParentChanged) != 0) components[i]->OnTransformParentChanged();
  for (size_t i = 0; i < transform->Children().size(); ++i)
    transform->Children()[i]->GetGameObject()->AnnounceParentChanged();
}

void GameObject::Wake() {
  if (!dormant || templateRoot) return;
  dormant = false;
  // The cached flags are cleared down the tree before activity is refreshed. Under a parent that
  // is still asleep, this object keeps inDormant set.
  RefreshSleep();
  Transform* parent = transform->GetParent();
  World::Current().RefreshActive(*this, parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (type.category != TypeCategory::Component || !type.create) {
    Log::Warning("'{}' is not a component type that can be added", type.name);
    return nullptr;
  }
  return Attach(static_cast<Component*>(type.create()), type);
}

Component* GameObject::Attach(Component* component, const TypeInfo& type) {
  component->gameObject = this;
  component->type = &type;
  component->typeSlot = type.index;
  components.emplace_back(component);
  componentHooks |= type.hooks;
  // Comes last, so that hooks run by the activation can already find the component, its type and
  // its object. On an inactive object, activation is left for later.
  if (activeInHierarchy) World::Current().ActivateComponent(*component);
  return component;
}

}  // namespace Engine
