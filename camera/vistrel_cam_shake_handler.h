#pragma once
// VistrelCamShakeHandler: shakes a virtual camera by driving the noise on it. For the shake time the
// noise runs at the shake's amplitude and frequency gains; at the end the amplitude either fades out
// linearly over the fade-out time or drops to zero at once. The frequency gain is left where it was.

#include "core/singleton.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/noise_profile.h"
#include "engine/camera/virtual_camera.h"

namespace CorvalePackages::CameraTransition {

class VistrelCamShakeHandler : public Corvale::Core::Singleton<VistrelCamShakeHandler> {
 public:
  // Designer settings.
  /// Shaken by ShakeWithInspectorValues.
  Engine::Ref<Engine::VirtualCamera> testCam;
  float shakeTime = 0.5f;   ///< seconds
  float shakePower = 0.5f;  ///< noise amplitude gain while shaking
  float frequencyGain = 3;
  bool shakeEndFadeOut = true;
  float fadeOutTime = 0.15f;  ///< seconds; at most shakeTime, else corrected to a quarter of it
  /// Given to a noise that the handler has to add to a camera without one.
  Engine::Ref<Engine::NoiseProfile> noisePreset;

  /// Starts a shake of `shakeCam`, replacing any shake under way.
  void ShakeVirtualCamera(Engine::VirtualCamera* shakeCam, float shakePowerParam, float shakeTimeParam,
                          float frequencyGainParam, bool shakeEndWithFadeOut, float shakeFadeOutTime);
  /// Starts a shake of `shakeCam` with the handler's own settings.
  void ShakeVirtualCamera(Engine::VirtualCamera* shakeCam);
  /// Shakes `testCam` with the handler's own settings (a designer's tool).
  void ShakeWithInspectorValues();

  float GetShakeTimer() const { return shakeTimer; }
  float GetFadeInterpolator() const { return fadeInterpolator; }
  bool IsShaking() const { return shakeTimer > 0; }
  /// The noise the handler drives, or null before the first shake.
  Engine::CameraNoise* GetNoise() const { return quavern.Get(); }

  void Update() override;

  REFLECTED(VistrelCamShakeHandler);

 private:
  /// The noise on `virtualCam`: the one already there, or a new one with `noisePreset`.
  void TakeNoiseOf(Engine::VirtualCamera& shakeCam);
  void EndShake();

  float shakeTimer = 0;
  float fadeInterpolator = 0;
  Engine::Ref<Engine::VirtualCamera> virtualCam;
  Engine::Ref<Engine::CameraNoise> quavern;
};

}  // namespace CorvalePackages::CameraTransition
