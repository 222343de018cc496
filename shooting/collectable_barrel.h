#pragma once
// CollectableBarrel: a barrel pickup on the road. Shots raise its power up to maxPower; passed by the
// gun it rides the conveyor (its TransportableElement) to a barrel area, and when the player reaches the
// area it is mounted on one of the gun's barrels, whose power it replaces. It shows the barrel model of
// the gun held now (one model per gun, in the gun controller's order).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/text_mesh.h"
#include "shooting/barrel.h"
#include "shooting/i_shootable.h"

class CollectableBarrel : public Engine::Component, public Corvale::CorvaleShootSystem::IShootable {
 public:
  /// Raised on a pickup's first hit, and when a pickup is mounted (the run report counts them).
  static inline Engine::WorldEvent<> onPickupShot;
  static inline Engine::WorldEvent<> onPickupMounted;

  int barrelPower = 0;
  /// The highest power shots can give it.
  int maxPower = 0;
  /// The road fixture it stands on; removed when the pickup is mounted.
  Engine::Ref<Engine::GameObject> barrelSpawner;
  Engine::Ref<Engine::Transform> barrelPowerCanvas;
  /// The part that spins while it waits on the road.
  Engine::Ref<Engine::Transform> rotatableObject;
  /// Parent of the models; punched on each hit.
  Engine::Ref<Engine::Transform> barrelModels;
  Engine::Ref<Engine::TextMesh> barrelPowerText;
  /// One model per gun; their isCollectable is set.
  std::vector<Engine::Ref<Barrel>> barrels;
  Engine::Ref<Barrel> currentBarrel;

  void TakeDamage(int damage) override;
  /// Mounts it on `targetBarrel`: the barrel takes its power at once, its colour when the pickup lands.
  void CollectBarrel(Barrel* targetBarrel);
  /// Shows model `barrelIndex` and hides the others; past the last model every model is hidden.
  void SetCurrentBarrel(int barrelIndex);
  void SetBarrelPowerText(bool isAnimated);
  void BarrelPowerTextEnabled(bool status);
  int GetPower() const { return barrelPower; }
  /// Lifts the label above the belt while it rides (for the conveyor element's events).
  void SetBarrelPowerCanvasPosition(bool isInConveyor);
  /// Stops the spin and brings the models back to rest (for the conveyor element's events).
  void ResetRotatableObject();

  void Start() override;

  REFLECTED(CollectableBarrel);

 private:
  static constexpr float LABEL_PUNCH_SECONDS = 0.1f;
  static constexpr float SPIN_SECONDS = 4.0f;
  static constexpr float REST_SECONDS = 0.25f;
  static constexpr float MOUNT_SECONDS = 0.5f;
  static constexpr float JUMP_HEIGHT = 3.0f;

  bool wasShot = false;

  static void PunchAnim(Engine::Transform* transform, float punchPower, float animTime);
  /// After the flight onto the gun: the barrel's colour, the effect, and the pickup and its fixture go.
  void FinishMount(Engine::Ref<Barrel> targetBarrel);
};
