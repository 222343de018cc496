#pragma once
// Barrel pickups, barrel areas and the pickup manager made in code, beside the player of PlayerTest.

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "shooting/barrel_area.h"
#include "shooting/barrel_spawner_manager.h"
#include "shooting/collectable_barrel.h"
#include "tests/shooting/player_fixture.h"

namespace Shooting::Testing {

class PickupTest : public PlayerTest {
 protected:
  /// The player in a run (barrels take the powers they are given), with the mount's effect and haptic.
  void BuildPlayingPlayer() {
    BuildPlayer();
    Frames(1);
    barrelUpEffect = Engine::GameObject::CreateTemplate("BarrelUpEffect");
    Engine::FindObjectOfType<VFXManager>()->vfxList.push_back({"BarrelUp", false, glm::vec3(1.0f), barrelUpEffect});
    hapticSettings->hapticData.push_back({"CollectBarrel", Engine::HapticType::Success});
    controller->SetState(GunState::Playing);
    // Held fire: shots would raise the powers under test.
    controller->GetCurrentGun()->ShootingEnabled(false);
  }

  /// A pickup as content builds one: Spin/Models holding one barrel model per gun, a label, a trigger.
  /// Dormant until `parent` (if any) is set and it wakes.
  CollectableBarrel* MakePickup(int power, int maxPower, int models = 1, Engine::Transform* parent = nullptr,
                                const std::string& name = "Pickup") {
    Engine::GameObject* root = Engine::GameObject::CreateDormant(name);
    if (parent) root->GetTransform()->SetParent(parent, false);
    auto* pickup = root->AddComponent<CollectableBarrel>();
    root->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    pickup->barrelPower = power;
    pickup->maxPower = maxPower;
    Engine::GameObject* spin = Engine::GameObject::Create("Spin", root->GetTransform());
    Engine::GameObject* modelsParent = Engine::GameObject::Create("Models", spin->GetTransform());
    pickup->rotatableObject = spin->GetTransform();
    pickup->barrelModels = modelsParent->GetTransform();
    for (int i = 0; i < models; ++i) {
      Engine::GameObject* model = Engine::GameObject::Create("Model" + std::to_string(i), modelsParent->GetTransform());
      Barrel* barrel = AddBarrel(model, *barrelData);
      barrel->isCollectable = true;
      pickup->barrels.emplace_back(barrel);
    }
    pickup->currentBarrel = pickup->barrels.empty() ? nullptr : pickup->barrels[0];
    Engine::GameObject* label = Engine::GameObject::Create("Label", root->GetTransform());
    pickup->barrelPowerCanvas = label->GetTransform();
    pickup->barrelPowerText = label->AddComponent<Engine::TextMesh>();
    root->Wake();
    return pickup;
  }

  /// An area with `slots` slots, each with its marker.
  BarrelArea* MakeArea(int slots) {
    Engine::GameObject* root = Engine::GameObject::CreateDormant("BarrelArea");
    root->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    auto* area = root->AddComponent<BarrelArea>();
    Engine::GameObject* targets = Engine::GameObject::Create("Targets", root->GetTransform());
    for (int i = 0; i < slots; ++i) {
      Engine::GameObject* slot = Engine::GameObject::Create("Slot" + std::to_string(i), targets->GetTransform());
      slot->GetTransform()->SetLocalPosition({static_cast<float>(i), 0, 0});
      Engine::GameObject::Create("Marker", slot->GetTransform());
    }
    area->barrelTargets = targets->GetTransform();
    root->Wake();
    return area;
  }

  /// The held gun as a single row of barrels with these powers.
  void SetRow(const std::vector<int>& powers) {
    Gun& gun = *controller->GetCurrentGun();
    gun.SetBarrel(true, static_cast<int>(powers.size()) - 1, false);
    gun.SetBarrelDamages(&powers);
  }

  int BarrelUpEffects() {
    int count = 0;
    Engine::World::Current().ForEachObject([&](Engine::GameObject* o) { count += o->GetName() == "BarrelUpEffect"; });
    return count;
  }

  Engine::GameObject* barrelUpEffect = nullptr;
};

}  // namespace Shooting::Testing
