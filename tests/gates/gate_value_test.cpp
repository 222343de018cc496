// A gate's value rules: the signed label and its colours, growth by hits up to the ceiling, titles,
// the punch on hits, and the two blocked kinds (mysterious and breakable).

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "tests/gates/gate_fixture.h"

namespace {

using Gates::Testing::GateTest;
using Gates::Testing::GateType;
using Gates::Testing::IncrementalGate;

class GateValueTest : public GateTest {
 protected:
  void SetUp() override { BuildPlayingPlayer(); }

  // Reads only the first renderer of the colour changer and checks nothing for null, so the gate
  // must have a changer with at least one renderer listed.
  static Engine::Color MeshColor(IncrementalGate& gate) {
    return gate.GetComponentInChildren<CorvalePackages::IncrementalGate::MrColorChanger>(true)
        ->colorChangeMrList[0]
        ->GetMaterial()
        ->GetColor();
  }
};

// `shown` is what SetGateVal receives and `text` the label it must produce. `positive` picks the
// expected colour of the area sprite and of the mesh together, since both follow the same sign.
struct LabelCase {
  const char* name;
  float shown;
  const char* text;
  bool positive;
};

class GateLabelTest : public GateValueTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GateLabelTest, ShowsTheSignedWholeValueInTheColoursOfItsSign) {
  // The stored value is 1, which none of the cases shows, so a SetGateVal that stored its argument
  // would be caught by the last check.
  IncrementalGate* gate = MakeGate(GateType::Range, 1);
  gate->SetGateVal(GetParam().shown);
  EXPECT_EQ(gate->gateValueText->GetText(), GetParam().text);
  EXPECT_EQ(gate->gateAreaSprite->GetColor(), GetParam().positive ? AREA_POSITIVE : AREA_NEGATIVE);
  EXPECT_EQ(MeshColor(*gate), GetParam().positive ? MESH_POSITIVE : MESH_NEGATIVE);
  EXPECT_EQ(gate->gateValue, 1) << "showing a value does not store it";
}

// The digits come from cutting the fraction toward zero, the sign and colours from the value
// before the cut. So 7.9 reads +7 and -5.5 reads -5, while -0.5 becomes a 0 without a plus, in the
// negative colours. Exactly zero counts as positive and reads +0.
INSTANTIATE_TEST_SUITE_P(Values, GateLabelTest,
                         ::testing::Values(LabelCase{"Zero", 0, "+0", true}, LabelCase{"Positive", 12, "+12", true},
                                           LabelCase{"Negative", -12, "-12", false},
                                           LabelCase{"FractionUp", 7.9f, "+7", true},
                                           LabelCase{"SmallNegative", -0.5f, "0", false},
                                           LabelCase{"FractionDown", -5.5f, "-5", false}),
                         Shooting::Testing::CaseName{});

TEST_F(GateValueTest, AGateThatIsNotIncrementalTakesThePlainColoursAndHidesItsValue) {
  IncrementalGate* gate = MakeGate(GateType::FireRate, -20, 5, [](IncrementalGate& g) { g.isIncremental = false; });
  EXPECT_FALSE(gate->gateValueText->GetGameObject()->ActiveSelf());
  // The plain colour wins although -20 is negative: without counting, the sign has no say in the
  // look.
  EXPECT_EQ(gate->gateAreaSprite->GetColor(), AREA_PLAIN);
  EXPECT_EQ(MeshColor(*gate), MESH_PLAIN);
  // On a counting gate three hits of the default 5 would lift -20 to -5; here they must change
  // nothing.
  Hit(*gate, 3);
  EXPECT_EQ(gate->gateValue, -20);
}

// `damage` is the amount of each hit, so a case asks for at most damage times hits on top of the
// start, cut at the ceiling.
struct GrowthCase {
  const char* name;
  int start, ceiling, damage, hits, expected;
};

