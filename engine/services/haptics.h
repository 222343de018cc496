#pragma once
// The haptics service the game's feedback plays through: one-shot vibrations of named kinds and one
// continuous vibration at a time. Made on first use; tests install a HapticsRecorder with the setter.

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

/// One-shot kinds, numbered as content and saved data store them.
enum class HapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

/// One request as the service received it.
struct HapticRecord {
  enum class Kind { OneShot, Continuous, StopContinuous };
  Kind kind = Kind::OneShot;
  HapticType type = HapticType::None;  ///< one-shots only
  float intensity = 0;                 ///< continuous only, 0..1
  float sharpness = 0;                 ///< continuous only, 0..1
  float durationSeconds = 0;           ///< continuous only
  int64_t frame = 0;
  float gameTime = 0;
  bool felt = false;  ///< a motor played it (a gamepad's rumble); false when only recorded
};

class IHaptics {
 public:
  /// The service in use: the one installed (SetHapticsService), else a GamepadHaptics made now.
  static IHaptics& Current();

  virtual ~IHaptics() = default;
  /// A short vibration of `type`; None plays nothing but is still recorded.
  virtual void PlayOneShot(HapticType type) = 0;
  /// Replaces any running continuous vibration. Values outside 0..1 are clamped.
  virtual void PlayContinuous(float intensity, float sharpness, float durationSeconds) = 0;
  virtual void StopContinuous() = 0;
  /// The latest requests, oldest first; at most RECORD_CAPACITY are kept.
  virtual const std::vector<HapticRecord>& Records() const = 0;

  static constexpr size_t RECORD_CAPACITY = 1024;
};

/// Only records; what tests install.
class HapticsRecorder final : public IHaptics {
 public:
  void PlayOneShot(HapticType type) override;
  void PlayContinuous(float intensity, float sharpness, float durationSeconds) override;
  void StopContinuous() override;
  const std::vector<HapticRecord>& Records() const override { return records; }
  void Clear() { records.clear(); }
  /// Appends `record` stamped with the current frame and game time, dropping the oldest half when full.
  void Add(HapticRecord record);
  /// The one-shot kinds in order.
  std::vector<HapticType> OneShots() const;

 private:
  std::vector<HapticRecord> records;
};

/// Installs `service`; null goes back to the default on the next use.
void SetHapticsService(std::shared_ptr<IHaptics> service);

}  // namespace Engine
