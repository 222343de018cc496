// What passing a gate does to the real player: range and fire rate on the shooting manager, barrel power
// and the grid's width and height on the current gun; blocked and closed gates give nothing; pairs.

#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "tests/gates/gate_fixture.h"

namespace {

using Gates::Testing::GateTest;
using Gates::Testing::GateType;
using Gates::Testing::IncrementalGate;
using Gates::Testing::TimeType;

// Drives gates against a live player and reads the result from the shooting manager and the
// current gun. SetUp builds a fresh player for each test, so expectations are written as the
// initial value plus a change. A test makes a gate, may shoot it with hits, then hands it the
// player's collider through Pass, which applies the effect at once, while removal of the gate
// takes one or more frames. Tests that run frames after a pass therefore hold the gate by a Ref,
// which turns false when it is gone. Door gates add a step: they need enough accepted hits before
// passing them has an effect.
class GateEffectTest : public GateTest {
 protected:
  void SetUp() override { BuildPlayingPlayer(); }
  Gun& CurrentGun() const { return *controller->GetCurrentGun(); }
};

// One case of value times multiplier. The change that is 0 matters as much as the other: it shows
// that the gate leaves the second shooting value alone.
struct ShootingCase {
  const char* name;
  GateType type;
  int value;
  float multiplier;
  float rangeChange, fireRateChange;
};

class ShootingGateTest : public GateEffectTest, public ::testing::WithParamInterface<ShootingCase> {};

TEST_P(ShootingGateTest, PassingChangesTheShootingValueByTheMultipliedValue) {
  const ShootingCase& c = GetParam();
  // The lambda may refer to the case by reference because MakeGate runs it before returning, and
  // before the gate wakes.
  IncrementalGate* gate = MakeGate(c.type, c.value, 5, [&](IncrementalGate& g) {
    g.rangeMultiplier = c.multiplier;
    g.fireRateMultiplier = c.multiplier;
  });
  const Engine::Ref<IncrementalGate> ref(gate);
  Pass(*gate);
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE + c.rangeChange);
  EXPECT_FLOAT_EQ(shooting->GetFireRate(), INITIAL_FIRE_RATE + c.fireRateChange);
  EXPECT_FLOAT_EQ(GunAnimatorOf(CurrentGun()).GetFloat("fireRate"), INITIAL_FIRE_RATE + c.fireRateChange)
      << "the animation takes the new rate at once";
  // The fixture maps "Haptic1" to the medium impact, so this counts that haptic being played
  // exactly once.
  EXPECT_EQ(HapticsOf(Engine::HapticType::MediumImpact), 1);
  Frames(1);
  EXPECT_FALSE(ref) << "a passed gate is removed";
}

// The change is the plain product, sign included: 50 x 0.1 = 5, -30 x 0.1 = -3, 10 x 0.1 = 1 and
// -5 x 0.2 = -1.
INSTANTIATE_TEST_SUITE_P(Types, ShootingGateTest,
                         ::testing::Values(ShootingCase{"Range", GateType::Range, 50, 0.1f, 5, 0},
                                           ShootingCase{"RangeDown", GateType::Range, -30, 0.1f, -3, 0},
                                           ShootingCase{"FireRate", GateType::FireRate, 10, 0.1f, 0, 1},
                                           ShootingCase{"FireRateDown", GateType::FireRate, -5, 0.2f, 0, -1}),
                         Shooting::Testing::CaseName{});

struct PowerCase {
  const char* name;
  int value;
  int powerChange;
};

class DamageGateTest : public GateEffectTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(DamageGateTest, PassingAddsTheTruncatedMultipliedValueToTheBarrels) {
  const int before = CurrentGun().GetTotalPower();
  Pass(*MakeGate(GateType::Damage, GetParam().value));
  EXPECT_EQ(CurrentGun().GetTotalPower(), before + GetParam().powerChange);
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE);
}

// The numbers fit a factor of one tenth cut toward zero: 5.5 gives 5, -5.5 gives -5 where rounding
// down would give -6, and 0.9 gives 0.
INSTANTIATE_TEST_SUITE_P(Values, DamageGateTest,
                         ::testing::Values(PowerCase{"Up", 55, 5}, PowerCase{"Down", -55, -5},
                                           PowerCase{"BelowOne", 9, 0}),
                         Shooting::Testing::CaseName{});