class GateGrowthTest : public GateValueTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(GateGrowthTest, EachHitAddsItsDamageUpToTheCeiling) {
  const GrowthCase& c = GetParam();
  IncrementalGate* gate =
      MakeGate(GateType::Range, c.start, 5, [&](IncrementalGate& g) { g.maxGateValue = c.ceiling; });
  Hit(*gate, c.hits, c.damage);
  EXPECT_EQ(gate->gateValue, c.expected);
  // std::to_string writes the minus itself, so only zero and above need a sign put in front.
  EXPECT_EQ(gate->gateValueText->GetText(), (c.expected >= 0 ? "+" : "") + std::to_string(c.expected));
}

// The ceiling caps the result of a hit, not just its growth. From 10 with a ceiling of 18, hits of
// 5 give 15, then 18 instead of 20, then 18 again. From 50 with a ceiling of 0, a single hit drops
// the value to 0. Below zero the same addition applies: -20 rises by 3 twice to -14, and -4 plus 5
// crosses to +1.
INSTANTIATE_TEST_SUITE_P(Values, GateGrowthTest,
                         ::testing::Values(GrowthCase{"BelowTheCeiling", 10, 100, 5, 2, 20},
                                           GrowthCase{"StopsAtTheCeiling", 10, 18, 5, 3, 18},
                                           GrowthCase{"CeilingLowersAHigherStart", 50, 0, 5, 1, 0},
                                           GrowthCase{"NegativeRisesTowardZero", -20, 100, 3, 2, -14},
                                           GrowthCase{"NegativeCrossesToPositive", -4, 100, 5, 1, 1}),
                         Shooting::Testing::CaseName{});

TEST_F(GateValueTest, AHitFeelsHapticRaisesTheEventAndPunchesWithoutStacking) {
  int raised = 0;
  IncrementalGate* gate = MakeGate(GateType::Range, 10);
  gate->onBulletHit.AddListener([&raised] { ++raised; });
  Engine::Transform* frame = gate->punchScaleParent.Get();
  // Taken before the first hit, as the scale that the punch must leave and come back to.
  const glm::vec3 rest = frame->GetLocalScale();

  Hit(*gate, 1);
  EXPECT_EQ(HapticsOf(Engine::HapticType::LightImpact), 1);
  Frames(3);  // 0.05 s into the punch
  // These land while the first punch is still running. If each hit scaled up from the current
  // size, the frame would outgrow a single punch; the upper bound below catches that.
  Hit(*gate, 2);
  EXPECT_EQ(raised, 3);
  // Each of the three hits adds the default 5 to the starting 10, whether or not a punch is
  // running.
  EXPECT_EQ(gate->gateValue, 25);
  Frames(3);  // 0.1 s: on the way back from a single punch
  const glm::vec3 mid = frame->GetLocalScale();
  EXPECT_GT(mid.x, rest.x);
  EXPECT_LE(mid.x, rest.x * IncrementalGate::PUNCH_SCALE_MULTIPLIER + 1e-4f);
  EXPECT_FLOAT_EQ(mid.y, rest.y) << "height never punches";
  // Twelve frames, 0.2 s, have now passed since the first hit. By then the tween must have ended
  // and left x and z at the resting scale, with no drift from the overlapping hits.
  Frames(6);
  EXPECT_FALSE(Engine::Tweens::IsTweening(frame));
  EXPECT_NEAR(frame->GetLocalScale().x, rest.x, 1e-4f);
  EXPECT_NEAR(frame->GetLocalScale().z, rest.z, 1e-4f);
}

TEST_F(GateValueTest, AGateThatIsNotDamageableIgnoresHitsEntirely) {
  int raised = 0;
  IncrementalGate* gate = MakeGate(GateType::Range, 10, 5, [](IncrementalGate& g) { g.isDamageable = false; });
  gate->onBulletHit.AddListener([&raised] { ++raised; });
  // The hit has to be dropped before any of its effects: value, event, haptic and punch are each
  // checked, because a test of the value alone would miss a gate that still reacts.
  Hit(*gate, 4);
  EXPECT_EQ(gate->gateValue, 10);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(HapticsOf(Engine::HapticType::LightImpact), 0);
  EXPECT_FALSE(Engine::Tweens::IsTweening(gate->punchScaleParent));
}

