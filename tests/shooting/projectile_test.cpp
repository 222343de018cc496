// Projectiles through real physics: range along the road, hits on triggers with and without an
// IShootable, thin triggers at speed, both movement types, the multiplier's fans and the damage popup.

#include "shooting/projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "shooting/damage_feedback.h"
#include "shooting/projectile_multiplier.h"
#include "obstacles/target.h"
#include "tests/shooting/shooting_fixture.h"

namespace {

using Corvale::CorvaleShootSystem::DamageFeedback;
using Corvale::CorvaleShootSystem::Projectile;
using Corvale::CorvaleShootSystem::ProjectileMovementType;
using Corvale::CorvaleShootSystem::ProjectileMultiplier;
using Shooting::Testing::ShootingTest;

/// Where the projectiles were when they entered this trigger, as the physics step reported them.
class ContactSpy : public Engine::Component {
 public:
  std::vector<glm::vec3> entered;
  // Copies the position during the callback, because the projectile may be gone by the time the
  // test looks. One entry per contact also makes the list's size the number of entries.
  void OnTriggerEnter(Engine::Collider* other) override { entered.push_back(other->GetTransform()->GetPosition()); }
};

class ProjectileTest : public ShootingTest {
 protected:
  // Makes a shot straight from a template, without a gun or shooter, and gives it its properties
  // before any frame runs. The returned pointer does not tell when the shot is removed, so tests
  // that run frames up to its end keep it in an Engine::Ref, which then turns false.
  Projectile* Fire(Engine::GameObject* source, glm::vec3 at, ProjectileMovementType type, float speed, float range,
                   int damage, glm::vec3 direction = {0, 0, 1}, Engine::Color color = GREEN) {
    // glm::quat takes w first, so this is the identity rotation; the flight direction comes from
    // the properties alone.
    Engine::GameObject* shot = Engine::Instantiate(*source, at, glm::quat(1, 0, 0, 0));
    auto* projectile = shot->GetComponent<Projectile>();
    projectile->SetProjectileProperties(type, speed, range, damage, direction, color);
    return projectile;
  }

  // The size is the full extent, not half: a depth of 0.5 at z 6 reaches from 5.75 to 6.25.
  static Engine::GameObject* TriggerBox(const char* name, glm::vec3 at, glm::vec3 size) {
    Engine::GameObject* object = Engine::GameObject::Create(name);
    object->GetTransform()->SetPosition(at);
    auto* box = object->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return object;
  }

