#pragma once
// IncrementalGate: a road gate showing a signed value and a title. Shots raise the value up to a
// ceiling (or, on width/height gates, open the door one step); passing through its trigger applies the
// value to the player's shooting values or barrel grid and removes the gate. Mysterious and breakable
// gates are blocked until shot enough, and give nothing when passed while blocked.
//
// The rules live in incremental_gate.cpp, the look (colours, meshes, doors, punches, parts breaking off)
// in incremental_gate_presentation.cpp.

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/wired_event.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "gates/gate_type.h"
#include "gates/mr_color_changer.h"
#include "gates/patrol_object.h"
#include "shooting/i_shootable.h"

namespace CorvalePackages::IncrementalGate {

class IncrementalGate : public Engine::Component, public Corvale::CorvaleShootSystem::IShootable {
 public:
  /// Raised when a passed gate applies its value to the player (the run report counts them).
  static inline Engine::WorldEvent<> onGateTaken;
  static constexpr float PUNCH_SCALE_MULTIPLIER = 1.075f;
  static constexpr float INCREMENT_COOLDOWN_SECONDS = 0.01f;
  static constexpr float BLOCKED_GATE_REMOVE_SECONDS = 2.0f;

  GateType gateType = GateType::Range;
  GateType mysteriousGateType = GateType::Range;
  TimeType timeType = TimeType::Year;
  float rangeMultiplier = 0.1f;
  float damageMultiplier = 0.1f;
  float fireRateMultiplier = 0.1f;
  /// Hits that fill the question mark; the hit after them reveals the gate.
  int bulletCountToRemoveMystery = 5;
  Engine::Ref<Engine::GameObject> questionMark;
  Engine::Ref<Engine::Image> questionMarkFillImg;
  bool isGateMysterious = false;
  bool isDamageable = true;
  bool isIncremental = true;
  int gateValue = 50;
  /// Ceiling applied at every value-raising hit, also to a value that starts above it.
  int maxGateValue = 0;
  /// Width/height gates: door steps needed to open.
  int targetValueForOpen = 0;
  Engine::Ref<Engine::TextMesh> gateValueText;
  bool isHeaderEnabled = true;
  Engine::Ref<Engine::TextMesh> gateTitleText;
  Engine::Ref<Engine::GameObject> headerObj;
  bool useCustomGateTitle = false;
  std::string customGateTitle = "CUSTOM GATE";
  /// The whole gate, destroyed when the gate is done.
  Engine::Ref<Engine::GameObject> rootObj;
  Engine::Ref<Engine::GameObject> positiveWithGateObject;
  Engine::Ref<Engine::GameObject> negativeWithGateObject;
  Engine::Ref<Engine::GameObject> positiveHeightGateObject;
  Engine::Ref<Engine::GameObject> negativeHeightGateObject;
  Engine::Ref<Engine::SkinnedMeshRenderer> negativeGateDoor;
  Engine::Ref<Engine::SkinnedMeshRenderer> positiveGateDoor;
  /// Required on width/height gates: their close animation sinks it.
  Engine::Ref<PatrolObject> patrolObj;
  Engine::Ref<Engine::Transform> punchScaleParent;
  /// Bit n set: colliders on layer n count as passing through.
  int32_t gateTriggerLayers = 0;
  Engine::Ref<IncrementalGate> sideGate;
  bool useVfxForInnerColor = false;
  Engine::Ref<Engine::GameObject> holographicPlane;
  bool useCustomGatePassVfxColor = false;
  Engine::Color customParticleColor = Engine::Color::White();
  Engine::Color mrColor = Engine::Color::White();
  Engine::Color mrPositiveColor = Engine::Color::White();
  Engine::Color mrNegativeColor = Engine::Color::White();
  Engine::Color areaColor = Engine::Color::White();
  Engine::Color areaPositiveColor = Engine::Color::White();
  Engine::Color areaNegativeColor = Engine::Color::White();
  Engine::Ref<Engine::SpriteRenderer> gateAreaSprite;
  Engine::Ref<Engine::GameObject> gatePassParticle;
  Engine::Ref<Engine::Transform> gatePassParticleTr;
  bool isGateBreakable = false;
  Engine::Ref<Engine::Transform> breakableParent;
  /// Parts still on the gate; each has a rigid body.
  std::vector<Engine::Ref<Engine::Transform>> gateBreakableParts;
  float downForceMultiplier = 1;
  float forwardForceMultiplier = 1;
  int bulletCountPerExtraction = 3;
  int partCountPerExtraction = 1;
  Engine::Ref<Engine::GameObject> brakePartVfx;
  Engine::WiredEvent<> onBulletHit;

  void TakeDamage(int bulletHitAmount) override;
  void IncrementGateValue(int bulletHitAmount);
  /// Shows `setVal` and refreshes title, colours and meshes; the stored value is left alone.
  void SetGateVal(float setVal);
  void SetInitials();
  void StartIncrementableEnabledRoutine();
  /// Returns the amount applied: multiplied for range, damage and fire rate, the plain value otherwise.
  float ApplyGateValueToPlayer();
  int GetGateNormalizedYearValue() const;
  void FillToRemoveMystery();
  void OnGatePassedWhenItsBlocked();
  void DestroySafely();
  /// Bit `layer` (taken modulo 32) of `mask` is set.
  static bool IsLayerMaskContainsLayer(int32_t mask, int layer);

  void SetGateTitleText();
  static std::string NormalizeGateTitleFromEnum(std::string_view input);
  void ChangeGateMeshColor(Engine::Color targetColor);
  void ChangeGateMesh(bool isPositive);
  void OpenGateDoor(Engine::SkinnedMeshRenderer* gateDoor);
  static void CustomPunchScaleAnim(Engine::Transform* punchTransform, glm::vec3 initScale, float punchScaleMultiplier);
  void GateCloseAnim();
  void OnGatePassedFX();
  void SetGateParticleColor(Engine::ParticleSystem* particle);
  void ExtractRandomPartFromGate();
  void BreakThePart(Engine::Rigidbody* partRb);
  void BreakAllParts();

  bool IsDoorGate() const { return gateType == GateType::Width || gateType == GateType::Height; }
  int GetGateValue() const { return gateValue; }
  GateType GetGateType() const { return gateType; }
  bool IsGateBlocked() const { return isGateMysterious || isGateBreakable; }
  /// Door steps taken towards targetValueForOpen.
  int GetOpenValue() const { return openValue; }
  /// Width/height gates: the door is open and was hit again, so passing applies the value.
  bool IsCollectable() const { return isCollectable; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(IncrementalGate);

 private:
  /// Found on the gate or its children on creation.
  Engine::Ref<MrColorChanger> mrColorChanger;
  glm::vec3 initScale{1.0f};
  /// Hits counted; reset at each extraction of a breakable gate.
  int bulletCounter = 0;
  int openValue = 0;
  /// False during the short cooldown after a door step.
  bool isIncrementable = true;
  bool isCollectable = false;
  Engine::RoutineHandle gateValueRoutine;

  Engine::Routine IncrementableEnabledRoutine();
  void RefreshLook(float setVal);
  static const char* GateTypeName(GateType type);
};

}  // namespace CorvalePackages::IncrementalGate