TEST_F(GateEffectTest, AShotUpGateAppliesItsGrownValue) {
  IncrementalGate* gate = MakeGate(GateType::Range, -20);
  // Six hits of 5 add 30 to -20, giving 10. They land in the same frame and all count, unlike hits
  // on a door gate. Applying the gate then returns 10 x 0.1 = 1, the amount added to the range.
  Hit(*gate, 6);
  EXPECT_EQ(gate->gateValueText->GetText(), "+10");
  EXPECT_FLOAT_EQ(gate->ApplyGateValueToPlayer(), 1.0f);
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE + 1);
}

TEST_F(GateEffectTest, OnlyThePlayersLayersPassAGate) {
  IncrementalGate* gate = MakeGate(GateType::Range, 50);
  Engine::GameObject* other = Engine::GameObject::Create("Stray");
  other->SetLayer(PROJECTILE_LAYER);
  auto* collider = other->AddComponent<Engine::SphereCollider>();
  gate->OnTriggerEnter(collider);
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE);
  // The collider is still on, so a stray contact does not use the gate up and the player can still
  // pass it.
  EXPECT_TRUE(gate->GetComponent<Engine::Collider>()->IsEnabled());
  // Layer numbers wrap at 32: 40 counts as layer 8 and matches bit 8, while layer 9 does not.
  EXPECT_TRUE(IncrementalGate::IsLayerMaskContainsLayer(1 << 8, 8 + 32));
  EXPECT_FALSE(IncrementalGate::IsLayerMaskContainsLayer(1 << 8, 9));
}

TEST_F(GateEffectTest, ATimeGateReadsInYearsAndPassingChangesNothing) {
  // Whole years, cut toward zero: 730 days are 2, 30 months are 2.5 and so 2, 7 years stay 7, and
  // -400 days are about -1.1 and so -1.
  const std::tuple<TimeType, int, int> cases[] = {
      {TimeType::Day, 730, 2}, {TimeType::Month, 30, 2}, {TimeType::Year, 7, 7}, {TimeType::Day, -400, -1}};
  for (const auto& [unit, value, years] : cases) {
    IncrementalGate* gate = MakeGate(GateType::Time, value, 5, [unit](IncrementalGate& g) { g.timeType = unit; });
    EXPECT_EQ(gate->GetGateNormalizedYearValue(), years);
  }
  IncrementalGate* range = MakeGate(GateType::Range, 730, 5, [](IncrementalGate& g) { g.timeType = TimeType::Day; });
  EXPECT_EQ(range->GetGateNormalizedYearValue(), 730) << "only time gates convert";

  const int power = CurrentGun().GetTotalPower();
  Pass(*MakeGate(GateType::Time, 730));
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE);
  EXPECT_FLOAT_EQ(shooting->GetFireRate(), INITIAL_FIRE_RATE);
  EXPECT_EQ(CurrentGun().GetTotalPower(), power);
}

TEST_F(GateEffectTest, PassingOneGateOfAPairShutsTheOther) {
  IncrementalGate* left = MakeGate(GateType::Range, 50);
  IncrementalGate* right = MakeGate(GateType::FireRate, 10);
  // Both links are set, as for a real pair, so whichever gate is passed first can shut the other.
  left->sideGate = right;
  right->sideGate = left;
  Pass(*left);
  // Colliders are switched off within the pass itself. No frame runs in this test, so the gates
  // still exist and the plain pointers stay usable for the later passes.
  EXPECT_FALSE(left->GetComponent<Engine::Collider>()->IsEnabled());
  EXPECT_FALSE(right->GetComponent<Engine::Collider>()->IsEnabled());
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE + 5);

  // The player straddling both: the twin's contact of the same step comes after, and gives nothing.
  Pass(*right);
  // Passing the same gate again must not pay twice: the range stays at +5 instead of reaching +10.
  Pass(*left);
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE + 5);
  EXPECT_FLOAT_EQ(shooting->GetFireRate(), INITIAL_FIRE_RATE);
}

