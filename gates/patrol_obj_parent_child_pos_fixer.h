#pragma once
// PatrolObjParentChildPosFixer: a layout tool that moves every patrol route's parent to local X 0 and
// shifts its mover and markers by the same amount, so the world layout stays as it was.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace CorvalePackages::IncrementalGate {

class PatrolObjParentChildPosFixer : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::Transform>> patrolObjectTrList;

  /// Collects the parents of the active patrol movers at or under this object and normalises them.
  void FixEmAll();

  REFLECTED(PatrolObjParentChildPosFixer);
};

}  // namespace CorvalePackages::IncrementalGate
