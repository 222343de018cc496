#pragma once
// GamepadHaptics: the default haptics service on machines without a phone's motor. Every request is
// recorded; where a gamepad with rumble is connected, the request also plays on its two motors, and in a
// browser without one it plays through the vibration API where the phone has it.

#include <cstdint>

#include "engine/services/haptics.h"

namespace Engine {

/// Strengths of the low- and high-frequency motors (0..1) and how long they run.
struct GamepadRumble {
  float low = 0;
  float high = 0;
  uint32_t milliseconds = 0;
};

class GamepadHaptics final : public IHaptics {
 public:
  GamepadHaptics() = default;
  ~GamepadHaptics() override;
  GamepadHaptics(const GamepadHaptics&) = delete;
  GamepadHaptics& operator=(const GamepadHaptics&) = delete;

  void PlayOneShot(HapticType type) override;
  void PlayContinuous(float intensity, float sharpness, float durationSeconds) override;
  void StopContinuous() override;
  const std::vector<HapticRecord>& Records() const override { return recorder.Records(); }

  /// Opens the first connected gamepad that can rumble, if none is open; false when there is none.
  bool ConnectGamepad();

  /// How a one-shot kind feels on a gamepad; None is all zero.
  static GamepadRumble RumbleFor(HapticType type);
  /// Sharpness moves the strength from the low-frequency motor to the high-frequency one.
  static GamepadRumble RumbleForContinuous(float intensity, float sharpness, float durationSeconds);

 private:
  /// Plays on the open gamepad; false when there is none or it refuses.
  bool Play(const GamepadRumble& rumble);
  void CloseGamepad();

  void* gamepad = nullptr;  ///< SDL_GameController*, kept out of this header
  bool subsystemTried = false;
  bool subsystemReady = false;
  HapticsRecorder recorder;
};

}  // namespace Engine
