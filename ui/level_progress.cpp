#include "ui/level_progress.h"

#include <algorithm>

#include "engine/core/world.h"
#include "shooting/gun_controller.h"

REFLECT_TYPE(LevelProgress) { type.Field("fillImage", &LevelProgress::fillImage); }

using CorvalePackages::StraightRunnerStarterSetup::RoadGenerator;

void LevelProgress::Update() {
  if (!fillImage) return;
  // The road goes with its level; the next level's is looked up once the old one is gone.
  if (!road) road = Engine::FindObjectOfType<RoadGenerator>();
  if (!road || !road->roadStartPointTr || !road->endObjTr) return;
  const float startZ = road->roadStartPointTr->GetPosition().z;
  const float finishZ = road->endObjTr->GetPosition().z;
  if (finishZ <= startZ) return;
  const float gunZ = GunController::I()->GetTransform()->GetPosition().z;
  fillImage->SetFillAmount(std::clamp((gunZ - startZ) / (finishZ - startZ), 0.0f, 1.0f));
}
