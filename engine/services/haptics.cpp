/*
 * Records haptic calls in memory and holds the one haptics service in use. The recorder's play and
 * stop methods build a record and pass it to Add, which limits the list and stamps the frame and
 * time. Separately, Current and SetHapticsService share the pointer kept in Installed.
 */
#include "engine/services/haptics.h"

#include <algorithm>

#include "engine/core/type_builder.h"
#include "engine/core/time.h"
#include "engine/services/internal/haptics_gamepad.h"

namespace Engine {

REFLECT_ENUM(HapticType, {{"Selection", HapticType::Selection},
                          {"Success", HapticType::Success},
                          {"Warning", HapticType::Warning},
                          {"Failure", HapticType::Failure},
                          {"LightImpact", HapticType::LightImpact},
                          {"MediumImpact", HapticType::MediumImpact},
                          {"HeavyImpact", HapticType::HeavyImpact},
                          {"RigidImpact", HapticType::RigidImpact},
                          {"SoftImpact", HapticType::SoftImpact},
                          {"None", HapticType::None}});

namespace {

std::shared_ptr<IHaptics>& Installed() {
  static std::shared_ptr<IHaptics> service;
  return service;
}

}  // namespace

// Dropping the older half at once keeps the costly shift rare: with a capacity of 100, the 101st
// call removes 50 records and leaves 51.
void HapticsRecorder::Add(HapticRecord record) {
  // A long run shoots many times a second; the record must not grow without end.
  if (records.size() >= RECORD_CAPACITY) records.erase(records.begin(), records.begin() + RECORD_CAPACITY / 2);
  record.frame = Time::FrameCount();
  record.gameTime = Time::GetTime();
  records.push_back(record);
}

void HapticsRecorder::PlayOneShot(HapticType type) { Add({.kind = HapticRecord::Kind::OneShot, .type = type}); }

// Stores the limited values, not the ones passed: intensity 1.4 becomes 1 and a duration of -2
// becomes 0.
void HapticsRecorder::PlayContinuous(float intensity, float sharpness, float durationSeconds) {
  Add({.kind = HapticRecord::Kind::Continuous,
       .intensity = std::clamp(intensity, 0.0f, 1.0f),
       .sharpness = std::clamp(sharpness, 0.0f, 1.0f),
       .durationSeconds = std::max(durationSeconds, 0.0f)});
}

void HapticsRecorder::StopContinuous() { Add({.kind = HapticRecord::Kind::StopContinuous}); }

std::vector<HapticType> HapticsRecorder::OneShots() const {
  std::vector<HapticType> types;
  for (const HapticRecord& record : records)
    if (record.kind == HapticRecord::Kind::OneShot) types.push_back(record.type);
  return types;
}

// Creates the gamepad service on first use if none is installed. Do not keep the reference across
// SetHapticsService, which gives up this slot's share of the old service.
IHaptics& IHaptics::Current() {
  auto& service = Installed();
  if (!service) service = std::make_shared<GamepadHaptics>();
  return *service;
}

// Passing null empties the slot, so the next Current makes a fresh GamepadHaptics.
void SetHapticsService(std::shared_ptr<IHaptics> service) { Installed() = std::move(service); }

}  // namespace Engine
