#include "devtools/road_sight.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "economy/collectable_money.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "gates/incremental_gate.h"
#include "level_end/hex_obstacle.h"
#include "obstacles/count_obstacle_base.h"
#include "obstacles/saw.h"
#include "obstacles/voxel.h"
#include "runner/bouncer_back.h"
#include "shooting/collectable_barrel.h"
#include "shooting/gun_controller.h"
#include "ui/total_power_view.h"

namespace {

using CorvalePackages::IncrementalGate::IncrementalGate;

/// A number as a label shows it ("+12", "-3", "40"); none for anything else.
std::optional<float> ShownNumber(const Engine::TextMesh* label) {
  if (!label || !label->GetGameObject()->ActiveInHierarchy()) return std::nullopt;
  std::string_view text = label->GetText();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<float>(value);
}

bool IsTimeTitle(const Engine::TextMesh* title) {
  if (!title || !title->GetGameObject()->ActiveInHierarchy()) return false;
  const std::string& text = title->GetText();
  return text == "TIME" || text == "YEAR" || text == "MONTH" || text == "DAY";
}

/// Half the width across the road of what the object looks like to a player: its collider's extent,
/// or a lane's width for an object without one.
float HalfWidth(const Engine::GameObject& object) {
  constexpr float ONE_LANE = 0.6f;
  const float scale = std::fabs(object.GetTransform()->GetLossyScale().x);
  if (auto* box = object.GetComponentInChildren<Engine::BoxCollider>()) return 0.5f * box->GetSize().x * scale;
  if (auto* sphere = object.GetComponentInChildren<Engine::SphereCollider>()) return sphere->GetRadius() * scale;
  if (auto* capsule = object.GetComponentInChildren<Engine::CapsuleCollider>())
    return (capsule->GetDirection() == Engine::Axis::X ? 0.5f * capsule->GetHeight() : capsule->GetRadius()) * scale;
  return ONE_LANE;
}

/// What the player reads off the road ahead, kept while it lies between the gun and the look-ahead.
struct Eyes {
  float gunZ;
  float lookAhead;
  std::vector<Sighting>* seen;

  void Add(const Engine::GameObject& object, SightKind kind, float value = 0) {
    const glm::vec3 at = object.GetTransform()->GetPosition();
    const float distance = at.z - gunZ;
    if (distance < 0 || distance > lookAhead) return;
    const float half = HalfWidth(object);
    seen->push_back({kind, at.x - half, at.x + half, distance, value});
  }
};

/// The things the bot looks for, gathered in one walk over the objects (a walk per kind would visit the
/// thousands of objects seven times) and kept between looks so that a look allocates nothing. Few of the
/// thousands of components are any of them: each component's class is told apart once, by the kinds it is.
struct OnTheRoad {
  enum Kind : uint8_t {
    GATE = 1,
    SAW = 2,
    BOUNCER = 4,
    MONEY = 8,
    TARGET = 16,
    PICKUP = 32,
    BLOCK = 64,
    HEX = 128,
  };

  std::vector<IncrementalGate*> gates;
  std::vector<Saw*> saws;
  std::vector<BouncerBack*> bouncers;
  std::vector<CorvalePackages::HighScoreLevelEnding::CollectableMoney*> money;
  std::vector<CountObstacleBase*> targets;
  std::vector<CollectableBarrel*> pickups;
  std::vector<Voxel*> blocks;
  std::vector<CorvalePackages::HighScoreLevelEnding::HexObstacle*> hexes;
  /// By class (TypeInfo::index): KNOWN and the kinds of its objects, 0 while not yet seen.
  std::vector<uint16_t> kindsByClass;
  static constexpr uint16_t KNOWN = 0x100;

  uint8_t KindsOf(Engine::Component& component) {
    const uint32_t index = component.GetType().index;
    if (index >= kindsByClass.size()) kindsByClass.resize(index + 1, 0);
    uint16_t& kinds = kindsByClass[index];
    if (kinds == 0) {
      const auto is = [&](auto* typed, Kind kind) { return typed ? kind : 0; };
      kinds = KNOWN | is(dynamic_cast<IncrementalGate*>(&component), GATE) | is(dynamic_cast<Saw*>(&component), SAW) |
              is(dynamic_cast<BouncerBack*>(&component), BOUNCER) |
              is(dynamic_cast<CorvalePackages::HighScoreLevelEnding::CollectableMoney*>(&component), MONEY) |
              is(dynamic_cast<CountObstacleBase*>(&component), TARGET) |
              is(dynamic_cast<CollectableBarrel*>(&component), PICKUP) | is(dynamic_cast<Voxel*>(&component), BLOCK) |
              is(dynamic_cast<CorvalePackages::HighScoreLevelEnding::HexObstacle*>(&component), HEX);
    }
    return static_cast<uint8_t>(kinds & 0xff);
  }