TEST_F(GateEffectTest, PassedGatesThrowTheirParticlesInTheColourOfTheirKind) {
  Engine::GameObject* particle = Engine::GameObject::CreateTemplate("PassParticle");
  particle->AddComponent<Engine::ParticleSystem>();
  const auto withParticle = [&](bool incremental) {
    // The flag is copied because it is a parameter of the outer lambda and is gone when the gate
    // is configured; the particle template lives in the test body, so a reference will do.
    return [&, incremental](IncrementalGate& g) {
      g.isIncremental = incremental;
      g.gatePassParticle = particle;
      g.gatePassParticleTr = g.GetTransform();
    };
  };
  struct Case {
    int value;
    bool incremental;
    Engine::Color expected;
  };
  // An incremental gate takes the area colour matching its sign, while one that is not incremental
  // takes the plain mesh colour, even with a positive value.
  for (const Case& c : {Case{5, true, AREA_POSITIVE}, Case{-5, true, AREA_NEGATIVE}, Case{5, false, MESH_PLAIN}}) {
    Pass(*MakeGate(GateType::Range, c.value, 5, withParticle(c.incremental)));
    std::vector<Engine::ParticleSystem*> made = Engine::FindObjectsOfType<Engine::ParticleSystem>();
    ASSERT_FALSE(made.empty());
    // Effects of earlier cases may still be in the world because no frame runs between them, so
    // the last object found is taken as the newest.
    EXPECT_EQ(made.back()->startColor, c.expected) << "value " << c.value;
  }
}

/// Door gates: shots open the door a step at a time, one more makes the gate collectable.
class DoorGateTest : public GateEffectTest {
 protected:
  IncrementalGate* MakeDoor(GateType type, int value, int steps) {
    return MakeGate(type, value, 5, [steps](IncrementalGate& g) { g.targetValueForOpen = steps; });
  }
  /// One accepted hit: the cooldown and the door tween are over afterwards.
  void AcceptedHit(IncrementalGate& gate) {
    gate.TakeDamage(5);
    Frames(8);
  }
};

TEST_F(DoorGateTest, EachHitOpensTheDoorAStepAndTheLastShowsTheOpenForm) {
  IncrementalGate* gate = MakeDoor(GateType::Width, 1, 4);
  EXPECT_TRUE(gate->negativeWithGateObject->ActiveSelf());
  EXPECT_FALSE(gate->positiveWithGateObject->ActiveSelf());
  // With four steps each hit adds 100 / 4 = 25 to the blend weight, and both door halves must move
  // together.
  for (float expected : {25.0f, 50.0f, 75.0f, 100.0f}) {
    AcceptedHit(*gate);
    EXPECT_NEAR(gate->negativeGateDoor->GetBlendShapeWeight(0), expected, 1e-3f);
    EXPECT_NEAR(gate->positiveGateDoor->GetBlendShapeWeight(0), expected, 1e-3f);
  }
  EXPECT_TRUE(gate->positiveWithGateObject->ActiveSelf());
  EXPECT_FALSE(gate->negativeWithGateObject->ActiveSelf());
  EXPECT_EQ(CountNamed("BlueGateEffect"), 1);
  // The fourth hit only swaps the closed form for the open one; it takes the fifth to make the
  // gate collectable.
  EXPECT_FALSE(gate->IsCollectable());
  EXPECT_EQ(gate->gateValue, 1) << "a door gate's value never changes";
  AcceptedHit(*gate);
  EXPECT_TRUE(gate->IsCollectable());
}

TEST_F(DoorGateTest, HitsDuringTheStepCooldownCountOnce) {
  IncrementalGate* gate = MakeDoor(GateType::Height, 1, 3);
  // Both hits land in one frame, so the second falls into the cooldown. Two frames later the
  // cooldown is over and the next hit counts, making 2 steps out of three hits.
  Hit(*gate, 2);
  EXPECT_EQ(gate->GetOpenValue(), 1);
  Frames(2);
  Hit(*gate, 1);
  EXPECT_EQ(gate->GetOpenValue(), 2);
}

TEST_F(DoorGateTest, AGateSwitchedOffDuringTheCooldownTakesHitsAgainWhenBack) {
  IncrementalGate* gate = MakeDoor(GateType::Width, 1, 3);
  gate->TakeDamage(5);
  // Switched off right after its first step, while the cooldown is still running. If that left the
  // gate stuck in its cooldown, the later hit would be ignored and the count would stay at 1.
  gate->GetGameObject()->SetActive(false);
  Frames(3);
  gate->GetGameObject()->SetActive(true);
  AcceptedHit(*gate);
  EXPECT_EQ(gate->GetOpenValue(), 2);
}

struct GridCase {
  const char* name;
  GateType type;
  int value;
  int rows, columns;
};

