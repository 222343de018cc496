// The shipped content: the first level that has a barrel pickup, a belt and a barrel area, played
// through a scripted run. The gun shoots the pickup, passes it, the pickup rides the belt into the
// machine and is parked on the area, and driving over the area mounts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "conveyor/conveyor.h"
#include "conveyor/transportable_element.h"
#include "core/game_level_data.h"
#include "core/game_manager.h"
#include "core/level_manager_so_mode.h"
#include "engine/physics/collider.h"
#include "runner/bouncer_back.h"
#include "shooting/barrel_area.h"
#include "shooting/barrel_spawner_manager.h"
#include "shooting/collectable_barrel.h"
#include "tests/shooting/player_content_fixture.h"

namespace {

using Managers::LevelManagerSOMode;

template <class T>
bool TemplateHas(const Engine::GameObject& root) {
  if (root.GetComponent<T>()) return true;
  for (Engine::Transform* child : root.GetTransform()->Children())
    if (TemplateHas<T>(*child->GetGameObject())) return true;
  return false;
}

/// The powers after mounting `pickups` in order, each on the barrel with the largest gap below it (the
/// lowest barrel when none is below), the first in row order on ties.
std::vector<int> Mounted(std::vector<int> barrels, const std::vector<int>& pickups) {
  for (int p : pickups) {
    size_t chosen = 0;
    bool below = false;
    for (size_t i = 0; i < barrels.size(); ++i) {
      if (barrels[i] < p && (!below || barrels[i] < barrels[chosen])) {
        chosen = i;
        below = true;
      }
    }
    if (!below) chosen = static_cast<size_t>(std::min_element(barrels.begin(), barrels.end()) - barrels.begin());
    barrels[chosen] = p;
  }
  return barrels;
}

class PickupContentTest : public Shooting::Testing::PlayerContentTest {
 protected:
  /// One frame of play, swerving (as a player would) to the side away from a bouncer just ahead.
  void PlayFrame() {
    Engine::Transform* player = controller->GetTransform();
    glm::vec3 at = player->GetPosition();
    for (BouncerBack* bouncer : Engine::FindObjectsOfType<BouncerBack>()) {
      const glm::vec3 b = bouncer->GetTransform()->GetPosition();
      if (b.z > at.z && b.z - at.z < 8) at.x = b.x >= 0 ? -2.2f : 2.2f;
    }
    player->SetPosition(at);
    Frames(1);
  }

