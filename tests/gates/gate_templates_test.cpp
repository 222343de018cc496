// The shipped gate templates: each clones wired (labels, colours, doors, question mark, parts), reads
// blue when its value is positive and red when negative, and does its job when the player passes.

#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "tests/gates/gate_fixture.h"

namespace {

using Gates::Testing::GateTest;
using Gates::Testing::GateType;
using Gates::Testing::IncrementalGate;

// One row per template. `type` is the type the gate reports once cloned, so the mysterious row
// holds Damage, the type hidden behind its question mark. `blocked` is the state before the first
// hit, and `title` is compared with the label letter for letter.
struct TemplateCase {
  const char* name;
  const char* path;
  GateType type;
  const char* title;
  bool blocked;
};

class GateTemplateTest : public GateTest, public ::testing::WithParamInterface<TemplateCase> {
 protected:
  void SetUp() override { BuildPlayingPlayer(); }

  // Returns null both when the template cannot be instantiated and when its root carries no
  // IncrementalGate, so each test asserts on the result before using it. The component has to sit
  // on the root itself; one on a child would not be found.
  IncrementalGate* Clone() {
    Engine::GameObject* root = Engine::Content::Current().Instantiate(GetParam().path);
    if (!root) return nullptr;
    // Clear of the player at the origin, so only Pass reaches it.
    root->GetTransform()->SetPosition({0, 0, 20});
    return root->GetComponent<IncrementalGate>();
  }
  // Strict on purpose: a grey or white, with equal red and blue, is neither bluish nor reddish, so
  // a colour left at such a value fails both checks. Green and alpha play no part.
  static bool Bluish(const Engine::Color& c) { return c.b > c.r; }
  static bool Reddish(const Engine::Color& c) { return c.r > c.b; }
};

TEST_P(GateTemplateTest, ClonesWiredAndReadable) {
  const TemplateCase& c = GetParam();
  IncrementalGate* gate = Clone();
  ASSERT_NE(gate, nullptr);
  // A message naming the template's path counts as a load problem, so this has to come after
  // Clone, which does the loading.
  EXPECT_FALSE(log.Contains(c.path)) << "the template loads without problems";
  EXPECT_EQ(gate->GetGateType(), c.type);
  EXPECT_EQ(gate->IsGateBlocked(), c.blocked);
  EXPECT_EQ(gate->rootObj.Get(), gate->GetGameObject());
  EXPECT_TRUE(IncrementalGate::IsLayerMaskContainsLayer(gate->gateTriggerLayers, PLAYER_LAYER));
  ASSERT_TRUE(gate->gateValueText);
  ASSERT_TRUE(gate->gateTitleText);
  EXPECT_EQ(gate->gateTitleText->GetText(), c.title);
  if (gate->IsDoorGate()) {
    EXPECT_GT(gate->targetValueForOpen, 0);
    EXPECT_TRUE(gate->negativeGateDoor && gate->positiveGateDoor);
    EXPECT_TRUE(gate->patrolObj) << "the closing animation sinks it";
  } else {
    // Strictly above, because hits stop adding at the ceiling: a gate starting at 10 with a
    // ceiling of 10 would never change.
    EXPECT_GT(gate->maxGateValue, gate->gateValue) << "shots must be able to raise it";
  }
  EXPECT_TRUE(Bluish(gate->mrPositiveColor) && Bluish(gate->areaPositiveColor));
  EXPECT_TRUE(Reddish(gate->mrNegativeColor) && Reddish(gate->areaNegativeColor));
  if (gate->gateAreaSprite) {
    EXPECT_TRUE(Bluish(gate->gateAreaSprite->GetColor()));
  }
  if (auto* colours = gate->GetComponentInChildren<CorvalePackages::IncrementalGate::MrColorChanger>(true)) {
    gate->SetGateVal(-5);
    EXPECT_TRUE(Reddish(colours->colorChangeMrList.at(0)->GetMaterial()->GetColor()));
    EXPECT_EQ(gate->gateValueText->GetText(), "-5");
    // SetGateVal only changes what is shown, so `gateValue` still holds the template's number
    // after the -5 and can be put back on display from there.
    gate->SetGateVal(static_cast<float>(gate->gateValue));
  }
}

TEST_P(GateTemplateTest, PassingItDoesItsJobOnceUnblocked) {
  IncrementalGate* gate = Clone();
  ASSERT_NE(gate, nullptr);
  // The plain pointer stays non-null after the gate is destroyed. The Ref turns false then, which
  // is what the last check of the test needs.
  const Engine::Ref<IncrementalGate> ref(gate);
  Gun& gun = *controller->GetCurrentGun();
  // Enough hits for any kind: reveal, strip the parts, open the door and make it collectable.
  for (int i = 0; i < 15; ++i) {
    gate->TakeDamage(1);
    Frames(1);
  }
  EXPECT_FALSE(gate->IsGateBlocked());
  // Both are read after the hits and before the pass. The hits may have raised the value, and the
  // reward follows the raised one. Power needs its own baseline because the damage reward is added
  // to what the gun already has.
  const int value = gate->GetGateValue();
  const int power = gun.GetTotalPower();
  Pass(*gate);
  // The blocked templates share the branches of the plain ones: once open, the mysterious gate
  // pays out as Damage and the breakable one as Range. The gate is still read here after Pass, so
  // it has to outlive that call; its removal is only expected after the two frames below.
  switch (GetParam().type) {
    case GateType::Range:
      EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE + gate->rangeMultiplier * static_cast<float>(value));
      break;
    case GateType::FireRate:
      EXPECT_FLOAT_EQ(shooting->GetFireRate(),
                      INITIAL_FIRE_RATE + gate->fireRateMultiplier * static_cast<float>(value));
      break;
    case GateType::Damage:
      // The product is cut to a whole number before it is added: a value of 5 with a multiplier of
      // 0.5 would add 2, not 2.5.
      EXPECT_EQ(gun.GetTotalPower(), power + static_cast<int>(gate->damageMultiplier * static_cast<float>(value)));
      break;
    case GateType::Width:
      // The gun starts with one column, so a value of 3 should give 4. Rows follow the same rule.
      EXPECT_EQ(gun.GetColumnCount(), 1 + value);
      break;
    case GateType::Height:
      EXPECT_EQ(gun.GetRowCount(), 1 + value);
      break;
    default:
      ADD_FAILURE() << "no template of this kind is expected";
  }
  Frames(2);
  EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, GateTemplateTest,
    ::testing::Values(
        TemplateCase{"Range", "templates/gates/range_gate.template.json", GateType::Range, "RANGE", false},
        TemplateCase{"FireRate", "templates/gates/fire_rate_gate.template.json", GateType::FireRate, "FIRE RATE",
                     false},
        TemplateCase{"Damage", "templates/gates/damage_gate.template.json", GateType::Damage, "DAMAGE", false},
        TemplateCase{"Width", "templates/gates/width_gate.template.json", GateType::Width, "WIDTH", false},
        TemplateCase{"Height", "templates/gates/height_gate.template.json", GateType::Height, "HEIGHT", false},
        TemplateCase{"Mysterious", "templates/gates/mysterious_gate.template.json", GateType::Damage, "", true},
        TemplateCase{"Breakable", "templates/gates/breakable_gate.template.json", GateType::Range, "RANGE", true}),
    Shooting::Testing::CaseName{});

class BlockedTemplateTest : public GateTest {
 protected:
  void SetUp() override { BuildPlayingPlayer(); }
};

TEST_F(BlockedTemplateTest, PassedWhileBlockedTheShippedGatesGiveNothing) {
  // No hits are made, so both gates are still blocked when passed. They share one player, so range
  // and power are checked for both: either gate leaking its reward shows up, whichever kind it
  // hides.
  for (const char* path :
       {"templates/gates/mysterious_gate.template.json", "templates/gates/breakable_gate.template.json"}) {
    Engine::GameObject* root = Engine::Content::Current().Instantiate(path);
    ASSERT_NE(root, nullptr) << path;
    root->GetTransform()->SetPosition({0, 0, 20});
    IncrementalGate* gate = root->GetComponent<IncrementalGate>();
    const int power = controller->GetCurrentGun()->GetTotalPower();
    Pass(*gate);
    EXPECT_FLOAT_EQ(shooting->GetRange(), INITIAL_RANGE) << path;
    EXPECT_EQ(controller->GetCurrentGun()->GetTotalPower(), power) << path;
  }
}

}  // namespace
