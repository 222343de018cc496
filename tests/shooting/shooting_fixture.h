#pragma once
// A world for the shooting suites: the project's projectile layers, a haptics recorder, and builders for
// barrels, guns and the gun controller made in code with known spacing and powers.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/haptics.h"
#include "shooting/barrel.h"
#include "shooting/barrel_data.h"
#include "shooting/gun.h"
#include "shooting/gun_animation_event_controller.h"
#include "shooting/gun_controller.h"
#include "shooting/gun_data.h"
#include "shooting/projectile.h"
#include "shooting/shooter.h"
#include "tests/support/test_world.h"
#include "ui/total_power_view.h"

namespace Shooting::Testing {

/// Names parameterised cases after their `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

class ShootingTest : public Engine::Testing::WorldTest {
 protected:
  static constexpr int PLAYER_LAYER = 8;
  static constexpr int PROJECTILE_LAYER = 12;

  ShootingTest() {
    Engine::Layers::Reset();
    Engine::Layers::SetName(PLAYER_LAYER, "Player");
    Engine::Layers::SetName(11, "IgnoreProjectile");
    Engine::Layers::SetName(PROJECTILE_LAYER, "Projectile");
    Engine::Layers::SetCollide(PROJECTILE_LAYER, 11, false);
    Engine::Layers::SetCollide(PROJECTILE_LAYER, PROJECTILE_LAYER, false);
    Engine::Layers::SetCollide(PROJECTILE_LAYER, PLAYER_LAYER, false);
    Engine::SetHapticsService(haptics);
  }
  ~ShootingTest() override {
    world.reset();
    Engine::SetHapticsService(nullptr);
    Engine::Layers::Reset();
  }

  /// Colour steps at powers 1, 10 and 50: red, green, blue.
  BarrelData& MakeBarrelData(int basePower) {
    auto data = Engine::Asset::Make<BarrelData>("barrels");
    data->power = basePower;
    data->barrelProperties = {{1, RED}, {10, GREEN}, {50, BLUE}};
    BarrelData& made = *data;
    assets.push_back(std::move(data));
    return made;
  }

  GunData& MakeGunData(int level, float targetExp, float spacing, Engine::GameObject* barrelTemplate) {
    auto data = Engine::Asset::Make<GunData>("gun" + std::to_string(level));
    data->gunLevel = level;
    data->targetExp = targetExp;
    data->barrelDistance = spacing;
    data->colliderHeight = 2.0f + static_cast<float>(level);
    data->colliderCenter = {0, 0.5f * static_cast<float>(level), 0};
    data->barrel = barrelTemplate;
    GunData& made = *data;
    assets.push_back(std::move(data));
    return made;
  }

  /// Adds a Barrel with a cube body to a dormant object; the caller wakes it.
  static Barrel* AddBarrel(Engine::GameObject* object, BarrelData& data) {
    object->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
    auto* barrel = object->AddComponent<Barrel>();
    barrel->barrelData = &data;
    barrel->barrelMesh = object->AddComponent<Engine::MeshRenderer>();
    return barrel;
  }

  Engine::GameObject* BarrelTemplate(BarrelData& data) {
    Engine::GameObject* object = Engine::GameObject::CreateTemplate("Barrel");
    AddBarrel(object, data);
    return object;
  }

  /// A gun at the origin: Gun and Shooter on the root, "Model" (the first child) holding "Barrels" with
  /// the initial barrel at its origin. With `animator` the model carries the gun animator and its relay.
  template <class GunType = Gun>
  GunType* MakeGun(GunData& data, BarrelData& barrelData, const std::string& name = "Gun",
                   Engine::RuntimeAnimatorController* animator = nullptr) {
    Engine::GameObject* root = Engine::GameObject::CreateDormant(name);
    auto* gun = root->AddComponent<GunType>();
    root->AddComponent<Corvale::CorvaleShootSystem::Shooter>();
    Engine::GameObject* model = Engine::GameObject::Create("Model", root->GetTransform());
    Engine::GameObject* barrels = Engine::GameObject::Create("Barrels", model->GetTransform());
    Engine::GameObject* first = Engine::GameObject::Create("Barrel", barrels->GetTransform());
    gun->gunData = &data;
    gun->initialBarrel = AddBarrel(first, barrelData);
    gun->barrels = barrels->GetTransform();
    gun->barrelsHolder = model->GetTransform();
    if (animator) {
      auto* gunAnimator = model->AddComponent<Engine::Animator>();
      gunAnimator->runtimeAnimatorController = animator;
      auto* relay = model->AddComponent<GunAnimationEventController>();
      relay->gun = gun;
      relay->gunAC = gunAnimator;
      gun->gunAnimationEventController = relay;
    }
    root->Wake();
    return gun;
  }