  void Gather() {
    gates.clear();
    saws.clear();
    bouncers.clear();
    money.clear();
    targets.clear();
    pickups.clear();
    blocks.clear();
    hexes.clear();
    Engine::World::Current().ForEachObject([&](Engine::GameObject* object) {
      if (!object->ActiveInHierarchy()) return;
      uint8_t kinds = 0;
      for (const auto& component : object->Components()) kinds |= KindsOf(*component);
      if (kinds == 0) return;
      if (kinds & GATE) object->GetComponents(gates);
      if (kinds & SAW) object->GetComponents(saws);
      if (kinds & BOUNCER) object->GetComponents(bouncers);
      if (kinds & MONEY) object->GetComponents(money);
      if (kinds & TARGET) object->GetComponents(targets);
      if (kinds & PICKUP) object->GetComponents(pickups);
      if (kinds & BLOCK) object->GetComponents(blocks);
      if (kinds & HEX) object->GetComponents(hexes);
    });
  }
};

}  // namespace

void LookAhead(const Engine::Transform& gun, float lookAhead, std::vector<Sighting>& seen) {
  static OnTheRoad road;
  road.Gather();
  seen.clear();
  Eyes eyes{gun.GetPosition().z, lookAhead, &seen};
  for (IncrementalGate* gate : road.gates) {
    // A question mark hides the value, and with it the label.
    std::optional<float> value = ShownNumber(gate->gateValueText.Get());
    // A gate titled with a time unit shows a date, which changes nothing on the gun.
    if (value && IsTimeTitle(gate->gateTitleText.Get())) value = 0.0f;
    eyes.Add(*gate->GetGameObject(), value ? SightKind::Gate : SightKind::Unknown, value.value_or(0));
  }
  for (Saw* saw : road.saws) eyes.Add(*saw->GetGameObject(), SightKind::Hazard);
  for (BouncerBack* bouncer : road.bouncers) eyes.Add(*bouncer->GetGameObject(), SightKind::Hazard);
  for (auto* pickup : road.money) eyes.Add(*pickup->GetGameObject(), SightKind::Money);
  for (CountObstacleBase* obstacle : road.targets) {
    // A count without a label still stands in the way; take it for a tough one.
    eyes.Add(*obstacle->GetGameObject(), SightKind::Target, ShownNumber(obstacle->healthText.Get()).value_or(1e6f));
  }
  // On its stand, on the belt beside the road (out of every lane) or parked in an area: its label shows
  // its power.
  for (CollectableBarrel* pickup : road.pickups)
    eyes.Add(*pickup->GetGameObject(), SightKind::Pickup, ShownNumber(pickup->barrelPowerText.Get()).value_or(0));
  for (Voxel* block : road.blocks) {
    // A block knocked out of its wall lies on the road or rides the belt; it stops nothing.
    if (block->IsCollectEnabled()) continue;
    const Engine::GameObject* label = block->GetHealthText();
    eyes.Add(*block->GetGameObject(), SightKind::Wall,
             ShownNumber(label ? label->GetComponent<Engine::TextMesh>() : nullptr).value_or(0));
  }
  // A broken hex hides its number as it bursts: only the whole ones still count.
  for (auto* hex : road.hexes)
    if (const std::optional<float> value = ShownNumber(hex->obstacleValueText.Get()))
      eyes.Add(*hex->GetGameObject(), SightKind::Hex, *value);
}

int ShownBarrels(const GunController& gun) {
  const Gun* held = gun.GetCurrentGun();
  return held ? std::max(held->GetBarrelCount(), 1) : 1;
}

float ShownPower() {
  // Kept between looks, as the label lives as long as the gun's rig: no scan of every object each time.
  static Engine::Ref<TotalPowerView> label;
  if (!label || !label->GetGameObject()->ActiveInHierarchy()) label = Engine::FindObjectOfType<TotalPowerView>();
  const std::optional<float> power = label ? ShownNumber(label->totalPowerText.Get()) : std::nullopt;
  return power && *power > 0 ? *power : 1.0f;
}