  /// Sets up the first shipped level whose content has everything the pickup's road needs.
  void SetUpLevelWithPickups() {
    auto* levels = Engine::FindObjectOfType<LevelManagerSOMode>();
    ASSERT_NE(levels, nullptr);
    int found = -1;
    for (size_t i = 0; i < levels->allLevels.size() && found < 0; ++i) {
      const Engine::GameObject* content = levels->allLevels[i] ? levels->allLevels[i]->GetLevelPrefab() : nullptr;
      if (content && TemplateHas<CollectableBarrel>(*content) && TemplateHas<BarrelArea>(*content) &&
          TemplateHas<Corvale::Conveyor::Conveyor>(*content))
        found = static_cast<int>(i);
    }
    ASSERT_GE(found, 0) << "no shipped level has a pickup, a belt and a barrel area";
    if (levels->GetCurrentLevel() != found) {
      levels->levelCounter = found;
      Managers::GameManager::I()->SetupStartLevel();
      Frames(3);
    }
    ASSERT_EQ(levels->GetCurrentLevel(), found);
  }
};

TEST_F(PickupContentTest, AShotPickupRidesTheBeltIsParkedAndTheAreaMountsItOnTheGun) {
  SetUpLevelWithPickups();
  const std::vector<CollectableBarrel*> pickups = Engine::FindObjectsOfType<CollectableBarrel>();
  ASSERT_FALSE(pickups.empty());
  ASSERT_NE(Engine::FindObjectOfType<BarrelSpawnerManager>(), nullptr);
  // The nearest pickup ahead, and the area after it.
  CollectableBarrel* pickup = *std::min_element(pickups.begin(), pickups.end(), [](auto* a, auto* b) {
    return a->GetTransform()->GetPosition().z < b->GetTransform()->GetPosition().z;
  });
  const Engine::Ref<CollectableBarrel> pickupRef(pickup);
  EXPECT_EQ(pickup->currentBarrel, pickup->barrels[0]) << "the model of the first gun";
  ASSERT_EQ(pickup->GetPower(), 0);
  Engine::Transform* player = controller->GetTransform();

  Managers::GameManager::I()->CanPlayEnabled(true);
  controller->SetState(GunState::Playing);
  // Straight at the pickup until the gun has passed it.
  const float pickupX = pickup->GetTransform()->GetPosition().x;
  bool boarded = false;
  for (int frame = 0; frame < 60 * 30 && !boarded; ++frame) {
    glm::vec3 at = player->GetPosition();
    at.x = pickupX;
    player->SetPosition(at);
    Frames(1);
    boarded = pickup->GetComponent<Corvale::Conveyor::TransportableElement>()->IsTransportationStarted();
  }
  ASSERT_TRUE(boarded) << "the gun passed the pickup";
  const int power = pickup->GetPower();
  EXPECT_GT(power, controller->GetCurrentGun()->GetTotalPower()) << "shot up beyond the gun's one barrel";
  EXPECT_LE(power, pickup->maxPower);

  BarrelArea* parkedIn = nullptr;
  for (int frame = 0; frame < 60 * 20 && !parkedIn; ++frame) {
    PlayFrame();
    // A parked pickup is a child of one of the area's slots.
    for (BarrelArea* area : Engine::FindObjectsOfType<BarrelArea>())
      if (pickupRef && area->barrelTargets && pickupRef->GetTransform()->IsChildOf(area->barrelTargets.Get()))
        parkedIn = area;
  }
  ASSERT_NE(parkedIn, nullptr) << "the belt carried it into a machine, which parked it";
  EXPECT_TRUE(Corvale::Conveyor::Conveyor::I()->conveyorElements.empty() ||
              std::find(Corvale::Conveyor::Conveyor::I()->conveyorElements.begin(),
                        Corvale::Conveyor::Conveyor::I()->conveyorElements.end(),
                        Engine::Ref<Engine::Transform>(pickup->GetTransform())) ==
                  Corvale::Conveyor::Conveyor::I()->conveyorElements.end())
      << "off the belt";
  EXPECT_GT(parkedIn->GetTransform()->GetPosition().z, player->GetPosition().z) << "parked before the gun arrives";

  auto* areaCollider = parkedIn->GetComponent<Engine::Collider>();
  for (int frame = 0; frame < 60 * 20 && areaCollider->IsEnabled(); ++frame) {
    // Parked pickups still take shots, so their powers are read at the last moment.
    std::vector<int> parkedPowers;
    for (Engine::Transform* slot : parkedIn->barrelTargets->Children())
      for (Engine::Transform* child : slot->Children())
        if (auto* parked = child->GetGameObject()->GetComponent<CollectableBarrel>())
          parkedPowers.push_back(parked->GetPower());
    const std::vector<int> before = controller->GetCurrentGun()->GetBarrelDamageList();
    PlayFrame();
    if (!areaCollider->IsEnabled()) {
      const std::vector<int> expected = Mounted(before, parkedPowers);
      EXPECT_EQ(controller->GetCurrentGun()->GetBarrelDamageList(), expected);
    }
  }
  ASSERT_FALSE(areaCollider->IsEnabled()) << "the gun reached the area";
  Frames(40);
  EXPECT_FALSE(pickupRef) << "the mounted pickup is gone with its stand";
  EXPECT_GE(controller->GetCurrentGun()->GetTotalPower(), power);
}

}  // namespace
