#pragma once
// Gates made in code beside the player of the shooting suites: each gate has its trigger on the root,
// a punching frame whose mesh the colour changer recolours, a value and a title label, an area sprite,
// and, for door gates, the open and closed forms, two door halves and the patrol mover they sink with.

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "gates/incremental_gate.h"
#include "gates/mr_color_changer.h"
#include "gates/patrol_object.h"
#include "tests/shooting/player_fixture.h"

namespace Gates::Testing {

using CorvalePackages::IncrementalGate::GateType;
using CorvalePackages::IncrementalGate::IncrementalGate;
using CorvalePackages::IncrementalGate::MrColorChanger;
using CorvalePackages::IncrementalGate::PatrolObject;
using CorvalePackages::IncrementalGate::TimeType;

class GateTest : public Shooting::Testing::PlayerTest {
 protected:
  static constexpr Engine::Color AREA_POSITIVE{0, 0, 1, 0.5f};
  static constexpr Engine::Color AREA_NEGATIVE{1, 0, 0, 0.5f};
  static constexpr Engine::Color AREA_PLAIN{0.5f, 0.5f, 0.5f, 0.5f};
  static constexpr Engine::Color MESH_POSITIVE{0.1f, 0.3f, 1, 1};
  static constexpr Engine::Color MESH_NEGATIVE{1, 0.2f, 0.1f, 1};
  static constexpr Engine::Color MESH_PLAIN{0.9f, 0.8f, 0.1f, 1};

  /// The player, Playing, with haptics for "Hit" and "Haptic1" and the open-door effect.
  void BuildPlayingPlayer() {
    BuildPlayer();
    hapticSettings->hapticData.push_back({"Hit", Engine::HapticType::LightImpact});
    hapticSettings->hapticData.push_back({"Haptic1", Engine::HapticType::MediumImpact});
    openEffect = Engine::GameObject::CreateTemplate("BlueGateEffect");
    VFXManager::I()->vfxList.push_back({"BlueGate Particle", false, glm::vec3(1.0f), openEffect});
    Frames(1);
    controller->SetState(GunState::Playing);
  }

  /// A gate at `z` on the road; `configure` edits it before it wakes.
  IncrementalGate* MakeGate(GateType type, int value, float z = 5,
                            const std::function<void(IncrementalGate&)>& configure = {}) {
    Engine::GameObject* root = Engine::GameObject::CreateDormant("Gate");
    root->GetTransform()->SetPosition({0, 0, z});
    root->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    auto* gate = root->AddComponent<IncrementalGate>();
    gate->gateType = type;
    gate->gateValue = value;
    gate->maxGateValue = 1000;
    gate->rootObj = root;
    gate->gateTriggerLayers = 1 << PLAYER_LAYER;
    gate->areaPositiveColor = AREA_POSITIVE;
    gate->areaNegativeColor = AREA_NEGATIVE;
    gate->areaColor = AREA_PLAIN;
    gate->mrPositiveColor = MESH_POSITIVE;
    gate->mrNegativeColor = MESH_NEGATIVE;
    gate->mrColor = MESH_PLAIN;

    Engine::GameObject* frame = Engine::GameObject::Create("Frame", root->GetTransform());
    frame->GetTransform()->SetLocalScale({2, 3, 0.5f});
    frame->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
    auto* changer = frame->AddComponent<MrColorChanger>();
    changer->colorChangeMrList.emplace_back(frame->AddComponent<Engine::MeshRenderer>());
    gate->punchScaleParent = frame->GetTransform();
    gate->gateValueText = Engine::GameObject::Create("Value", root->GetTransform())->AddComponent<Engine::TextMesh>();
    gate->gateTitleText = Engine::GameObject::Create("Title", root->GetTransform())->AddComponent<Engine::TextMesh>();
    gate->headerObj = Engine::GameObject::Create("Header", root->GetTransform());
    gate->gateAreaSprite =
        Engine::GameObject::Create("Area", root->GetTransform())->AddComponent<Engine::SpriteRenderer>();

    if (type == GateType::Width || type == GateType::Height) AddDoor(*gate);
    if (configure) configure(*gate);
    root->Wake();
    return gate;
  }

  /// Door halves, both forms and the mover whose transform sinks; the closed form starts shown.
  void AddDoor(IncrementalGate& gate) {
    Engine::Transform* root = gate.GetTransform();
    Engine::GameObject* mover = Engine::GameObject::Create("Mover", root);
    gate.patrolObj = mover->AddComponent<PatrolObject>();
    gate.patrolObj->patrolObj = mover->GetTransform();
    Engine::GameObject* open = Engine::GameObject::Create("Open", mover->GetTransform());
    Engine::GameObject* closed = Engine::GameObject::Create("Closed", mover->GetTransform());
    open->SetActive(false);
    (gate.gateType == GateType::Width ? gate.positiveWithGateObject : gate.positiveHeightGateObject) = open;
    (gate.gateType == GateType::Width ? gate.negativeWithGateObject : gate.negativeHeightGateObject) = closed;
    for (auto* door : {&gate.negativeGateDoor, &gate.positiveGateDoor}) {
      auto* smr =
          Engine::GameObject::Create("Door", closed->GetTransform())->AddComponent<Engine::SkinnedMeshRenderer>();
      smr->primitive = "Door";
      *door = smr;
    }
  }

  /// The player's trigger entering the gate's, as the physics step reports it.
  void Pass(IncrementalGate& gate) { gate.OnTriggerEnter(controller->GetComponent<Engine::Collider>()); }

  static void Hit(IncrementalGate& gate, int times, int damage = 5) {
    for (int i = 0; i < times; ++i) gate.TakeDamage(damage);
  }

  int HapticsOf(Engine::HapticType type) const {
    int count = 0;
    for (Engine::HapticType played : haptics->OneShots()) count += played == type;
    return count;
  }

  static int CountNamed(const std::string& name) {
    int count = 0;
    Engine::World::Current().ForEachObject([&](Engine::GameObject* o) { count += o->GetName() == name; });
    return count;
  }

  Engine::GameObject* openEffect = nullptr;
};

}  // namespace Gates::Testing
