#pragma once
// Ids and the object registry: every GameObject, Component and Asset has a generation-checked id, so
// that a handle to a destroyed object reads as null instead of pointing at freed memory.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class TypeInfo;

/// Index 0 is never used, so a zero id means "none".
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(ObjectId a, ObjectId b) = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId GetId() const { return id; }
  /// The reflected type; types that never registered report a minimal entry of their own.
  virtual const TypeInfo& GetType() const = 0;
  virtual const std::string& GetName() const = 0;

 protected:
  Object();

 private:
  friend class World;
  /// Ends this id while the object itself is kept (a clone parked for reuse): handles to it read as null.
  void RetireId();
  /// A new id for a parked object put back to use, as a new object would get.
  void RenewId();

  ObjectId id;
};

/// Process-wide table of live objects. Lookups are O(1); ids are never reused with the same generation.
class ObjectRegistry {
 public:
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
  static Object* Get(ObjectId id) {
    return id.index < slots.size() && slots[id.index].generation == id.generation ? slots[id.index].object : nullptr;
  }
  static bool IsAlive(ObjectId id) { return Get(id) != nullptr; }
  static size_t LiveCount() { return liveCount; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot> slots;
  static std::vector<uint32_t> freeSlots;
  static size_t liveCount;
};

}  // namespace Engine
