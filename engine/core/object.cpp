/*
 * Gives each object an id made of a slot index and that slot's generation, and frees the slot when
 * the object is destroyed or its id retired. Freed slots are reused, last freed first, under a
 * raised generation: once {5, 1} is removed, slot 5 next yields {5, 2}.
 */
#include "engine/core/object.h"

namespace Engine {

// Starts with one slot so that index 0 is never handed out.
std::vector<ObjectRegistry::Slot> ObjectRegistry::slots(1);
std::vector<uint32_t> ObjectRegistry::freeSlots;
size_t ObjectRegistry::liveCount = 0;

Object::Object() : id(ObjectRegistry::Add(this)) {}
Object::~Object() { ObjectRegistry::Remove(id); }

void Object::RetireId() { ObjectRegistry::Remove(id); }

void Object::RenewId() {
  ObjectRegistry::Remove(id);
  id = ObjectRegistry::Add(this);
}

ObjectId ObjectRegistry::Add(Object* object) {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back(Slot{});
  }
  slots[index].object = object;
  ++liveCount;
  return ObjectId{index, slots[index].generation};
}

void ObjectRegistry::Remove(ObjectId id) {
  // Lets the destructor run after RetireId without freeing the slot twice.
  if (!IsAlive(id)) return;
  Slot& slot = slots[id.index];
  slot.object = nullptr;
  // Generation 0 is skipped on wrap so that a default ObjectId never matches a slot.
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots.push_back(id.index);
  --liveCount;
}

}  // namespace Engine