// A space goes before each capital except one in first place, so neighbouring capitals are split
// too: in "ABc" the B gets a space and the c does not, giving "A Bc". The single letter and the
// empty name check that looking past the first character is not attempted where there is none.
TEST(GateTitle, NormalisingTheTypeNameSpacesBeforeInnerCapitals) {
  EXPECT_EQ(IncrementalGate::NormalizeGateTitleFromEnum("FireRate"), "Fire Rate");
  EXPECT_EQ(IncrementalGate::NormalizeGateTitleFromEnum("Range"), "Range");
  EXPECT_EQ(IncrementalGate::NormalizeGateTitleFromEnum("ABc"), "A Bc");
  EXPECT_EQ(IncrementalGate::NormalizeGateTitleFromEnum("X"), "X");
  EXPECT_EQ(IncrementalGate::NormalizeGateTitleFromEnum(""), "");
}

TEST_F(GateValueTest, TitlesNameTheTypeInCapitalsOrTheCustomTitleAsTyped) {
  const std::pair<GateType, const char*> titles[] = {{GateType::Range, "RANGE"},        {GateType::Damage, "DAMAGE"},
                                                     {GateType::FireRate, "FIRE RATE"}, {GateType::Time, "TIME"},
                                                     {GateType::Width, "WIDTH"},        {GateType::Height, "HEIGHT"}};
  // The type name is spaced first and then put in capitals, so FireRate goes through "Fire Rate"
  // to "FIRE RATE".
  for (const auto& [type, title] : titles) EXPECT_EQ(MakeGate(type, 1)->gateTitleText->GetText(), title);

  // With the custom title switched on but no text given, the field's default is shown. The typed
  // title below keeps its lower case, so capitals are applied to type names only.
  IncrementalGate* custom = MakeGate(GateType::Range, 1, 5, [](IncrementalGate& g) { g.useCustomGateTitle = true; });
  EXPECT_EQ(custom->gateTitleText->GetText(), "CUSTOM GATE");
  IncrementalGate* typed = MakeGate(GateType::Range, 1, 5, [](IncrementalGate& g) {
    g.useCustomGateTitle = true;
    g.customGateTitle = "Longer shots";
  });
  EXPECT_EQ(typed->gateTitleText->GetText(), "Longer shots");
}

