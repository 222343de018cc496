/*
 * Moves the X offset of patrol parents down into their first child and that child's markers,
 * leaving the parent at local X 0. FixEmAll first adds missing parents to patrolObjectTrList, then
 * walks the whole list, so entries set by hand are handled too. The list is kept between calls,
 * and a second run shifts by 0.
 */
#include "gates/patrol_obj_parent_child_pos_fixer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "gates/patrol_object.h"

namespace CorvalePackages::IncrementalGate {

REFLECT_TYPE(PatrolObjParentChildPosFixer) {
  type.Field("patrolObjectTrList", &PatrolObjParentChildPosFixer::patrolObjectTrList)
      .Method("FixEmAll", &PatrolObjParentChildPosFixer::FixEmAll);
}

namespace {

void ShiftX(Engine::Transform* transform, float x) {
  if (!transform) return;
  glm::vec3 local = transform->GetLocalPosition();
  local.x += x;
  transform->SetLocalPosition(local);
}

}  // namespace

void PatrolObjParentChildPosFixer::FixEmAll() {
  for (PatrolObject* mover : GetGameObject()->GetComponentsInChildren<PatrolObject>()) {
    Engine::Transform* parent = mover->GetTransform()->GetParent();
    if (!parent) continue;
    // Two movers under one parent, or a parent listed by hand, must not add a second entry.
    const bool listed = std::any_of(patrolObjectTrList.begin(), patrolObjectTrList.end(),
                                    [parent](const Engine::Ref<Engine::Transform>& tr) { return tr.Get() == parent; });
    if (!listed) patrolObjectTrList.emplace_back(parent);
  }
  for (const Engine::Ref<Engine::Transform>& parentRef : patrolObjectTrList) {
    Engine::Transform* parent = parentRef.Get();
    if (!parent || parent->GetChildCount() == 0) continue;
    const glm::vec3 parentLocal = parent->GetLocalPosition();
    Engine::Transform* child = parent->GetChild(0);
    // With an unrotated, unscaled parent at X 3 and the child at -1, the child goes to 2 and the
    // parent to 0, so the sum stays 2.
    ShiftX(child, parentLocal.x);
    if (auto* mover = child->GetGameObject()->GetComponent<PatrolObject>()) {
      ShiftX(mover->patrolBeginTr.Get(), parentLocal.x);
      ShiftX(mover->patrolEndTr.Get(), parentLocal.x);
    }
    parent->SetLocalPosition({0, parentLocal.y, parentLocal.z});
  }
}

}  // namespace CorvalePackages::IncrementalGate
