#pragma once
// GalleryCameraCycle: hands the live camera from one virtual camera to the next every few seconds, so
// that the gallery scene shows the camera brain's blends (and a shaking camera, when one of them has
// noise) without anyone at the controls.

#include <cstddef>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"

class GalleryCameraCycle : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::VirtualCamera>> cameras;
  /// How long each camera stays live, its blend included.
  float holdSeconds = 3;

  void Start() override;
  void Update() override;

  REFLECTED(GalleryCameraCycle);

 private:
  /// Above every camera's own priority while live; the others go back to theirs.
  static constexpr int LIVE_PRIORITY_BOOST = 100;

  size_t live = 0;
  float heldSeconds = 0;
  std::vector<int> ownPriorities;

  void MakeLive(size_t index);
};
