#include "engine/camera/internal/camera_system.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/frame_profile.h"
#include "engine/core/time.h"

namespace Engine {

namespace {

[[maybe_unused]] const bool PROFILED = FrameProfiler::SetPhase(typeid(CameraSystem), FramePhase::Render);

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

void CameraSystem::AfterLateUpdate() {
  // Brains do not register or leave while posing (they only write transforms and lenses), so a plain
  // walk is safe; the index loop still tolerates it.
  for (size_t i = 0; i < brains.size(); ++i) brains[i]->UpdatePose(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

VirtualCamera* CameraSystem::FindLiveCamera() const {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* camera : cameras)
    if (!live || camera->priority > live->priority ||
        (camera->priority == live->priority && camera->GetActivationStamp() > live->GetActivationStamp()))
      live = camera;
  return live;
}

void CameraSystem::Add(VirtualCamera& camera) { AddOnce(cameras, &camera); }
void CameraSystem::Remove(VirtualCamera& camera) { std::erase(cameras, &camera); }
void CameraSystem::Add(CameraBrain& brain) { AddOnce(brains, &brain); }
void CameraSystem::Remove(CameraBrain& brain) { std::erase(brains, &brain); }

}  // namespace Engine
