#pragma once
// VFXManager: creates one-off visual effects by id, on a transform or at a point. Every call clones a
// new effect at the top of the scene; the effect removes itself when it is over.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/core/transform.h"
#include "feedback/cv_vfx.h"

class VFXManager : public Corvale::Core::Singleton<VFXManager> {
 public:
  std::vector<CvVfx> vfxList;

  /// At `vfxTr`'s world position, turned like `vfxTr` or, with `useVfxSelfRot`, like the template.
  void CreateVfxOnTransform(const std::string& vfxId, Engine::Transform* vfxTr, bool useVfxSelfRot);
  /// At `vfxPos` (world), turned like the template.
  void CreateVfxOnPosition(const std::string& vfxId, glm::vec3 vfxPos);
  /// At `vfxPos` (world), turned to the Euler angles `vfxRot` (degrees).
  void CreateVfxOnPosition(const std::string& vfxId, glm::vec3 vfxPos, glm::vec3 vfxRot);

  /// The last entry with this id, or null.
  const CvVfx* GetCvVfxById(const std::string& vfxId) const;
  /// Clones the entry's template at the top of the scene at this pose (with its custom scale if set);
  /// returns the clone, or null when the entry has no template.
  static Engine::GameObject* SpawnVfx(const CvVfx& selectedVfx, glm::vec3 vfxPosition, glm::quat vfxRot);

  void Start() override;

  REFLECTED(VFXManager);

 private:
  /// The entry to create, or null after logging why there is none.
  const CvVfx* FindCreatable(const std::string& vfxId) const;
};