TEST_F(GateValueTest, AMysteriousGateFillsItsQuestionMarkThenRevealsOnTheHitAfter) {
  Engine::GameObject* mark = Engine::GameObject::Create("QuestionMark");
  auto* fill = Engine::GameObject::Create("Fill")->AddComponent<Engine::Image>();
  fill->type = Engine::ImageType::Filled;
  fill->SetFillAmount(0);
  IncrementalGate* gate = MakeGate(GateType::Mysterious, 10, 5, [&](IncrementalGate& g) {
    g.mysteriousGateType = GateType::Damage;
    g.questionMark = mark;
    g.questionMarkFillImg = fill;
  });
  // On start the gate takes over the hidden type as its own and remembers the hiding in a separate
  // flag. From then on `gateType` already says Damage, and only the flag, the empty title and the
  // inactive label keep the secret.
  EXPECT_TRUE(gate->isGateMysterious);
  EXPECT_EQ(gate->gateType, GateType::Damage);
  EXPECT_EQ(gate->gateTitleText->GetText(), "");
  EXPECT_FALSE(gate->gateValueText->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(mark->ActiveSelf());

  // Five hits fill the image, yet the gate stays hidden: the reveal belongs to the next hit, which
  // finds the mark full. The tolerance allows for rounding in the fill amount.
  Hit(*gate, 5);
  EXPECT_NEAR(fill->GetFillAmount(), 1.0f, 1e-5f);
  EXPECT_TRUE(gate->isGateMysterious);
  Hit(*gate, 1);
  EXPECT_FALSE(gate->isGateMysterious);
  EXPECT_EQ(gate->gateTitleText->GetText(), "DAMAGE");
  EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_TRUE(gate->gateValueText->GetGameObject()->ActiveSelf());
  EXPECT_EQ(gate->gateValue, 10) << "the revealing hits raise nothing";
  // Six hits went into the mark and left the value at 10. The seventh is the first to count,
  // taking it to 15.
  Hit(*gate, 1);
  EXPECT_EQ(gate->gateValue, 15);

  // Enabling it again does not hide it again: its type is no longer the marker.
  gate->GetGameObject()->SetActive(false);
  gate->GetGameObject()->SetActive(true);
  EXPECT_FALSE(gate->isGateMysterious);
}

/// A breakable gate with `parts` parts, each a kinematic body under the breakable holder.
class BreakableGateTest : public GateValueTest {
 protected:
  // Each part is entered twice: as a child of the holder and in `gateBreakableParts`. The tests
  // watch both, since a part that left only one of them would be half removed.
  // `partsPerExtraction` may exceed the parts left.
  IncrementalGate* MakeBreakable(int parts, int partsPerExtraction) {
    return MakeGate(GateType::Range, 10, 5, [&](IncrementalGate& g) {
      g.isGateBreakable = true;
      g.partCountPerExtraction = partsPerExtraction;
      Engine::GameObject* holder = Engine::GameObject::Create("Breakables", g.GetTransform());
      g.breakableParent = holder->GetTransform();
      for (int i = 0; i < parts; ++i) {
        Engine::GameObject* part = Engine::GameObject::Create("Part", holder->GetTransform());
        part->GetTransform()->SetLocalPosition({static_cast<float>(i) - 1, 1, 0});
        // Kinematic, so gravity leaves the part in place on the gate until it is broken off.
        part->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        part->AddComponent<Engine::BoxCollider>();
        g.gateBreakableParts.emplace_back(part->GetTransform());
      }
    });
  }
};

TEST_F(BreakableGateTest, LosesAPartEveryThirdHitThenGrowsOnceBare) {
  IncrementalGate* gate = MakeBreakable(2, 1);
  Engine::Transform* holder = gate->breakableParent.Get();
  EXPECT_TRUE(holder->GetGameObject()->ActiveSelf());
  // With two parts and one lost per three hits, hits 1 and 2 only count, hit 3 drops a part, and
  // hit 6 drops the last one and clears the breakable flag. Hit 7 is the first to raise the value,
  // from 10 to 15.
  Hit(*gate, 2);
  EXPECT_EQ(holder->GetChildCount(), 2);
  Hit(*gate, 1);
  // Holds without running a frame: the part leaves the holder within the hit itself, not when it
  // is destroyed later.
  EXPECT_EQ(holder->GetChildCount(), 1);
  EXPECT_EQ(gate->gateBreakableParts.size(), 1u);
  EXPECT_TRUE(gate->isGateBreakable);
  Hit(*gate, 3);
  EXPECT_TRUE(gate->gateBreakableParts.empty());
  EXPECT_FALSE(gate->isGateBreakable);
  EXPECT_EQ(gate->gateValue, 10) << "hits on parts raise nothing";
  Hit(*gate, 1);
  EXPECT_EQ(gate->gateValue, 15);
}

TEST_F(BreakableGateTest, ABrokenPartFallsLooseShrinksAndGoes) {
  IncrementalGate* gate = MakeBreakable(1, 2);  // two per extraction with one left: the second does nothing
  // Copied out of the list before the hits, because breaking removes the entry. As a Ref it also
  // tells when the part has been destroyed.
  Engine::Ref<Engine::Transform> part = gate->gateBreakableParts[0];
  const glm::vec3 before = part->GetPosition();
  Hit(*gate, 3);
  ASSERT_TRUE(part);
  // Detaching must keep the world position; keeping the local one instead would make the part jump
  // as soon as it lost its parent.
  EXPECT_EQ(part->GetParent(), nullptr);
  EXPECT_EQ(part->GetPosition(), before);
  auto* body = part->GetGameObject()->GetComponent<Engine::Rigidbody>();
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_FALSE(gate->isGateBreakable);
  Frames(2);
  EXPECT_GT(part->GetPosition().z, before.z) << "pushed forward";
  Frames(58);  // 1 s: falling, full size
  ASSERT_TRUE(part);
  EXPECT_GT(part->GetLocalScale().x, 0.99f);
  // 135 frames, 2.25 s, have run since the break, past the 2 s that falling and shrinking take
  // together.
  Frames(75);
  EXPECT_FALSE(part) << "gone after 1.5 s of falling and 0.5 s of shrinking";
  EXPECT_TRUE(gate) << "the gate itself stays";
}

}  // namespace
