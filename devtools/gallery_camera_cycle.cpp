/*
 * Passes a priority boost from camera to camera on a timer.
 */
#include "devtools/gallery_camera_cycle.h"

#include "engine/core/time.h"

REFLECT_TYPE(GalleryCameraCycle) {
  type.Field("cameras", &GalleryCameraCycle::cameras).Field("holdSeconds", &GalleryCameraCycle::holdSeconds);
}

void GalleryCameraCycle::Start() {
  // An empty slot stores 0, so that ownPriorities and cameras share their indexes.
  for (const auto& camera : cameras) ownPriorities.push_back(camera ? camera->priority : 0);
  if (!cameras.empty()) MakeLive(0);
}

void GalleryCameraCycle::Update() {
  if (cameras.size() < 2) return;
  heldSeconds += Engine::Time::DeltaTime();
  if (heldSeconds < holdSeconds) return;
  heldSeconds = 0;
  MakeLive((live + 1) % cameras.size());
}

void GalleryCameraCycle::MakeLive(size_t index) {
  // Priorities are rebuilt from the saved ones, so boosts do not pile up.
  for (size_t i = 0; i < cameras.size(); ++i)
    if (cameras[i]) cameras[i]->priority = ownPriorities[i] + (i == index ? LIVE_PRIORITY_BOOST : 0);
  live = index;
}