  static std::vector<Projectile*> Live() { return LiveProjectiles(); }
};

// ---- range ---------------------------------------------------------------------------------------------

struct RangeCase {
  // Becomes part of the test's name through CaseName(), so it must be unique in its suite and hold
  // just letters, digits or underscores, as googletest demands.
  const char* name;
  float range;
  int removedInFrame;  ///< 1-based
};

class ProjectileRange : public ProjectileTest, public ::testing::WithParamInterface<RangeCase> {};

// Runs one frame at a time and counts until the Ref turns false. The speed and frame time are
// powers of two, so z grows by exactly 0.5 and the comparison with the range has no rounding in
// it.
TEST_P(ProjectileRange, IsRemovedInTheFirstFrameItsDistanceAlongZReachesTheRange) {
  // Half a unit per frame, exactly: 32 units per second over frames of 1/64 s.
  constexpr float FRAME = 1.0f / 64.0f;
  Engine::Ref<Projectile> shot = Fire(ProjectileTemplate(ProjectileMovementType::Transform), {0, 1, 0},
                                      ProjectileMovementType::Transform, 32, GetParam().range, 3);
  int frame = 0;
  // The cap turns a shot that is not removed into a failed count of 100 instead of an endless
  // loop.
  while (shot && frame < 100) {
    ++frame;
    Frames(1, FRAME);
  }
  EXPECT_EQ(frame, GetParam().removedInFrame);
}

// The distance is tested before the frame's move. With range 10 the shot stands at z 10 after 20
// frames and goes in frame 21; with 0.4 it stands at 0.5 after one frame and goes in frame 2. With
// 0 or -5 the starting distance of 0 already reaches the range, so it goes in frame 1 without
// moving.
INSTANTIATE_TEST_SUITE_P(Shots, ProjectileRange,
                         ::testing::Values(RangeCase{"RangeTenAtZTen", 10, 21}, RangeCase{"JustPastAStep", 0.4f, 2},
                                           RangeCase{"ZeroAtOnce", 0, 1}, RangeCase{"NegativeAtOnce", -5, 1}),
                         Shooting::Testing::CaseName());

// The normalized diagonal gives z about 0.354 of the 0.5 units flown per frame. After 14 frames z
// is 4.95, still short of 5; after 15 it is about 5.30, and the next frame removes the shot.
TEST_F(ProjectileTest, SlantedShotsCountOnlyTheRoadAxis) {
  Engine::Ref<Projectile> shot = Fire(ProjectileTemplate(ProjectileMovementType::Transform), {0, 1, 0},
                                      ProjectileMovementType::Transform, 32, 5, 1, glm::normalize(glm::vec3(1, 0, 1)));
  float lastZ = 0;
  while (shot) {
    // Read before the frame runs, since the shot cannot be asked once it is gone. The last reading
    // is therefore the z at which the range check removed it.
    lastZ = shot->GetTransform()->GetPosition().z;
    Frames(1, 1.0f / 64.0f);
  }
  // Removed where its z passed 5, though it had flown about 7 units.
  EXPECT_GE(lastZ, 5.0f);
  // Half a unit is the whole step length, so the z share of one step fits inside it.
  EXPECT_LT(lastZ, 5.0f + 0.5f);
}

// ---- hits ------------------------------------------------------------------------------------------------

struct HitCase {
  const char* name;
  bool shootable;
};

class ProjectileHit : public ProjectileTest, public ::testing::WithParamInterface<HitCase> {};

// The same wall is hit with and without a Target on it. The shot must end both times, but damage,
// log line and hit effect belong to the shootable wall alone.
TEST_P(ProjectileHit, EndsAtTheFirstTriggerAndHurtsOnlyAnIShootable) {
  Engine::GameObject* hitEffect = Engine::GameObject::CreateTemplate("HitEffect");
  Engine::GameObject* source = ProjectileTemplate(ProjectileMovementType::Transform);
  // Set on the template so that the shot Instantiate copies from it carries the effect.
  source->GetComponent<Projectile>()->hitParticle = hitEffect;
  Engine::GameObject* wall = TriggerBox("Wall", {0, 1, 6}, {3, 3, 0.5f});
  auto* spy = wall->AddComponent<ContactSpy>();
  Target* target = GetParam().shootable ? wall->AddComponent<Target>() : nullptr;

  Engine::Ref<Projectile> shot = Fire(source, {0, 1, 0}, ProjectileMovementType::Transform, 20, 100, 7);
  // The wall is under 6 units away, about 0.3 s at speed 20. A full second would take the shot 20
  // units, far below its range of 100, so its removal can come only from the hit.
  Frames(60);

  EXPECT_FALSE(shot);
  ASSERT_EQ(spy->entered.size(), 1u);
  std::vector<Engine::GameObject*> effects;
  // The search is by name and does not visit the template itself, which is why the plain trigger
  // can expect an empty list.
  Engine::World::Current().ForEachObject([&](Engine::GameObject* o) {
    if (o->GetName() == "HitEffect") effects.push_back(o);
  });
  if (GetParam().shootable) {
    EXPECT_EQ(target->GetHitCount(), 1);
    EXPECT_EQ(target->GetTotalDamage(), 7);
    EXPECT_TRUE(log.Contains("I've been hit by 7 damage!"));
    ASSERT_EQ(effects.size(), 1u);
    // The effect stands 2 units back along z from where the shot was at contact, on the shooter's
    // side. The spy supplies that position because the shot no longer exists.
    const glm::vec3 expected = spy->entered[0] + glm::vec3(0, 0, -2);
    EXPECT_NEAR(glm::length(effects[0]->GetTransform()->GetPosition() - expected), 0, 1e-4f);
  } else {
    EXPECT_TRUE(effects.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Shots, ProjectileHit,
                         ::testing::Values(HitCase{"OnAShootable", true}, HitCase{"OnAPlainTrigger", false}),
                         Shooting::Testing::CaseName());

// The near faces lie at z 2.75 and 2.80, while the shot moves 20 / 60, about 0.33 units, per
// frame, so it enters both in one step. Being used up by the first contact must not cancel the
// second: both targets get the full 4, not a share.
TEST_F(ProjectileTest, TwoTriggersInOneStepEachTakeTheirDamage) {
  Engine::GameObject* first = TriggerBox("First", {0, 1, 3}, {3, 3, 0.5f});
  Engine::GameObject* second = TriggerBox("Second", {0, 1, 3.05f}, {3, 3, 0.5f});
  auto* a = first->AddComponent<Target>();
  auto* b = second->AddComponent<Target>();
  Fire(ProjectileTemplate(ProjectileMovementType::Transform), {0, 1, 0}, ProjectileMovementType::Transform, 20, 100, 4);
  Frames(30);
  EXPECT_EQ(a->GetTotalDamage(), 4);
  EXPECT_EQ(b->GetTotalDamage(), 4);
  EXPECT_TRUE(Live().empty());
}

struct FastCase {
  const char* name;
  ProjectileMovementType type;
};

class FastProjectile : public ProjectileTest, public ::testing::WithParamInterface<FastCase> {};

// Each step is many times longer than the trigger is thick, so checking for overlap just where a
// step ends could miss it; the path between has to count. Both movement types must manage this.
TEST_P(FastProjectile, DoesNotPassThroughAThinTrigger) {
  // Two to four units per fixed step against a trigger a tenth of a unit thick.
  Target* target = TriggerBox("Thin", {0, 1, 20}, {3, 3, 0.1f})->AddComponent<Target>();
  // The type goes to the template and to the set-up, so that the two agree.
  Engine::Ref<Projectile> shot = Fire(ProjectileTemplate(GetParam().type), {0, 1, 0}, GetParam().type, 120, 100, 9);
  Frames(60);
  // At 120 units per second the self-moving shot would outrun its range of 100 within these 60
  // frames, so the hit count, not the removal, proves the contact.
  EXPECT_EQ(target->GetHitCount(), 1);
  EXPECT_FALSE(shot);
}

INSTANTIATE_TEST_SUITE_P(Shots, FastProjectile,
                         ::testing::Values(FastCase{"MovingItself", ProjectileMovementType::Transform},
                                           FastCase{"ByImpulse", ProjectileMovementType::Rigidbody}),
                         Shooting::Testing::CaseName());

// Both shots get speed 10, but just the impulse is divided by mass. The second argument of
// ProjectileTemplate makes the pushed one weigh 2 kg.
TEST_F(ProjectileTest, MovementTypesMoveByThemselvesOrByOneMassDependentImpulse) {
  Projectile* self = Fire(ProjectileTemplate(ProjectileMovementType::Transform), {0, 1, 0},
                          ProjectileMovementType::Transform, 10, 100, 1);
  Projectile* pushed = Fire(ProjectileTemplate(ProjectileMovementType::Rigidbody, 2), {3, 1, 0},
                            ProjectileMovementType::Rigidbody, 10, 100, 1);
  Frames(30);
  // 30 frames of 1/60 s are half a second, so 10 units per second give 5.
  EXPECT_NEAR(self->GetTransform()->GetPosition().z, 5.0f, 1e-3f);
  // An impulse of 10 on 2 kg: 5 units per second.
  EXPECT_NEAR(pushed->GetComponent<Engine::Rigidbody>()->GetVelocity().z, 5.0f, 1e-3f);
  // Half a second at 5 units per second is 2.5. The tolerance equals 0.03 s of flight, which
  // leaves room for physics advancing in fixed steps of its own.
  EXPECT_NEAR(pushed->GetTransform()->GetPosition().z, 2.5f, 0.15f);
}

// The green shot is checked after the blue one was set up from the same template; a colour written
// to something they share would show blue on both.
TEST_F(ProjectileTest, SetUpTintsOnlyThisShot) {
  Engine::GameObject* source = ProjectileTemplate(ProjectileMovementType::Transform);
  Projectile* green = Fire(source, {0, 1, 0}, ProjectileMovementType::Transform, 0, 100, 1, {0, 0, 1}, GREEN);
  Projectile* blue = Fire(source, {1, 1, 0}, ProjectileMovementType::Transform, 0, 100, 1, {0, 0, 1}, BLUE);
  EXPECT_EQ(green->projectileMesh->GetDrawnColor(0), GREEN);
  EXPECT_EQ(blue->projectileMesh->GetDrawnColor(0), BLUE);
}

// ---- multiplier ------------------------------------------------------------------------------------------

struct FanCase {
  const char* name;
  int spreadCount;
  // Degrees between neighbouring copies, not the width of the whole fan.
  float angle;
  // Listed in the order LiveProjectiles returns the copies, from negative x to positive x.
  std::vector<float> expectedDegrees;
};

class MultiplierFan : public ProjectileTest, public ::testing::WithParamInterface<FanCase> {};

// Lets one shot enter the gate, then checks what replaced it: copies keep its damage, range, speed
// and movement type but turn white and are marked as multiplied. Their directions are measured
// from one frame of real flight.
TEST_P(MultiplierFan, SplitsAnEnteringShotIntoWhiteCopiesFromTheShootPoint) {
  Engine::GameObject* gate = TriggerBox("Multiplier", {0, 1, 5}, {3, 3, 1});
  auto* multiplier = gate->AddComponent<ProjectileMultiplier>();
  multiplier->spreadCount = GetParam().spreadCount;
  multiplier->angle = GetParam().angle;
  Engine::GameObject* point = Engine::GameObject::Create("ShootPoint", gate->GetTransform());
  // Past the gate's far face at z 5.5, so the copies start beyond the trigger that made them.
  point->GetTransform()->SetPosition({0, 1, 7});
  multiplier->shootPoint = point->GetTransform();

  Engine::Ref<Projectile> original = Fire(ProjectileTemplate(ProjectileMovementType::Transform), {0, 1, 0},
                                          ProjectileMovementType::Transform, 30, 40, 6, {0, 0, 1}, GREEN);
  while (original && Engine::Time::FrameCount() < 120) Frames(1);
  ASSERT_FALSE(original);

  std::vector<Engine::Ref<Projectile>> copies;
  std::vector<glm::vec3> startedAt;
  for (Projectile* copy : Live()) {
    EXPECT_TRUE(copy->IsMultiplied());
    EXPECT_EQ(copy->GetDamage(), 6);
    EXPECT_FLOAT_EQ(copy->GetRange(), 40);
    EXPECT_FLOAT_EQ(copy->GetSpeed(), 30);
    EXPECT_EQ(copy->MovementType(), ProjectileMovementType::Transform);
    EXPECT_EQ(copy->projectileMesh->GetDrawnColor(0), Engine::Color::White());
    // Held as Refs because a frame runs before they are read again; a copy removed in it fails the
    // check below instead of being read.
    copies.emplace_back(copy);
    startedAt.push_back(copy->GetTransform()->GetPosition());
  }
  // Each copy's direction is the way it flies in one more frame.
  Frames(1);
  std::vector<float> degrees;
  for (size_t i = 0; i < copies.size(); ++i) {
    ASSERT_TRUE(copies[i]) << "copy " << i << " flies on";
    const glm::vec3 step = copies[i]->GetTransform()->GetPosition() - startedAt[i];
    EXPECT_NEAR(glm::length(step), 30.0f / 60.0f, 1e-4f);
    const glm::vec3 direction = glm::normalize(step);
    // Made at the shoot point and flown at most one frame along that direction since.
    const glm::vec3 fromShootPoint = startedAt[i] - glm::vec3(0, 1, 7);
    // A zero cross product puts the copy on the line through the shoot point along its direction.
    // The two dot products then bound where on that line: not behind the point, and at most 0.5
    // units ahead.
    EXPECT_NEAR(glm::length(glm::cross(fromShootPoint, direction)), 0, 1e-4f);
    EXPECT_GE(glm::dot(fromShootPoint, direction), -1e-4f);
    EXPECT_LE(glm::dot(fromShootPoint, direction), 30.0f / 60.0f + 1e-4f);
    // x comes first in atan2, so 0 means straight down the road and positive angles lean towards
    // positive x. The factor turns radians into degrees.
    degrees.push_back(std::atan2(direction.x, direction.z) * 57.29578f);
  }
  ASSERT_EQ(degrees.size(), GetParam().expectedDegrees.size());
  for (size_t i = 0; i < degrees.size(); ++i) EXPECT_NEAR(degrees[i], GetParam().expectedDegrees[i], 1e-3f);
}

// The fan is centred on the road, its first copy at -(count - 1) / 2 times the angle: four at 10
// start at -15 and end at 15. One copy goes straight whatever the angle is. A count of 0 or less
// makes no copies, yet the original is still removed.
INSTANTIATE_TEST_SUITE_P(Fans, MultiplierFan,
                         ::testing::Values(FanCase{"ThreeAtFifteen", 3, 15, {-15, 0, 15}},
                                           FanCase{"TwoAtTen", 2, 10, {-5, 5}},
                                           FanCase{"FourAtTen", 4, 10, {-15, -5, 5, 15}},
                                           FanCase{"OneGoesStraight", 1, 40, {0}}, FanCase{"NoneVanishes", 0, 15, {}},
                                           FanCase{"NegativeVanishes", -2, 15, {}}),
                         Shooting::Testing::CaseName());

// With an angle of 0 the three copies fly one line from z 7 straight into the second gate at 12.
// Splitting them again would raise the number of live shots above 3, and letting them through
// would leave some alive at the end.
TEST_F(ProjectileTest, ACopyEnteringASecondMultiplierIsRemovedNotSplit) {
  for (float z : {5.0f, 12.0f}) {
    Engine::GameObject* gate = TriggerBox("Multiplier", {0, 1, z}, {3, 3, 1});
    auto* multiplier = gate->AddComponent<ProjectileMultiplier>();
    multiplier->spreadCount = 3;
    multiplier->angle = 0;
    Engine::GameObject* point = Engine::GameObject::Create("ShootPoint");
    point->GetTransform()->SetPosition({0, 1, z + 2});
    multiplier->shootPoint = point->GetTransform();
  }
  Fire(ProjectileTemplate(ProjectileMovementType::Transform), {0, 1, 0}, ProjectileMovementType::Transform, 30, 40, 2);
  // 40 frames take the copies past the second multiplier but nowhere near their range.
  size_t most = 0;
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    // The copies live for part of the run, so the highest count has to be kept frame by frame.
    most = std::max(most, Live().size());
  }
  EXPECT_EQ(most, 3u);
  EXPECT_TRUE(Live().empty());
}

// The visitor overlaps the gate from the start: the gate covers z -0.5 to 0.5, the visitor -0.3 to
// 0.7. Contact alone must neither remove it nor create shots.
TEST_F(ProjectileTest, AMultiplierIgnoresWhatIsNotAProjectile) {
  Engine::GameObject* gate = TriggerBox("Multiplier", {0, 1, 0}, {3, 3, 1});
  auto* multiplier = gate->AddComponent<ProjectileMultiplier>();
  multiplier->spreadCount = 3;
  multiplier->shootPoint = gate->GetTransform();
  Engine::Ref<Engine::GameObject> visitor = TriggerBox("Visitor", {0, 1, 0.2f}, {1, 1, 1});
  Frames(5);
  EXPECT_TRUE(visitor);
  EXPECT_TRUE(Live().empty());
}

// ---- damage popup ----------------------------------------------------------------------------------------

struct PopupCase {
  const char* name;
  float damage;
  const char* text;
};

class DamagePopup : public ShootingTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(DamagePopup, ShowsTheNumberInRedRisesThreeAndGoesWhenFaded) {
  Engine::GameObject* object = Engine::GameObject::CreateDormant("Popup");
  object->GetTransform()->SetPosition({1, 2, 3});
  // A scale other than 1 beforehand shows that Spawn sets the size itself.
  object->GetTransform()->SetLocalScale(glm::vec3(0.2f));
  auto* text = object->AddComponent<Engine::TextMesh>();
  auto* popup = object->AddComponent<DamageFeedback>();
  popup->popUpText = text;
  popup->verticalDuration = 0.5f;
  object->Wake();
  Engine::Ref<Engine::GameObject> alive = object;

  popup->Spawn(GetParam().damage);
  EXPECT_EQ(text->GetText(), GetParam().text);
  EXPECT_EQ(text->GetColor(), (Engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(object->GetTransform()->GetLocalScale(), glm::vec3(1.0f));
  Frames(27);  // a little short of 0.5 s
  ASSERT_TRUE(alive);
  EXPECT_GT(object->GetTransform()->GetPosition().y, 4.5f);
  EXPECT_LT(text->GetColor().a, 0.2f);
  Frames(5);
  EXPECT_FALSE(alive);
}

// Numbers appear in their shortest form: no trailing zeros on 5, no grouping or exponent on 1200.
INSTANTIATE_TEST_SUITE_P(Popups, DamagePopup,
                         ::testing::Values(PopupCase{"Whole", 5, "5"}, PopupCase{"Fraction", 2.5f, "2.5"},
                                           PopupCase{"Large", 1200, "1200"}),
                         Shooting::Testing::CaseName());

}  // namespace
