/*
 * Stores each object's placement relative to its parent and derives world values on demand. World
 * setters convert into the parent's space and end in the local setters, which call MarkDirty so
 * that the whole subtree rebuilds its cached matrix at the next read. SetParent and
 * SetSiblingIndex edit the child lists and then tell the game object. A write to a local field or
 * parent link without MarkDirty would leave stale matrices below it.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Engine {

REFLECT_TYPE(Transform) {}

namespace {

// fmod keeps the sign of its input, so -90 stays -90 and then becomes 270, while 450 becomes 90.
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // fmod of a tiny negative number can round up to exactly 360
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

// The rightmost factor acts first. QuatToEuler takes its formulas from this same product, so the
// two must change together.
glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; m(r, c) below is row r, column c (glm stores columns).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&](int row, int col) { return m[col][row]; };
  // Element (1, 2) equals -sin(x). Rounding can push it just past 1, where asin would give NaN,
  // hence the clamp.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Within about a quarter degree of straight up or down, y and z turn about the same axis and
    // cannot be told apart. All of the turn goes into y: (90, 30, 10) reads back as about (90, 20,
    // 0).
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Visits the whole subtree even where it is already dirty, because the change stamps must rise on
// every move.
void Transform::MarkDirty() {
  worldDirty = true;
  ++changeStamp;
  for (Transform* child : children) child->MarkDirty();
}

// Rebuilds dirty ancestors first through the recursion. A clean matrix needs no look at the
// parent, since any change there has marked this one dirty. The reference is to the cache, so its
// contents change with a later rebuild.
const glm::mat4& Transform::GetLocalToWorldMatrix() const {
  if (worldDirty) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    localToWorld = parent ? parent->GetLocalToWorldMatrix() * local : local;
    worldDirty = false;
  }
  return localToWorld;
}

glm::mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

glm::vec3 Transform::GetPosition() const { return glm::vec3(GetLocalToWorldMatrix()[3]); }

// Undoes the parent's scale as well as its placement: under an unrotated parent at (10, 0, 0) with
// scale 2, world (14, 0, 0) becomes local (2, 0, 0).
void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetLocalPosition(const glm::vec3& local) {
  localPosition = local;
  MarkDirty();
}

// Multiplies rotations up the chain rather than reading the matrix, whose axes also carry scale.
glm::quat Transform::GetRotation() const {
  return parent ? glm::normalize(parent->GetRotation() * localRotation) : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  SetLocalRotation(parent ? glm::normalize(glm::inverse(parent->GetRotation()) * world) : world);
}

void Transform::SetLocalRotation(const glm::quat& local) {
  localRotation = glm::normalize(local);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
  localScale = scale;
  MarkDirty();
}

glm::vec3 Transform::GetLossyScale() const { return parent ? parent->GetLossyScale() * localScale : localScale; }

// A Self offset is rotated but not scaled, so one unit is one world unit even under a scaled
// parent.
void Transform::Translate(const glm::vec3& offset, Space space) {
  SetPosition(GetPosition() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat delta = EulerToQuat(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation * delta);
  } else {
    SetRotation(delta * GetRotation());
  }
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 direction = worldTarget - GetPosition();
  if (glm::length(direction) < 1e-6f) return;
  const glm::vec3 forward = glm::normalize(direction);
  glm::vec3 up = worldUp;
  // With up within about 0.8 degrees of the view line, the cross product below nearly vanishes and
  // has no usable direction. Looking straight up therefore takes +z as up instead.
  if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  const glm::vec3 trueUp = glm::cross(forward, right);
  SetRotation(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(local, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(world, 1));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return GetRotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(GetRotation()) * world;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse parenting to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* at = this; at; at = at->parent)
    if (at == ancestor) return true;
  return false;
}

Transform* Transform::GetRoot() {
  Transform* at = this;
  while (at->parent) at = at->parent;
  return at;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Warning("'{}' cannot become a child of its own descendant '{}'", GetName(), newParent->GetName());
    return;
  }
  // Read before the links change, as these getters go through the old parent.
  const glm::vec3 worldPosition = GetPosition();
  const glm::quat worldRotation = GetRotation();
  const glm::vec3 worldScale = GetLossyScale();
  if (parent) std::erase(parent->children, this);
  parent = newParent;
  if (parent) parent->children.push_back(this);
  if (worldPositionStays) {
    localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation = parent ? glm::normalize(glm::inverse(parent->GetRotation()) * worldRotation) : worldRotation;
    const glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1);
    // World 3 under a parent scale of 2 gives local 1.5. An axis where the parent's scale is 0
    // keeps the world value, avoiding a division by zero.
    localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  // Needed even when the local values are kept, because the new parent changes the world
  // placement.
  MarkDirty();
  GameObject* object = GetGameObject();
  object->RefreshSleep();
  World::Current().RefreshActive(*object, parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
  object->AnnounceParentChanged();
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < GetChildCount() ? children[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent) return 0;
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent) return;
  auto& siblings = parent->children;
  // Removed first, so the index counts positions among the others: moving A to 2 in A B C D gives
  // B C A D. Indices past the end append.
  std::erase(siblings, this);
  const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
  GetGameObject()->AnnounceParentChanged();
}

// Follows the first child that matches each name and does not back up to try a later one with the
// same name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children)
      if (child->GetName() == name) {
        next = child;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform and yields null, as does a name that is not found.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

}  // namespace Engine
