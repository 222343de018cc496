#pragma once
// Barrel: one barrel of a gun's grid (or the model inside a pickup): its power, which is the damage of
// its projectiles, and its colour by power.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "shooting/barrel_data.h"

class Barrel : public Engine::Component {
 public:
  /// True for the models inside a pickup: they keep their stored power on creation.
  bool isCollectable = false;
  Engine::Ref<BarrelData> barrelData;
  int power = 0;
  /// Optional world-space power label, its background and the object holding both.
  Engine::Ref<Engine::TextMesh> barrelPowerText;
  Engine::Ref<Engine::SpriteRenderer> barrelPowerBG;
  Engine::Ref<Engine::GameObject> barrelPowerCanvas;
  Engine::Ref<Engine::GameObject> fireParticle;
  Engine::Ref<Engine::Transform> fireParticleTarget;
  /// The barrel body; its own material copy shows the power's colour.
  Engine::Ref<Engine::MeshRenderer> barrelMesh;

  /// While the gun controller is Idle the base power is used whatever `value` is. Does not recolour.
  void SetPower(int value);
  /// Adds and recolours.
  void IncreasePower(int value);
  /// Colours the barrel for `powerValue`; `power` itself is left alone.
  void SetBarrelProperties(int powerValue);
  int GetPower() const { return power; }
  /// The current colour of the barrel's material; white without a mesh.
  Engine::Color GetColor() const;
  void SetBarrelPowerText(bool isAnimated);
  void SpawnFireParticle();
  /// The power of a barrel mounted on the gun: the data's power plus the bought power boost.
  int GetBasePower() const;

  void Awake() override;

  REFLECTED(Barrel);

 private:
  void PowerTextPunchAnim(float seconds);
};