class DoorGridTest : public DoorGateTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(DoorGridTest, ACollectableDoorGateChangesTheGridWhenPassed) {
  Gun& gun = CurrentGun();
  // The gun starts with one row and one column; adding 2 each way gives the shrinking cases
  // something to take away.
  gun.SetBarrel(true, 2, false);
  gun.SetBarrel(false, 2, false);  // 3 x 3
  IncrementalGate* gate = MakeDoor(GetParam().type, GetParam().value, 2);
  // Two hits open the door and the third makes the gate collectable.
  for (int i = 0; i < 3; ++i) AcceptedHit(*gate);
  ASSERT_TRUE(gate->IsCollectable());
  Pass(*gate);
  EXPECT_EQ(gun.GetRowCount(), GetParam().rows);
  EXPECT_EQ(gun.GetColumnCount(), GetParam().columns);
}

// Starting from 3 x 3, width changes only the columns (3 + 1 = 4, 3 - 2 = 1) and height only the
// rows (3 + 2 = 5, 3 - 1 = 2).
INSTANTIATE_TEST_SUITE_P(Types, DoorGridTest,
                         ::testing::Values(GridCase{"WidthUp", GateType::Width, 1, 3, 4},
                                           GridCase{"WidthDown", GateType::Width, -2, 3, 1},
                                           GridCase{"HeightUp", GateType::Height, 2, 5, 3},
                                           GridCase{"HeightDown", GateType::Height, -1, 2, 3}),
                         Shooting::Testing::CaseName{});

TEST_F(DoorGateTest, AClosedDoorGateSinksAndGoesWithoutEffectAndLeavesItsTwin) {
  IncrementalGate* gate = MakeDoor(GateType::Width, 2, 3);
  IncrementalGate* twin = MakeGate(GateType::Range, 50);
  gate->sideGate = twin;
  const Engine::Ref<IncrementalGate> ref(gate);
  AcceptedHit(*gate);  // part open is still closed
  Engine::Transform* mover = gate->patrolObj->GetTransform();
  Pass(*gate);
  // Running into a closed door does not count as choosing it, so the linked gate can still be
  // passed.
  EXPECT_TRUE(twin->GetComponent<Engine::Collider>()->IsEnabled());
  EXPECT_EQ(CurrentGun().GetColumnCount(), 1);
  Frames(15);  // 0.25 s: half way down
  // The mover belongs to the gate, so its position may be read only while the gate exists.
  ASSERT_TRUE(ref);
  EXPECT_NEAR(mover->GetLocalPosition().y, -4, 0.5f);
  // That makes 35 frames, about 0.58 s, enough for the sinking to end and the gate to be removed.
  Frames(20);
  EXPECT_FALSE(ref);
}

TEST_F(DoorGateTest, AGateThatIsNotIncrementalNeverOpensAndClosesWhenPassed) {
  IncrementalGate* gate = MakeGate(GateType::Height, 2, 5, [](IncrementalGate& g) {
    // A single step would open an incremental gate on the first hit, so an open value of 0 after
    // three hits shows that they were ignored.
    g.targetValueForOpen = 1;
    g.isIncremental = false;
  });
  const Engine::Ref<IncrementalGate> ref(gate);
  for (int i = 0; i < 3; ++i) AcceptedHit(*gate);
  EXPECT_EQ(gate->GetOpenValue(), 0);
  Pass(*gate);
  Frames(40);
  EXPECT_FALSE(ref);
  EXPECT_EQ(CurrentGun().GetRowCount(), 1);
}

TEST_F(GateEffectTest, BlockedGatesGiveNothingAndGoTwoSecondsLater) {
  IncrementalGate* mysterious = MakeGate(GateType::Mysterious, 50);
  IncrementalGate* breakable = MakeGate(GateType::Range, 50, 8, [](IncrementalGate& g) {
    g.isGateBreakable = true;
    Engine::GameObject* part = Engine::GameObject::Create("Part", g.GetTransform());
    // The part is kinematic, so it stays in place on the gate until it is knocked off.
    part->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    g.gateBreakableParts.emplace_back(part->GetTransform());
  });
  const Engine::Ref<IncrementalGate> first(mysterious), second(breakable);
  Engine::Ref<Engine::Transform> part = breakable->gateBreakableParts[0];
  Pass(*mysterious);
  Frames(1);
  Pass(*breakable);
  EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE);
  // A blocked gate still gives the passing haptic, once for each of the two.
  EXPECT_EQ(HapticsOf(Engine::HapticType::MediumImpact), 2);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetParent(), nullptr) << "passing knocks every part off";
  EXPECT_FALSE(breakable->isGateBreakable);
  // The first gate is now 111 frames past its contact and the second 110, just under the 120
  // frames that make two seconds. The 15 frames below bring them to 126 and 125, just over.
  Frames(110);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  Frames(15);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

}  // namespace
