#pragma once
// The virtual camera the brains follow: what the player sees once the frame's cameras have run.

#include "engine/camera/internal/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"

namespace Engine::Testing {

inline VirtualCamera* LiveVirtualCamera() { return World::Current().GetSubsystem<CameraSystem>().FindLiveCamera(); }

}  // namespace Engine::Testing
