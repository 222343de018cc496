/*
 * Turns haptic requests into strengths for a gamepad's two rumble motors, plays them through SDL
 * and records each one with whether it was felt. RumbleFor or RumbleForContinuous maps the
 * request, then Play asks ConnectGamepad for a device every time, so a gamepad plugged in later is
 * found by the next request. When nothing can play, the request is still recorded, with felt
 * false.
 */
#include "engine/services/internal/haptics_gamepad.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace Engine {

namespace {

SDL_GameController* AsController(void* gamepad) { return static_cast<SDL_GameController*>(gamepad); }

// Clamping first keeps the product within 16 bits; 0.5 gives 32767.5, which rounds to 32768, and
// anything above 1 gives 65535.
Uint16 MotorStrength(float amount) {
  return static_cast<Uint16>(std::lround(std::clamp(amount, 0.0f, 1.0f) * 0xFFFF));
}

}  // namespace

// The controller must be closed before its subsystem goes, and SDL counts subsystem starts, so
// only a successful start is paired with a quit.
GamepadHaptics::~GamepadHaptics() {
  CloseGamepad();
  if (subsystemReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

GamepadRumble GamepadHaptics::RumbleFor(HapticType type) {
  // Impacts are short and differ in weight; notifications last longer so that they read as a message.
  switch (type) {
    case HapticType::Selection: return {0.0f, 0.35f, 30};
    case HapticType::Success: return {0.3f, 0.6f, 120};
    case HapticType::Warning: return {0.5f, 0.5f, 160};
    case HapticType::Failure: return {0.8f, 0.4f, 250};
    case HapticType::LightImpact: return {0.2f, 0.4f, 40};
    case HapticType::MediumImpact: return {0.45f, 0.6f, 60};
    case HapticType::HeavyImpact: return {0.85f, 0.7f, 90};
    case HapticType::RigidImpact: return {0.3f, 0.9f, 35};
    case HapticType::SoftImpact: return {0.5f, 0.15f, 70};
    case HapticType::None: return {};
  }
  // Reached only by a number outside the enum, for example one cast from stored content; it is
  // treated like None.
  return {};
}

// The two strengths add up to the clamped intensity: intensity 0.8 with sharpness 0.25 gives low
// 0.6 and high 0.2. Time is capped at an hour, so at most 3,600,000 ms reaches the unsigned field.
GamepadRumble GamepadHaptics::RumbleForContinuous(float intensity, float sharpness, float durationSeconds) {
  const float strength = std::clamp(intensity, 0.0f, 1.0f);
  const float crisp = std::clamp(sharpness, 0.0f, 1.0f);
  const float milliseconds = std::clamp(durationSeconds, 0.0f, 3600.0f) * 1000.0f;
  return {strength * (1.0f - crisp), strength * crisp, static_cast<uint32_t>(std::lround(milliseconds))};
}

bool GamepadHaptics::ConnectGamepad() {
  // An unplugged gamepad keeps its handle but is no longer attached, so it is closed below and the
  // search starts again.
  if (gamepad && SDL_GameControllerGetAttached(AsController(gamepad))) return true;
  CloseGamepad();
  // The subsystem is started once per object; after a failure later calls return false without a
  // second try or a second log line.
  if (!subsystemTried) {
    subsystemTried = true;
    subsystemReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemReady) Log::Info("Haptics: no game controller support ({}); haptics are recorded only", SDL_GetError());
  }
  if (!subsystemReady) return false;
  // Without a window nobody pumps events, and device arrival is only noticed by an update.
  SDL_GameControllerUpdate();
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (!controller) continue;
    if (SDL_GameControllerHasRumble(controller)) {
      gamepad = controller;
      const char* name = SDL_GameControllerName(controller);
      Log::Info("Haptics: playing on the rumble of '{}'", name ? name : "a gamepad");
      return true;
    }
    // A controller without rumble is given back at once, so at most one handle stays open.
    SDL_GameControllerClose(controller);
  }
  return false;
}

void GamepadHaptics::CloseGamepad() {
  if (!gamepad) return;
  SDL_GameControllerClose(AsController(gamepad));
  gamepad = nullptr;
}

bool GamepadHaptics::Play(const GamepadRumble& rumble) {
#if defined(__EMSCRIPTEN__)
  // A phone's browser has no gamepad but may have the vibration API, which knows durations only.
  if (!ConnectGamepad()) {
    // With both strengths at zero the duration becomes 0, which tells the browser to stop
    // vibrating instead of starting a silent request.
    const int milliseconds = std::max(rumble.low, rumble.high) > 0 ? static_cast<int>(rumble.milliseconds) : 0;
    return EM_ASM_INT({ return typeof navigator.vibrate == 'function' && navigator.vibrate($0) ? 1 : 0; },
                      milliseconds) != 0;
  }
#else
  if (!ConnectGamepad()) return false;
#endif
  return SDL_GameControllerRumble(AsController(gamepad), MotorStrength(rumble.low), MotorStrength(rumble.high),
                                  rumble.milliseconds) == 0;
}

void GamepadHaptics::PlayOneShot(HapticType type) {
  // None stops at the first test, so it neither searches for a gamepad nor disturbs a rumble
  // already running.
  const bool felt = type != HapticType::None && Play(RumbleFor(type));
  recorder.Add({.kind = HapticRecord::Kind::OneShot, .type = type, .felt = felt});
}

void GamepadHaptics::PlayContinuous(float intensity, float sharpness, float durationSeconds) {
  const GamepadRumble rumble = RumbleForContinuous(intensity, sharpness, durationSeconds);
  // No stop is needed first, because a new SDL rumble replaces the one before.
  const bool felt = Play(rumble);
  // The record holds clamped values, but its duration has no upper cap: 7200 seconds is recorded
  // as 7200 while the motors get one hour.
  recorder.Add({.kind = HapticRecord::Kind::Continuous,
                .intensity = std::clamp(intensity, 0.0f, 1.0f),
                .sharpness = std::clamp(sharpness, 0.0f, 1.0f),
                .durationSeconds = std::max(durationSeconds, 0.0f),
                .felt = felt});
}

void GamepadHaptics::StopContinuous() {
  // Only an open gamepad can be rumbling; stopping must not go looking for a new one.
#if defined(__EMSCRIPTEN__)
  if (!gamepad) {
    recorder.Add({.kind = HapticRecord::Kind::StopContinuous, .felt = Play({})});
    return;
  }
#endif
  const bool felt = gamepad && SDL_GameControllerRumble(AsController(gamepad), 0, 0, 0) == 0;
  recorder.Add({.kind = HapticRecord::Kind::StopContinuous, .felt = felt});
}

}  // namespace Engine
