#include "camera/vistrel_cam_shake_handler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace CorvalePackages::CameraTransition {

REFLECT_TYPE(VistrelCamShakeHandler) {
  type.Field("testCam", &VistrelCamShakeHandler::testCam)
      .Field("shakeTime", &VistrelCamShakeHandler::shakeTime)
      .Field("shakePower", &VistrelCamShakeHandler::shakePower)
      .Field("frequencyGain", &VistrelCamShakeHandler::frequencyGain)
      .Field("shakeEndFadeOut", &VistrelCamShakeHandler::shakeEndFadeOut)
      .Field("fadeOutTime", &VistrelCamShakeHandler::fadeOutTime)
      .Field("noisePreset", &VistrelCamShakeHandler::noisePreset)
      .Method("ShakeWithInspectorValues", &VistrelCamShakeHandler::ShakeWithInspectorValues);
}

void VistrelCamShakeHandler::ShakeVirtualCamera(Engine::VirtualCamera* shakeCam, float shakePowerParam,
                                                float shakeTimeParam, float frequencyGainParam,
                                                bool shakeEndWithFadeOut, float shakeFadeOutTime) {
  if (!shakeCam) {
    Engine::Log::Warning("There is no virtual cam to shake! Please assign it.");
    return;
  }
  virtualCam = shakeCam;
  TakeNoiseOf(*shakeCam);
  fadeOutTime = shakeFadeOutTime;
  shakeTime = shakeTimeParam;
  shakePower = shakePowerParam;
  frequencyGain = frequencyGainParam;
  shakeEndFadeOut = shakeEndWithFadeOut;
  shakeTimer = shakeTimeParam;
  // A shake that replaces one in its fade-out starts its own fade from the top, not part-way down.
  fadeInterpolator = 0;
}

void VistrelCamShakeHandler::ShakeVirtualCamera(Engine::VirtualCamera* shakeCam) {
  ShakeVirtualCamera(shakeCam, shakePower, shakeTime, frequencyGain, shakeEndFadeOut, fadeOutTime);
}

void VistrelCamShakeHandler::ShakeWithInspectorValues() { ShakeVirtualCamera(testCam.Get()); }

void VistrelCamShakeHandler::TakeNoiseOf(Engine::VirtualCamera& shakeCam) {
  Engine::GameObject* camObject = shakeCam.GetGameObject();
  if (quavern && quavern->GetGameObject() == camObject) return;
  // Driving the noise of the camera shaken before would shake the wrong view; that one is left calm.
  if (quavern) quavern->amplitudeGain = 0;
  if (auto* existing = camObject->GetComponent<Engine::CameraNoise>()) {
    quavern = existing;
    return;
  }
  auto* noise = camObject->AddComponent<Engine::CameraNoise>();
  // Calm until the first update of the shake sets the shake's gains.
  noise->amplitudeGain = 0;
  noise->noiseProfile = noisePreset;
  quavern = noise;
  Engine::Log::Warning(
      "(i) There is no noise profile on virtual cam, it has been set as 'Quavern - 6D Shake' automatically.");
}

void VistrelCamShakeHandler::EndShake() {
  shakeTimer = 0;
  fadeInterpolator = 0;
  if (quavern) quavern->amplitudeGain = 0;
}

void VistrelCamShakeHandler::Update() {
  if (shakeTimer <= 0) return;
  // The camera (and its noise) may have gone with a scene change; the shake ends with it.
  if (!quavern) {
    EndShake();
    return;
  }
  const float deltaTime = Engine::Time::DeltaTime();
  shakeTimer -= deltaTime;
  quavern->amplitudeGain = shakePower;
  quavern->frequencyGain = frequencyGain;
  if (fadeOutTime > shakeTime) {
    Engine::Log::Warning("'FadeOutTime' can't be larger than 'ShakeTime' ! It has been set to 1/4 of shakeTime.");
    fadeOutTime = shakeTime * 0.25f;
  }
  if (shakeEndFadeOut) {
    if (shakeTimer <= fadeOutTime) {
      fadeInterpolator += deltaTime;
      const float t = fadeOutTime > 0 ? std::clamp(fadeInterpolator / fadeOutTime, 0.0f, 1.0f) : 1.0f;
      quavern->amplitudeGain = shakePower * (1 - t);
      // The timer can run out a frame before the fade completes; the shake still ends calm.
      if (fadeInterpolator >= fadeOutTime || shakeTimer <= 0) EndShake();
    }
  } else if (shakeTimer <= 0) {
    EndShake();
  }
}

}  // namespace CorvalePackages::CameraTransition
