// Spinners turn their object about its own axes by their own rates, in game time.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "obstacles/rotating_menu_asset.h"
#include "obstacles/rotator.h"
#include "obstacles/saw_rotator.h"
#include "tests/support/test_world.h"

namespace {

using Engine::GameObject;

// Runs the spinner components for a set game time and compares the object's rotation with one
// worked out from the rate. One parameterised test covers the three components, choosing the one
// to add by this enum, and starts from a tilted object so that local and world axes give different
// results. Separate tests cover a stopped time scale and the shipped prop.
enum class Spinner { Rotator, SawRotator, RotatingMenuAsset };

struct SpinCase {
  const char* name;
  Spinner spinner;
  // Rotation weights and speed are passed to Rotator and SawRotator; the menu asset ignores both
  // and runs on its own defaults.
  glm::vec3 rotateDir;
  float speed;
  float seconds;
  glm::vec3 axis;  ///< local axis of the expected turn
  float degrees;
};

using SpinnerTest = Engine::Testing::WorldTest;

class Spinners : public Engine::Testing::WorldTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spinners, TurnAboutTheirOwnAxesByTheirRate) {
  const SpinCase& c = GetParam();
  // Created dormant so that the component's fields are set before it wakes.
  GameObject* object = GameObject::CreateDormant("Spinner");
  // Tilted first, so that a turn about world axes instead of its own would show.
  const glm::quat tilt = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  object->GetTransform()->SetRotation(tilt);
  if (c.spinner == Spinner::Rotator) {
    auto* rotator = object->AddComponent<Rotator>();
    rotator->rotateDir = c.rotateDir;
    rotator->speed = c.speed;
  } else if (c.spinner == Spinner::SawRotator) {
    auto* rotator = object->AddComponent<SawRotator>();
    rotator->rotateDir = c.rotateDir;
    rotator->speed = c.speed;
  } else {
    object->AddComponent<RotatingMenuAsset>();
  }
  object->Wake();
  // Sixty frames make a second; adding 0.5 before the cast rounds to the nearest frame instead of
  // cutting down.
  Frames(static_cast<int>(c.seconds * 60 + 0.5f));
  // Multiplying the turn on the right applies it in the tilted object's own axes; the reverse
  // order would be a turn about world axes.
  const glm::quat expected = tilt * glm::angleAxis(glm::radians(c.degrees), c.axis);
  const glm::quat actual = object->GetTransform()->GetRotation();
  // A quaternion and its negative are the same rotation, hence the absolute value. A tolerance of
  // 1e-5 on the dot product allows about half a degree of error.
  EXPECT_NEAR(std::abs(glm::dot(expected, actual)), 1.0f, 1e-5f)
      << "turned by " << glm::degrees(glm::angle(glm::inverse(tilt) * actual)) << " degrees";
}

// Degrees are weight x speed x seconds, times ten for Rotator: 1 x 3 x 2 x 10 = 60, against 1 x 3
// x 2 = 6 for SawRotator. The menu asset's -40 over 2 s is -20 a second.
INSTANTIATE_TEST_SUITE_P(
    Rates, Spinners,
    ::testing::Values(SpinCase{"RotatorTurnsTenDegreesPerUnit", Spinner::Rotator, {0, 1, 0}, 3, 2, {0, 1, 0}, 60},
                      SpinCase{"SawRotatorTurnsOneDegreePerUnit", Spinner::SawRotator, {0, 1, 0}, 3, 2, {0, 1, 0}, 6},
                      SpinCase{"AxisWeightScalesTheRate", Spinner::SawRotator, {2, 0, 0}, 15, 1, {1, 0, 0}, 30},
                      SpinCase{"NegativeSpeedTurnsBack", Spinner::Rotator, {0, 0, 1}, -1.5f, 1, {0, 0, 1}, -15},
                      SpinCase{"ZeroSpeedStays", Spinner::Rotator, {0, 1, 0}, 0, 1, {0, 1, 0}, 0},
                      SpinCase{"MenuAssetTurnsBackAboutZ", Spinner::RotatingMenuAsset, {}, 0, 2, {0, 0, 1}, -40}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SpinnerTest, SpinnersStandStillWhileGameTimeIsStopped) {
  GameObject* object = GameObject::Create("Spinner");
  auto* rotator = object->AddComponent<Rotator>();
  rotator->rotateDir = {0, 1, 0};
  rotator->speed = 3;
  // At normal scale these 30 frames would turn the object 3 x 10 x 0.5 = 15 degrees. The scale is
  // static state, so it is put back before the check.
  Engine::Time::SetTimeScale(0);
  Frames(30);
  Engine::Time::SetTimeScale(1);
  EXPECT_NEAR(std::abs(glm::dot(object->GetTransform()->GetRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
}

TEST_F(SpinnerTest, TheShippedSpinningPropTurnsThirtyDegreesASecond) {
  GameObject* prop = Engine::Content::Current().Instantiate("templates/obstacles/spinning_prop.template.json");
  ASSERT_NE(prop, nullptr);
  Frames(60);
  EXPECT_NEAR(prop->GetTransform()->GetEulerAngles().y, 30.0f, 0.05f);
}

}  // namespace
