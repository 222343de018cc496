#pragma once
// CameraSystem: the engine subsystem that knows the candidate virtual cameras and the brains, and poses
// every brain's camera once per frame in the AfterLateUpdate phase (after LateUpdate, before rendering).

#include <cstdint>
#include <vector>

#include "engine/core/world.h"

namespace Engine {

class CameraBrain;
class VirtualCamera;

class CameraSystem final : public Subsystem {
 public:
  void AfterLateUpdate() override;

  /// The live virtual camera: highest priority, most recently activated on ties; null when none is a candidate.
  VirtualCamera* FindLiveCamera() const;
  uint64_t NextActivationStamp() { return ++activations; }

  // Virtual cameras register while active and enabled, brains likewise.
  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

 private:
  std::vector<VirtualCamera*> cameras;
  std::vector<CameraBrain*> brains;
  uint64_t activations = 0;
};

}  // namespace Engine