  Engine::AnimationClip& Clip(std::string name, float length, bool loop,
                              std::vector<Engine::AnimationEvent> events = {}) {
    auto clip = Engine::Asset::Make<Engine::AnimationClip>(std::move(name));
    clip->length = length;
    clip->loop = loop;
    clip->events = std::move(events);
    Engine::AnimationClip& made = *clip;
    assets.push_back(std::move(clip));
    return made;
  }

  /// The layout every gun shares: Idle, a looping Shoot at the "fireRate" speed while "isShooting", and
  /// Ready on its trigger. Its own clips "A_Shoot" and "A_Ready" fire nothing; guns put theirs in place.
  Engine::AnimatorController& GunAnimator() {
    using Engine::AnimatorConditionMode;
    auto controller = Engine::Asset::Make<Engine::AnimatorController>("GunAnimator");
    controller->parameters = {{"isShooting", Engine::AnimatorParameterType::Bool},
                              {"fireRate", Engine::AnimatorParameterType::Float, 1},
                              {"Ready", Engine::AnimatorParameterType::Trigger}};
    Engine::AnimatorState idle{"Idle", &Clip("A_Idle", 1, true)};
    idle.transitions = {{"Shoot", {{"isShooting", AnimatorConditionMode::If}}}};
    Engine::AnimatorState shoot{"Shoot", &Clip("A_Shoot", 1, true), 1, "fireRate"};
    shoot.transitions = {{"Idle", {{"isShooting", AnimatorConditionMode::IfNot}}}};
    Engine::AnimatorState ready{"Ready", &Clip("A_Ready", 0.2f, false)};
    ready.transitions = {{"Idle", {}, true, 1}};
    controller->states = {idle, shoot, ready};
    controller->anyStateTransitions = {{"Ready", {{"Ready", AnimatorConditionMode::If}}}};
    controller->defaultState = "Idle";
    Engine::AnimatorController& made = *controller;
    assets.push_back(std::move(controller));
    return made;
  }

  /// A projectile template: a small trigger sphere with a body, kinematic when it moves itself.
  Engine::GameObject* ProjectileTemplate(Corvale::CorvaleShootSystem::ProjectileMovementType type, float mass = 1) {
    using Corvale::CorvaleShootSystem::Projectile;
    Engine::GameObject* object = Engine::GameObject::CreateTemplate("Projectile");
    object->SetLayer(PROJECTILE_LAYER);
    object->AddComponent<Engine::MeshFilter>()->primitive = "Sphere";
    auto* mesh = object->AddComponent<Engine::MeshRenderer>();
    auto* body = object->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(type == Corvale::CorvaleShootSystem::ProjectileMovementType::Transform);
    body->SetMass(mass);
    auto* sphere = object->AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(0.15f);
    sphere->SetIsTrigger(true);
    object->AddComponent<Projectile>()->projectileMesh = mesh;
    return object;
  }

  static std::vector<Corvale::CorvaleShootSystem::Projectile*> LiveProjectiles() {
    return Engine::FindObjectsOfType<Corvale::CorvaleShootSystem::Projectile>();
  }

  /// A controller object on the player layer with the player's capsule trigger; not yet started.
  GunController* MakeController(const std::vector<Gun*>& guns) {
    Engine::GameObject* object = Engine::GameObject::CreateDormant("Player");
    object->SetLayer(PLAYER_LAYER);
    object->AddComponent<Engine::CapsuleCollider>()->SetIsTrigger(true);
    auto* controller = object->AddComponent<GunController>();
    for (Gun* gun : guns) controller->gunList.emplace_back(gun);
    object->Wake();
    return controller;
  }

  /// The total-power label on a child of the controller's object, as the gun rig carries it.
  static TotalPowerView* MakePowerView(GunController& controller) {
    Engine::GameObject* label = Engine::GameObject::Create("TotalPower", controller.GetTransform());
    auto* view = label->AddComponent<TotalPowerView>();
    view->totalPowerText = label->AddComponent<Engine::TextMesh>();
    return view;
  }

  static std::vector<std::vector<int>> Powers(const Gun& gun) {
    std::vector<std::vector<int>> rows;
    for (const auto& row : gun.GetBarrelList()) {
      rows.emplace_back();
      for (const auto& barrel : row) rows.back().push_back(barrel ? barrel->GetPower() : -1);
    }
    return rows;
  }

  static constexpr Engine::Color RED{1, 0, 0, 1};
  static constexpr Engine::Color GREEN{0, 1, 0, 1};
  static constexpr Engine::Color BLUE{0, 0, 1, 1};

  std::shared_ptr<Engine::HapticsRecorder> haptics = std::make_shared<Engine::HapticsRecorder>();
  std::vector<std::unique_ptr<Engine::Asset>> assets;
};

}  // namespace Shooting::Testing
