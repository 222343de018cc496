#include "feedback/vfx_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

REFLECT_TYPE(VFXManager) { type.Field("vfxList", &VFXManager::vfxList); }

namespace {
/// Spare clones of each effect made ready at the start, so that a wall breaking up (the most effects at
/// once: about sixteen ground hits in the shipped levels) makes them without heap work.
constexpr int CLONES_READY_EACH = 24;
}  // namespace

void VFXManager::Start() {
  for (const CvVfx& entry : vfxList)
    if (entry.vfxPrefab) Engine::World::Current().WarmSpares(*entry.vfxPrefab, CLONES_READY_EACH);
}

const CvVfx* VFXManager::GetCvVfxById(const std::string& vfxId) const {
  const CvVfx* found = nullptr;
  for (const CvVfx& entry : vfxList)
    if (entry.vfxId == vfxId) found = &entry;
  return found;
}

const CvVfx* VFXManager::FindCreatable(const std::string& vfxId) const {
  const CvVfx* entry = GetCvVfxById(vfxId);
  if (!entry) {
    Engine::Log::Warning("There is no vfx element created with this id: '{}'", vfxId);
    return nullptr;
  }
  if (!entry->vfxPrefab) {
    Engine::Log::Warning("There is no vfx prefab assigned with this id: '{}'", vfxId);
    return nullptr;
  }
  return entry;
}

void VFXManager::CreateVfxOnTransform(const std::string& vfxId, Engine::Transform* vfxTr, bool useVfxSelfRot) {
  const CvVfx* entry = FindCreatable(vfxId);
  if (!entry) return;
  // A caller whose anchor is already gone gets a warning, not a crash.
  if (!vfxTr) {
    Engine::Log::Warning("VFXManager: '{}' was asked for on no transform; nothing is created", vfxId);
    return;
  }
  const glm::quat rotation = useVfxSelfRot ? entry->vfxPrefab->GetTransform()->GetRotation() : vfxTr->GetRotation();
  SpawnVfx(*entry, vfxTr->GetPosition(), rotation);
}

void VFXManager::CreateVfxOnPosition(const std::string& vfxId, glm::vec3 vfxPos) {
  if (const CvVfx* entry = FindCreatable(vfxId))
    SpawnVfx(*entry, vfxPos, entry->vfxPrefab->GetTransform()->GetRotation());
}

void VFXManager::CreateVfxOnPosition(const std::string& vfxId, glm::vec3 vfxPos, glm::vec3 vfxRot) {
  if (const CvVfx* entry = FindCreatable(vfxId)) SpawnVfx(*entry, vfxPos, Engine::EulerToQuat(vfxRot));
}

Engine::GameObject* VFXManager::SpawnVfx(const CvVfx& selectedVfx, glm::vec3 vfxPosition, glm::quat vfxRot) {
  const Engine::GameObject* prefab = selectedVfx.vfxPrefab.Get();
  if (!prefab) return nullptr;
  // Placed (and scaled) while still asleep, so that particles emitted on waking leave from the final pose.
  Engine::GameObject* clone = Engine::World::Current().InstantiateDormant(*prefab);
  Engine::Transform* transform = clone->GetTransform();
  transform->SetPosition(vfxPosition);
  transform->SetRotation(vfxRot);
  if (selectedVfx.useCustomScale) transform->SetLocalScale(selectedVfx.vfxSpawnScale);
  clone->Wake();
  return clone;
}
